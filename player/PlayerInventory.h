#pragma once
// PlayerInventory: the carried stack of a character (the player or a worker) and, on the player,
// the wallet.
//
// Sections: fields · lifecycle · wallet · the pile · money leaving the pile.
//
// The stack is `items`, bottom of the pile first. Whoever hands an item over parents it to the
// holder `item`, appends it to `items` and lets SortItems() place it; whoever takes one removes it
// from `items` and detaches it. The layout places every item in the holder's local space from
// `itemPos` upwards (up = +Y): other items one above the other by their objectHeight, money notes
// in rows of `moneyStackWidth` notes and blocks of `moneyStackHeight` rows, each block half a unit
// further back. Every move into place is a tween of GameManager::objectMoveTime (0.1 s), unless 300
// or more tweens run in the game, when items jump into place.
//
// On the player (`isPlayer`) the wallet is `coin`, shown on the text tagged "UIMoneyText" and
// stored in the level-scoped key "playerMoney" at every change. Workers carry with the same
// component and never touch the wallet.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class AudioSource;
class UIText;
}  // namespace eng

namespace fp {

class ObjectType;
class PlayerManager;
class CheckBuying;

class PlayerInventory : public eng::ComponentOf<PlayerInventory> {
public:
    using ItemList = std::vector<eng::Ref<ObjectType>>;

    static constexpr int kTweenLimit = 300;             // running tweens above which items jump into place
    static constexpr int kMaxFlyingNotes = 51;          // notes MoveAllMoney flies; further ones vanish
    static constexpr float kNoteFlightTime = 0.15f;     // seconds of a note's flight in MoveAllMoney
    static constexpr float kBoxTimerHold = 20.0f;       // boxPickupTimer stops counting above this (seconds)

    // ---- fields ----
    bool isPlayer = false;                 // the player's stack: the wallet works, the full sign shows (scene)
    ItemList items;                        // carried items, bottom first
    int maxItem = 5;                       // carry capacity in items (scene; the player's is set at start)
    eng::Ref<eng::Object> item;            // holder of the pile and of carried money notes (scene)
    eng::Ref<eng::Object> item2;           // holder of carried tickets (scene)
    eng::Vec3 itemPos{0};                  // local position of the pile's base inside `item` (scene)
    float moneyStackHeight = 10;           // layers of notes in one block of the money pile (scene)
    float moneyStackWidth = 2;             // notes side by side in one layer (scene)
    bool sideWayStack = false;             // notes 0.8 apart instead of 0.4 (scene)
    eng::Ref<eng::UIText> moneyText;       // the on-screen money counter, found at wake-up
    eng::Ref<eng::Object> maxItemSign;     // shown above the pile while it is full (scene)
    int coin = 0;                          // the player's money
    int nonMoneyItems = 0;                 // carried items that are not money, at the last layout
    eng::Vec3 pos{0};                      // working position of the layout
    eng::Ref<eng::AudioSource> source;     // the character's audio source, found at wake-up
    std::string pickupItemSound, dropItemSound, pickupMoney, dropMoneySound;  // clip names (scene)
    float boxPickupTimer = 0;              // seconds since the last box pick-up, held a little over 20
    bool gettingItem = false;              // a box hand-over to this bearer is under way
    std::vector<eng::Ref<eng::Object>> tickets;  // carried tickets
    eng::Ref<CheckBuying> checkBuying;     // the level's pay-in zone checker
    eng::Ref<PlayerManager> playerManager; // the player's manager on the same object

    // "isPlayer", "maxItem", "item", "item2", "itemPos", "moneyStackHeight", "moneyStackWidth",
    // "sideWayStack", "maxItemSign", "pickupItemSound", "dropItemSound", "pickupMoney", "dropMoneySound"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    // Player stacks only: find the manager, source, text and zone checker; read "playerMoney"; in a
    // new level ("isNewLevel" 1) mark it started and empty the money box ("DepositMoney" 0); show the money.
    void wake() override;
    void start() override;   // boxPickupTimer = 0
    void update() override;  // boxPickupTimer counts up while at most 20 s

    // ---- wallet ----
    // Sets the money, pulses and refreshes the counter (when shown), lets the zone checker show the
    // open pay-in zones (player only) and stores "playerMoney".
    void SetCoin(int newCoin);
    int GetCoin() const { return coin; }
    // Takes one coin: true when there was one, false (nothing changed) at 0.
    bool WithdrawMoney();
    // Adds `addedMoney` through SetCoin (daily reward).
    void AddDebugMoney(int addedMoney);

    // ---- the pile ----
    // Lays the whole pile out (see the file comment) and shows or hides the full sign.
    void SortItems();
    // Carried items of kind Money.
    int MoneyItemCount() const;
    // Plays `clip` once on the character's source (the shared sound player when it has none).
    void PlaySound(const std::string& clip);

    // ---- money leaving the pile ----
    // The money note highest in the pile, taken out of `items` and detached, tweens cancelled;
    // nullptr when no note is carried.
    eng::Object* FindLastMoney();
    // Sends carried notes, top first, to `moneyTarget`: at most `MoveAmount` (all when 0 or less).
    // The first 51 fly there in 0.15 s and vanish, the rest vanish at once; each lowers the
    // player's currentStackedMoney by 1.
    void MoveAllMoney(eng::Object* moneyTarget, int MoveAmount);
    // Hides every carried money note; they stay in `items` (end of a level).
    void CloseAllMoney();
    // Hides `o`.
    void CloseObject(eng::Object* o);

private:
    void showFullSign(bool full);
};

}  // namespace fp
