/*
 * Runs one level's clock, its restore and its advertisement pacing. Waking reads the stored level
 * and clock, collects the scene's objects and lets bought zones restore themselves; afterwards a
 * tick of about a second advances the counters and decides on rewarded offers and interstitials.
 * Progress goes through level-scoped keys, whose names are collected in AutoSave's list so that
 * finishing the level can delete them together. AutoSave therefore has to be awake before this
 * object wakes.
 */
#include "frame/GameManager.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/PreferenceStore.h"
#include "engine/PublishingServices.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "ads_settings/AdManager.h"
#include "customers/ConsumerManager.h"
#include "customers/SlideController.h"
#include "customers/SlideManager.h"
#include "economy/IAction.h"
#include "economy/Purchase.h"
#include "production/Producer.h"
#include "frame/AutoSave.h"
#include "frame/Cohorts.h"

namespace fp {

GameManager* GameManager::gm = nullptr;

void GameManager::fields(eng::FieldVisitor& v) {
    v.field("moneyValueperObject", moneyValueperObject);
    v.field("isAdScene", isAdScene);
    v.field("onlyVip", onlyVip);
    v.field("isBonusLevel", isBonusLevel);
    v.field("isNextLevelBonus", isNextLevelBonus);
    v.field("bonusLevelIndex", bonusLevelIndex);
    v.field("gameJustStarted", gameJustStarted);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void GameManager::wake() {
    gm = this;
    eng::PreferenceStore& prefs = engine().prefs();
    level = prefs.getInt(keys::PlayerLevel.name, keys::PlayerLevel.def);
    serverSpeedBonus = kServerSpeedBonus;

    // Level 1 starts without interstitials unless it is a bonus level; for the Level1Ad cohort
    // tick() turns them on later.
    canShowAd = level > 1 || isBonusLevel;
    consumerCounter = GetDeletableInt(keys::ConsumerCount);
    // Comes before the restoring below, so tweens started by a zone's Check() are not cancelled.
    engine().tweens().cancelAll();
    time = GetDeletableFloat(keys::Time);

    consumerManager = object().get<ConsumerManager>();
    // Objects inactive at this moment are not found.
    slides.clear();
    slideControllers.clear();
    for (SlideManager* m : world().findObjectsOfType<SlideManager>()) {
        slides.push_back(m);
        for (const eng::Ref<SlideController>& s : m->slides)
            if (s) slideControllers.push_back(s);
    }
    producers.clear();
    for (Producer* p : world().findObjectsOfType<Producer>()) producers.push_back(p);

    // Restoring may hide zones and take them out of purchaseList, so the walk is over `found`.
    const std::vector<Purchase*> found = world().findObjectsOfType<Purchase>();
    purchaseList.clear();
    // The list is filled before the Check() calls, so that a zone restored as bought can take
    // itself out of it.
    for (Purchase* z : found)
        if (!z->dontCheck) purchaseList.push_back(z);
    restoring_ = true;
    for (Purchase* z : found) {
        if (z->isUpgrade || z->dontCheck) continue;
        if (IAction* action = z->Action()) action->Check();
    }
    // Cleared before the queued steps run, and the queue is swapped into a local first: a step
    // that calls AfterRestore again then runs its new step at once instead of growing the vector
    // being walked.
    restoring_ = false;
    std::vector<std::function<void()>> after;
    after.swap(afterRestore_);
    for (auto& step : after) step();

    // For the BundleNewLevels cohort the interstitial timer carries on from the value tick()
    // stored; for others it starts at zero with each scene.
    adTimer = cohorts::isBundleNewLevels(engine().services().cohort())
                  ? prefs.getFloat(keys::AdTimer.name, keys::AdTimer.def)
                  : 0.0f;
}

void GameManager::start() {
    engine().services().gameStarted(levelLabel());
    // The clock runs from the start; overlays (videos, interstitials, the settings screen, a failed
    // connectivity check) stop it while they are open. The interstitial timer, which also paces the
    // rewarded offer, runs whenever the clock does.
    isPaused = false;
    canAdTimerIncrease = true;
    if (AdManager* ads = AdManager::Instance) ads->ApplyCohort();
}

void GameManager::update() { tick(); }

// At most one tick happens per frame, and it counts as one second however long the frames took.
// With frames of 0.4 s the accumulator goes 0.4, 0.8, 1.2, so the clock gains 1 for 1.2 s of real
// time.
void GameManager::tick() {
    timer += engine().time().deltaTime;
    if (timer < 1) return;
    const std::string& cohort = engine().services().cohort();

    if (!isPaused && !isFinish) time += 1;

    if (canShowAd && canAdTimerIncrease) {
        adTimer += 1;
        if (cohorts::isBundleNewLevels(cohort)) engine().prefs().setFloat(keys::AdTimer.name, adTimer);
        // The comparison is strict, so a clock starting at 0 asks first at 31. While no zone
        // qualifies, rewardAdReady stays false and the next tick asks again.
        if (!rewardAdReady && time > kRewardedOfferAfter) GetRewardAd();
        // Never over an advertisement or an open screen: the next tick asks again.
        AdManager* ads = AdManager::Instance;
        if (ads && adTimer >= static_cast<float>(ads->withoutActionAdtimer) && !adShowing &&
            engine().services().interstitialAvailable() && !ads->overlayShowing()) {
            // Set before the call, so later ticks do not ask again while the flag stands, and a
            // change TryToShowAd makes to the flag is not overwritten.
            adShowing = true;
            ads->TryToShowAd();
        }
    }

    // Tested after the block above, so adTimer gains its first second on the tick after the clock
    // reaches 60.
    if (cohorts::isLevel1Ad(cohort) && !canShowAd && time >= 60) canShowAd = true;

    timer = 0;  // the fraction beyond the second is dropped
}

void GameManager::onApplicationPause(bool paused) {
    if (paused) {
        engine().prefs().setFloat(keys::AdTimer.name, 0.0f);
        // The stored level may have moved on since waking, so it is read again before the label
        // for the report is made.
        level = engine().prefs().getInt(keys::PlayerLevel.name, keys::PlayerLevel.def);
        // After the level is finished this writes nothing, so the wiped clock does not come back.
        AddDeletableFloat(keys::Time.name, time);
        engine().services().gameFinished(false, time, levelLabel());
    } else {
        engine().services().gameStarted(levelLabel());
    }
}

void GameManager::lateUpdate() { keepWiped(); }

void GameManager::onDestroy() {
    // A last pass for keys written since the latest late update, before the next scene can read
    // them.
    keepWiped();
    if (gm == this) gm = nullptr;
}

std::string GameManager::levelLabel() const {
    return (isBonusLevel ? "Bonus" : "") + std::to_string(level);
}

// ---- level-scoped key store ---------------------------------------------------------------------

void GameManager::registerDeletable(std::string_view key) {
    AutoSave* save = AutoSave::instance;
    if (!save) return;
    auto& items = save->_deletableItems;
    if (std::find(items.begin(), items.end(), key) == items.end()) items.emplace_back(key);
}

int GameManager::GetDeletableInt(std::string_view key, int def) {
    registerDeletable(key);
    return engine().prefs().getInt(key, def);
}

float GameManager::GetDeletableFloat(std::string_view key, float def) {
    registerDeletable(key);
    return engine().prefs().getFloat(key, def);
}

std::string GameManager::GetDeletableString(std::string_view key, std::string_view def) {
    registerDeletable(key);
    return engine().prefs().getString(key, std::string(def));
}

void GameManager::AddDeletableInt(std::string_view key, int value) {
    // Once the level is finished, late callers cannot bring back progress that is being wiped.
    if (isFinish) return;
    engine().prefs().setInt(key, value);
}

void GameManager::AddDeletableString(std::string_view key, std::string_view value) {
    if (isFinish) return;
    engine().prefs().setString(key, value);
}

void GameManager::AddDeletableFloat(std::string_view key, float value) {
    if (isFinish) return;
    engine().prefs().setFloat(key, value);
    registerDeletable(key);
}

void GameManager::DeleteAllDeletableData() {
    AutoSave* save = AutoSave::instance;
    if (!save) return;
    for (const std::string& key : save->_deletableItems) {
        engine().prefs().deleteKey(key);
        // Remembered before the list is emptied, because keepWiped() still needs the names; a
        // second wipe in the same scene adds just the new ones.
        if (std::find(wipedItems_.begin(), wipedItems_.end(), key) == wipedItems_.end()) wipedItems_.push_back(key);
    }
    save->_deletableItems = {};
    save->SaveData();
}

void GameManager::keepWiped() {
    // Costs next to nothing until a wipe has happened.
    if (wipedItems_.empty()) return;
    eng::PreferenceStore& prefs = engine().prefs();
    for (const std::string& key : wipedItems_)
        if (prefs.hasKey(key)) prefs.deleteKey(key);
}

// ---- after the restore ----------------------------------------------------------------------------

void GameManager::AfterRestore(std::function<void()> step) {
    // An empty function is dropped here, since calling it later would throw.
    if (!step) return;
    if (restoring_)
        afterRestore_.push_back(std::move(step));
    else
        step();
}

// ---- the rewarded offer -------------------------------------------------------------------------

void GameManager::GetRewardAd() {
    // May dereference the handle because chooseRewardedZone tests it before asking.
    auto eligible = [](const eng::Ref<Purchase>& z) {
        return !z->isNotFree && z->object().activeInHierarchy() && !z->isFinish;
    };
    eng::Random& rng = engine().random();
    auto draw = [&rng](int lo, int hiExclusive) { return rng.range(lo, hiExclusive); };
    // With open zones A, B and C and A offered last, the candidates are B and C, the draw is over
    // (0, 1) and gives index 0, so B is offered.
    eng::Ref<Purchase> chosen = chooseRewardedZone(purchaseList, lastRewardedPurchase, eligible, draw, tempList);
    if (!chosen) return;
    lastRewardedPurchase = chosen;
    chosen->GetRewardAd();
    rewardAdReady = true;
}

}  // namespace fp
