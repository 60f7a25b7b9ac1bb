#pragma once
// Purchase: a pay-in zone (tag "Purchase"), a pad on the ground with a price label and a bubble.
//
// Sections: tuning · state · scene parts · lifecycle · the player's side · the rewarded offer.
//
// While the player stands still on it (PlayerManager calls CanBuy every physics step), money flows
// from the wallet into the zone one unit at a time: a unit costs buyDelay seconds (0.2 s at first;
// every 0.1 s of standing takes 0.05 s off, down to 0.05 s, and it is never raised again in the
// scene), and every 3 s of standing the rest is paid in one lump (or the whole wallet, when it holds
// less). When price reaches 0 the zone completes: label and pad reset, the unlock effect (pool
// index 6) and buySound play, the player is released, a cool-down starts (no payment until the
// player steps off), then Result() of the zone's IAction runs; 5 s later a finished zone that is
// neither an upgrade zone nor marked isNotFree hides itself.
//
// Stored (level-scoped): P + "PaidCoin", P the zone's world position text: what has been paid
// toward the current price. It is taken off the price once per scene (UpdatePrice, loadedOldPrice)
// and zeroed on every completion; a zone completed by a rewarded video gives what had been paid
// back to the wallet. No two pay-in zones of a scene may share a position text.
//
// Rewarded offer: the game manager's one-second tick picks an open zone (GetRewardAd); for at most
// 30 s the zone shows its offer sign instead of the price, and a standing player starts a rewarded
// video; a completed video completes the zone without touching the wallet and sends
// "RewardedBuy-" + the action's eventName. Either way the zone is not offered again for 10 s.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class TextLabel;
}

namespace fp {

class IAction;
class PlayerManager;

class Purchase : public eng::ComponentOf<Purchase> {
public:
    static constexpr float kLumpAfter = 3.0f;        // seconds of standing between lump payments
    static constexpr float kSpeedUpEvery = 0.1f;     // seconds of standing per buyDelay step
    static constexpr float kSpeedUpStep = 0.05f;     // seconds off buyDelay per step
    static constexpr float kMinBuyDelay = 0.05f;     // seconds per unit at the fastest
    static constexpr float kMaxBuyDelay = 1.0f;
    static constexpr float kNoteFlight = 0.2f;       // seconds of a paid note's flight to the zone
    static constexpr float kHideAfter = 5.0f;        // seconds from completion until a finished zone hides
    static constexpr float kBoughtGuard = 0.2f;      // seconds in which a second completion is refused
    static constexpr float kCoolDownFill = 1.0f;     // seconds of the fill image's run from 1 to 0
    static constexpr int kOfferSeconds = 30;         // most seconds a rewarded offer shows
    static constexpr float kNotFreeAfterVideo = 10.0f;  // seconds a zone is not offered after a video

    // ---- tuning (scene) ----
    int price = 0;                    // money still to pay; actions set it for upgrades
    float buyDelay = 0.2f;            // seconds per unit payment; shrinks while the player stands here
    bool isPlayerUpgradeArea = false; // the bubble stays hidden until the player steps on the pad
    bool isUpgrade = false;           // sells levels of an upgrade and stays after a purchase
    bool dontCheck = false;           // left out of the open-zone list and of the start-up Check()
    bool isNotFree = false;           // not offered for a rewarded video (also while the player stands here)
    bool isDropSlideBuyArea = false;  // shape of the pad's growth (PurchaseScaler)
    bool isCannonBuyArea = false;
    std::string buySound;             // played when the zone is paid off

    // ---- state ----
    bool isBuying = false;            // a unit payment is in flight
    bool isBought = false;            // a completion happened less than 0.2 s ago
    bool onCoolDown = false;          // takes no payment until the player has left
    bool isFinish = false;            // done (set by actions); takes nothing more
    float timer = 0;                  // standing seconds toward the next speed-up
    float timer2 = 0;                 // standing seconds toward the next lump payment
    int paidCoin = 0;                 // working copy of the paid amount
    bool loadedOldPrice = false;      // the stored paid amount has been taken off the price
    bool watchAd = false;             // the rewarded offer is shown
    bool readyForAd = false;          // chosen for the rewarded offer
    bool isWatchingAd = false;        // a rewarded video for this zone is playing
    bool isSoldviaAd = false;         // the rewarded video was completed

    // ---- scene parts ----
    eng::Ref<eng::TextLabel> priceText;   // the price label
    eng::Ref<eng::Object> bubbleText;     // the floating bubble
    eng::Vec3 bubbleScale{1};             // its normal scale, taken at start
    float bubbleHeight = 0;               // its normal local height, taken at start
    eng::Ref<eng::Object> body;           // the pad (the zone's own object when unset)
    eng::Vec3 originalScale{1};           // the pad's normal scale, taken at start
    eng::Vec3 textScale{1};               // the price label's normal scale
    eng::Ref<eng::Object> adArea;         // the rewarded-offer sign
    eng::Ref<eng::Object> moneyImage;     // the money icon beside the price
    eng::Ref<eng::Object> fillImage;      // the cool-down fill (first UI/sprite image among the children when unset)

    // Scene fields: "price", "buyDelay", "isPlayerUpgradeArea", "isUpgrade", "dontCheck", "isNotFree",
    // "isDropSlideBuyArea", "isCannonBuyArea", "buySound", "priceText", "bubbleText", "body", "adArea",
    // "moneyImage", "fillImage"; state fields are listed for the state dump.
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    void start() override;     // pad and bubble sizes, UpdatePrice(price, false), the paid key registered, the action found
    void onEnable() override;  // shown: clears isBuying/isBought, shows the price, CheckAd()

    // ---- the player's side ----
    // Every physics step while `player` stands in the zone: shrinks the bubble, and while the
    // player stands still starts one pay-in step.
    void CanBuy(PlayerManager& player);
    // The player has left (also called by the pad and by the zone after a purchase): lump timer
    // reset, bubble back, cool-down over.
    void ExitBuyArea();
    // Grows the bubble (the pad calls it when the player steps on).
    void OpenPopUp();
    // Unless finished or the stored paid amount was already taken off: price := `newPrice` minus
    // the paid amount; with `priority` the paid amount counts as taken (loadedOldPrice). Always
    // shows price in the label.
    void UpdatePrice(int newPrice, bool priority);
    // Shows `price` in the label.
    void ShowPrice();

    // ---- the rewarded offer ----
    void GetRewardAd();   // the game manager chose this zone
    void CheckAd();       // the sign and the price agree with readyForAd and isFinish

    // The action on this object (found at start, or looked up when asked before).
    IAction* Action();
    // P + "PaidCoin".
    std::string PaidKey() const;
    // Coins this zone leaves in the wallet: while the level has no pump (or no slide) yet, what the
    // cheapest shown pump (or slide) zone still asks, unless this zone is one of those. Zones take
    // part payments, so without it a new player could sink the start money into a slide or an
    // upgrade before the first pump and be left with a park that can never earn.
    int MoneyHeldBack() const;

    // Two pay-in zones at the same position text would share their paid amount: a scene that
    // places them so is bad content. Throws eng::SceneError naming `sceneFile` and both objects'
    // paths; inactive zones count too. Run on a scene's roots before anything wakes.
    static void CheckDistinctPlaces(const std::vector<eng::Object*>& roots, const std::string& sceneFile);

private:
    eng::Routine PayStep(eng::Ref<PlayerManager> player);
    eng::Routine RewardedPurchase(eng::Ref<PlayerManager> player);
    eng::Routine OfferTimer();
    eng::Routine BuyWithDelay();
    eng::Routine NotFreeFor(float seconds);
    eng::Routine ReleaseBought();
    void CompletionCheck(bool justSold);
    void CoolDown();
    void Pulse();
    int StoredPaid();
    void StorePaid(int amount);
    void ShowOffer(bool on);
    void Pay(PlayerManager& player, int amount);   // one note (or the lump's notes) flies here
    void FlyNote(eng::Object& note, bool pooled);
    eng::Object* FillImage();

    IAction* action_ = nullptr;
    eng::RoutineHandle lastRoutine_;   // the running offer timer
};

}  // namespace fp
