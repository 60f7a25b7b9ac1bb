#pragma once
// IceCreamStand: a small self-running shop, shown when its unlock zone (BuyIceCream) is bought.
// Ice cream customers walk one after another from the customer spawn point (the game manager's
// first child) to `buyIceCreamPos`, buy for a while, leave money notes on the stand's pile and walk
// to the exit (the object tagged "ExitLocation"). The player collects the pile in the stand's money
// zone, a trigger tagged "IceCreamStand" on the stand or under it (PlayerManager's dispatch calls
// GetItem every physics step while the player stands in it).
//
// Sections: fields · lifecycle · exchanges · layout · pop-up.
//
// Sending (every frame): a customer goes when fewer than `maxActiveCustomer` are on their way or
// buying, at least `customerDelay` seconds have passed since the last one went (the first goes at
// once), and the pile holds fewer than `maxMoney` notes (or maxMoney ≤ 0). A full pile thus stops
// new customers, and customers already buying pay only up to the limit.
//
// Collecting: one draining run at a time hands the pile over, top note first, one every 0.1 s; each
// note jumps up (offsets x, z in −1…1, height 2…2.5 units, 0.5 s) and 0.45 s later flies to the
// player, who is credited on arrival. Calls while a run drains are ignored, so standing in the zone
// empties the pile at the stand's own pace however often the zone asks.
//
// Pile layout, note n from 0 (world units, along the stand's own axes, from moneySpawnPos):
//   − forward × 0.85 × (n mod 2) − right × 0.45 × (n ÷ 2) + right × 1.35 × (n ÷ 6) + up × 0.17 × (n ÷ 6)
// layers of two rows of three: note 6 lies 0.17 above note 0. Each move takes moveTimer (0.1 s).
//
// Pop-up (`stackFullPopUp`): shown, growing to its start scale over 0.2 s, when the pile holds
// maxMoney notes or more; shrunk away over 0.2 s once it holds fewer; hidden at once when empty.
//
// Stored (level-scoped): "IceCreamMoney", the number of notes on the pile, written at every change.
// At start the pile is rebuilt as that many notes (a negative value reads as 0; more than maxMoney
// reads as maxMoney, so a damaged value cannot flood the stand).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace fp {

class MoneyMover;
class PlayerInventory;

class IceCreamStand : public eng::ComponentOf<IceCreamStand> {
public:
    static constexpr float kDefaultCustomerDelay = 2.0f;  // seconds between two customers sent
    static constexpr float kRowStep = 0.85f;     // world units between the two rows
    static constexpr float kColumnStep = 0.45f;  // world units between the three columns
    static constexpr float kLayerShift = 1.35f;  // world units a layer moves back along right (three columns)
    static constexpr float kLayerStep = 0.17f;   // world units between layers
    static constexpr int kNotesPerLayer = 6;
    static constexpr float kDrainStep = 0.1f;    // seconds between collected notes
    static constexpr float kPopUpScaleTime = 0.2f;   // seconds
    static constexpr float kPopUpMoveTime = 0.05f;   // seconds
    static constexpr float kPopUpAbove = 2.0f;       // world units above the stand's height

    // ---- fields ----
    int maxMoney = 0;                            // most notes on the pile; must be above 0 (scene)
    int currentMoney = 0;                        // notes on the pile
    eng::Ref<eng::Object> spawnPos;              // the game manager's first child, found at start
    eng::Ref<eng::Object> exitPos;               // the object tagged "ExitLocation", found at start
    eng::Ref<eng::Object> buyIceCreamPos;        // where a customer stands to buy (scene)
    int activeCustomerCount = 0;                 // customers on their way or buying
    int maxActiveCustomer = 1;                   // most customers at once (scene)
    float customerDelay = kDefaultCustomerDelay; // seconds (scene)
    float customerTimer = 0;                     // seconds since the last customer went
    std::vector<eng::Ref<MoneyMover>> moneys;    // the pile, in placement order
    eng::Ref<eng::Object> moneySpawnPos;         // origin of the pile; notes are attached to it (scene)
    eng::Ref<eng::Object> stackFullPopUp;        // tells that the pile is full (scene)
    float moveTimer = 0.1f;                      // seconds, GameManager::objectMoveTime, taken at start
    eng::Vec3 popupStartSize{1};                 // the pop-up's scale at start
    bool popOpOpen = true;                       // the pop-up counts as shown
    eng::Ref<eng::Object> stand;                 // the stand object's third child; buyers face it
    int oldMoney = 0;                            // notes on the pile, as stored
    bool isGivingMoney = false;                  // a draining run hands the pile over

    // "maxMoney", "buyIceCreamPos", "maxActiveCustomer", "customerDelay", "moneySpawnPos", "stackFullPopUp"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    // stand, customerTimer := customerDelay, moveTimer, the pop-up's scale, spawn and exit points;
    // the pile rebuilt from "IceCreamMoney"; the pop-up updated.
    void start() override;
    // Sends a customer when CanSpawnConsumer(), else counts the frame time into customerTimer.
    void update() override;

    // ---- exchanges ----
    // A customer may be sent now (the test of the per-frame routine).
    bool CanSpawnConsumer() const;
    // Puts `moneyMover` on the pile. Unless `isOldMoney` (the rebuild at start) it counts into
    // oldMoney and the stored value.
    void AddMoneyToStack(MoneyMover& moneyMover, bool isOldMoney);
    // Starts handing the pile to `player` (see Collecting); nothing while a run is draining.
    void GetItem(PlayerInventory& player);
    // The pile holds fewer than maxMoney notes (customers may pay).
    bool HasRoom() const { return static_cast<int>(moneys.size()) < maxMoney; }

    // ---- layout ----
    // World position of pile slot n.
    eng::Vec3 SlotOf(int n) const;

    // ---- pop-up ----
    void UpdatePopUp();

    // Content rule checked on every scene before it wakes: each stand's maxMoney is above 0 (with
    // none, visitors would keep coming and never pay). Throws eng::SceneError naming `sceneFile`
    // and the stand.
    static void CheckPileLimit(const std::vector<eng::Object*>& roots, const std::string& sceneFile);

private:
    void SendConsumer();
    eng::Routine Drain(eng::Ref<eng::Object> player);
};

}  // namespace fp
