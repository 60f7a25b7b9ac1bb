/*
 * Decides when an interstitial may start, and stops the game manager's clock and ad timer while it
 * is up. The cohort name goes through pacingFor() into the interval fields, and PlayerTookAction()
 * tests the timer against them. ShowAd() is the one place that starts an interstitial;
 * MyInterstitialCompleteCallback() undoes the state it set. Pause flags and timer live in
 * GameManager, so these methods first check that it is there.
 */
#include "ads_settings/AdManager.h"

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/PublishingServices.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "frame/BackButton.h"
#include "frame/Cohorts.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"

namespace fp {

AdManager* AdManager::Instance = nullptr;

AdManager::Pacing AdManager::pacingFor(std::string_view c) {
    if (c == "45_SecondAd - iOS" || c == "45_SecondAd - Android") return {45, 60, false};
    if (c == "80_SecondAd" || c == "80_SecondAd - Android") return {80, 60, false};
    if (c == "30_60_SecondAd" || c == "30_60_SecondAd - iOS" || c == "30_60_SecondAd - Android") return {60, 30, true};
    if (c == "30_80_SecondAd" || c == "30_80_SecondAd - Android") return {80, 30, true};
    return {60, 60, false};
}

void AdManager::fields(eng::FieldVisitor& v) {
    v.field("withoutActionAdtimer", withoutActionAdtimer);
    v.field("withActionAdTimer", withActionAdTimer);
    v.field("checkAction", checkAction);
}

void AdManager::wake() {
    Instance = this;
    gm = object().get<GameManager>();
}

void AdManager::onDestroy() {
    // Another AdManager may already have woken and taken Instance; its pointer must survive this
    // one's end.
    if (Instance == this) Instance = nullptr;
}

void AdManager::ApplyCohort() {
    const Pacing p = pacingFor(engine().services().cohort());
    withoutActionAdtimer = p.withoutActionAdtimer;
    withActionAdTimer = p.withActionAdTimer;
    checkAction = p.checkAction;
}

void AdManager::TryToShowAd() { ShowAd(); }

void AdManager::PlayerTookAction() {
    GameManager* g = gm.get();
    if (!g || !g->canShowAd || checkingForAd || !checkAction) return;
    checkingForAd = true;
    // With withActionAdTimer 30, an action at 29.5 s clears checkingForAd again, so a later action
    // can still try; at 30 s it passes.
    if (g->adTimer < static_cast<float>(withActionAdTimer)) {
        checkingForAd = false;
        return;
    }
    // From here the trigger stays used up for the level scene, whether one shows or not.
    if (engine().services().interstitialAvailable()) ShowAd();
}

void AdManager::ShowAd() {
    GameManager* g = gm.get();
    if (!g) return;
    if (overlayShowing()) {
        // The services would close it at once (or cover a video); the tick asks again.
        g->adShowing = false;
        return;
    }
    g->adTimer = 0;
    engine().prefs().setFloat(keys::AdTimer.name, 0.0f);
    g->isPaused = true;
    g->canAdTimerIncrease = false;
    // Set before the request, so a completion that arrives during the call still leaves showing_
    // false.
    showing_ = true;
    eng::Ref<AdManager> self(this);
    engine().services().showInterstitial([self] {
        if (AdManager* a = self.get()) a->MyInterstitialCompleteCallback();
    });
}

void AdManager::MyInterstitialCompleteCallback() {
    showing_ = false;
    // Comes before the null test, so time runs again even when the game manager is gone.
    engine().time().timeScale = 1;
    GameManager* g = gm.get();
    if (!g) return;
    if (!BackButton::anyScreenOpen(world())) {
        g->isPaused = false;
        g->canAdTimerIncrease = true;
    }
    g->adShowing = false;
}

bool AdManager::overlayShowing() const {
    return !engine().services().showing().empty() || BackButton::anyScreenOpen(world());
}

void AdManager::onApplicationQuit() {
    GameManager* g = gm.get();
    // A finished level writes nothing here, so the value already stored stays.
    if (!g || g->isFinish || !cohorts::isBundleNewLevels(engine().services().cohort())) return;
    engine().prefs().setFloat(keys::AdTimer.name, g->adTimer);
}

}  // namespace fp
