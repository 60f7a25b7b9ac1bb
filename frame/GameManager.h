#pragma once
// GameManager: the level-wide manager every other part of the game reaches through `gm`.
//
// Sections: static members · fields (declaration order) · lifecycle · level-scoped key store ·
// the one-second tick and the rewarded offer.
//
// Wake-up (after AutoSave, before every object that reads the manager): read the stored level,
// decide whether interstitials may show, restore the level clock and the served-customer count
// from level-scoped keys, cancel every running tween, find the level's slides, pumps and open
// pay-in zones and silently restore what was bought earlier in the level (Check() on every zone
// that is neither an upgrade nor marked dontCheck), and take the interstitial timer.
// Start: report game started; the clock runs from here while no overlay stops it (isPaused); the
// interstitial pacing on the same object (ads_settings/AdManager) takes its cohort's intervals.
// Every frame: the one-second tick. Going to the background stores the clock.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "frame/Keys.h"

namespace fp {

// Types of the subsystems above the frame; the manager only holds handles to them.
class SlideManager;
class SlideController;
class Producer;
class ProductSkinManager;
class Purchase;
class ConsumerManager;
class PumperServer;
class CarrierServer;

class GameManager : public eng::ComponentOf<GameManager> {
public:
    // ---- static members ----
    static GameManager* gm;                         // the running level's manager, set at wake-up
    static constexpr float objectMoveTime = 0.1f;   // seconds of one item's move onto or off a stack

    static constexpr float kServerSpeedBonus = 1.25f;   // worker walking-speed factor in every level
    static constexpr float kRewardedOfferAfter = 30.0f; // level seconds before a zone is offered

    // ---- fields, in declaration order ----
    int moneyValueperObject = 1;                          // money per money object a customer pays (scene)
    std::vector<eng::Ref<SlideManager>> slides;           // active slide managers, found at wake-up
    std::vector<eng::Ref<Producer>> producers;            // active pumps, found at wake-up
    std::vector<eng::Ref<ProductSkinManager>> productSkinManagers;  // skin holders of unlocked pumps
    std::vector<eng::Ref<SlideController>> slideControllers;  // every slide of `slides`, in order
    std::vector<eng::Ref<Purchase>> purchaseList;         // the open pay-in zones
    int level = 1;                                        // the stored level
    bool isAdScene = false;                               // staged arrangement of the level (scene)
    bool onlyVip = false;                                 // only VIP customers spawn (scene)
    float time = 0;                                       // seconds of play in this level
    float adTimer = 0;                                    // seconds toward the next interstitial
    eng::Ref<ConsumerManager> consumerManager;            // the customer spawner on this object
    std::vector<eng::Ref<PumperServer>> pumperServer;     // hired pumper workers
    std::vector<eng::Ref<CarrierServer>> carrierServer;   // hired carrier workers
    int consumerCounter = 0;                              // customers served in this level
    int vipCounter = 0;                                   // VIP customer groups made in this level
    float boxMultiple = 1;                                // box supply speed factor
    float prodMultipleReward = 1;                         // pump production time factor
    float serverSpeedBonus = kServerSpeedBonus;           // worker walking-speed factor
    bool adShowing = false;                               // an interstitial was asked for and has not closed
    bool isBonusLevel = false;                            // this scene is a bonus level (scene)
    bool isNextLevelBonus = false;                        // completing it leads into a bonus level (scene)
    int bonusLevelIndex = 0;                              // that bonus level's index in the bonus list (scene)
    bool isFinish = false;                                // the level is completed: clock and level-scoped writes stop
    bool isPaused = false;                                // the level clock is stopped
    bool rewardAdReady = false;                           // a pay-in zone offers purchase by rewarded video
    bool gameJustStarted = true;                          // read when the settings screen closes (scene)
    bool canShowAd = false;                               // interstitials may show in this level
    bool canAdTimerIncrease = false;                      // the interstitial timer runs
    float timer = 1;                                      // one-second tick accumulator; 1 ticks on the first frame
    eng::Ref<Purchase> lastRewardedPurchase;              // the zone of the previous rewarded offer
    std::vector<eng::Ref<Purchase>> tempList;             // scratch list of the rewarded offer

    // ---- lifecycle ----
    int executionOrder() const override { return -100; }  // after AutoSave, before its readers
    // "moneyValueperObject", "isAdScene", "onlyVip", "isBonusLevel", "isNextLevelBonus",
    // "bonusLevelIndex", "gameJustStarted"
    void fields(eng::FieldVisitor& v) override;
    void wake() override;
    void start() override;
    void update() override;                           // the one-second tick
    void lateUpdate() override;                       // wiped keys stay wiped (DeleteAllDeletableData)
    void onApplicationPause(bool paused) override;    // the clock is stored when going to the background
    void onDestroy() override;

    // ---- level-scoped key store: keys wiped when the level is completed ----
    // Register `key` (if new) in the save record's deletableItems, then read it (`def` when absent).
    int GetDeletableInt(std::string_view key, int def);
    float GetDeletableFloat(std::string_view key, float def);
    std::string GetDeletableString(std::string_view key, std::string_view def);
    int GetDeletableInt(const keys::IntKey& k) { return GetDeletableInt(k.name, k.def); }
    float GetDeletableFloat(const keys::FloatKey& k) { return GetDeletableFloat(k.name, k.def); }
    std::string GetDeletableString(const keys::StringKey& k) { return GetDeletableString(k.name, k.def); }
    // Write unless the level is finished; they do not register the key.
    void AddDeletableInt(std::string_view key, int value);
    void AddDeletableString(std::string_view key, std::string_view value);
    // Write unless the level is finished, registering the key if it is new.
    void AddDeletableFloat(std::string_view key, float value);
    // Deletes every registered key from the preference store in list order, empties the list and
    // writes the save file at once. The keys stay wiped for the rest of the scene: piles written
    // with the plain store may still be paid into (customers go on while the victory ride plays),
    // so every frame's late phase, and the scene's end, delete them again before the frame's writes
    // are committed; the next level never starts with the finished one's keys.
    void DeleteAllDeletableData();

    // ---- after the restore ----
    // Runs `step` once every zone's Check() of the wake-up has run, or at once when no such restore
    // is under way. A restore that undoes what others bring back (the amusement park's closing of
    // the water park) queues itself here, so it also reaches zones restored after it in scene order.
    void AfterRestore(std::function<void()> step);

    // ---- the rewarded offer ----
    // Chooses an open, free, unfinished, shown zone other than the last one offered and starts its
    // rewarded offer; nothing when there is none (the next tick tries again).
    void GetRewardAd();

    // "Bonus7" in a bonus level at stored level 7, else "7": the label of game started/finished.
    std::string levelLabel() const;

private:
    void registerDeletable(std::string_view key);
    void tick();
    void keepWiped();

    std::vector<std::string> wipedItems_;  // the keys DeleteAllDeletableData deleted in this scene
    bool restoring_ = false;                           // the wake-up's Check() walk is under way
    std::vector<std::function<void()>> afterRestore_;  // steps queued for its end
};

// The rewarded offer's choice over `zones` in list order: the eligible zones other than `last`
// (into `scratch`), then a uniform draw from `drawIndex(0, count − 1)` with an exclusive upper
// end (0 for one zone), so the last eligible zone in list order is taken only when it is the only
// one. `H` is a zone handle (a pointer or an eng::Ref); an empty handle when none is eligible.
template <class H, class Eligible, class Draw>
H chooseRewardedZone(const std::vector<H>& zones, const H& last, Eligible&& eligible, Draw&& drawIndex,
                     std::vector<H>& scratch) {
    scratch.clear();
    for (const H& z : zones)
        if (z && !(z == last) && eligible(z)) scratch.push_back(z);
    if (scratch.empty()) return H{};
    const int count = static_cast<int>(scratch.size());
    int i = drawIndex(0, count - 1);
    if (i < 0 || i >= count) i = 0;
    return scratch[static_cast<std::size_t>(i)];
}

}  // namespace fp
