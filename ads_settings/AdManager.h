#pragma once
// AdManager: the pacing of full-screen interstitial advertisements, on the game manager's object.
//
// The game manager's one-second tick counts `adTimer` in seconds of play in which interstitials
// are allowed (canShowAd) and no overlay holds the timer (canAdTimerIncrease). Two triggers:
//   - the timer alone: once adTimer >= withoutActionAdtimer the tick asks for one (TryToShowAd),
//     and again every second while none is available;
//   - a player action (a purchase or an upgrade: an analytics event sent with willShowAd), in the
//     cohorts with checkAction, once adTimer >= withActionAdTimer. The first action that finds the
//     timer long enough uses up this trigger for the level scene (checkingForAd), shown or not, so
//     an action brings at most one interstitial per level; later ones come from the timer.
//
// Intervals by cohort (seconds; applied when the game manager starts, exact string equality):
//   cohort                                                    without action  with action  checkAction
//   any other (default)                                            60             60          no
//   "45_SecondAd - iOS", "45_SecondAd - Android"                   45             60          no
//   "80_SecondAd", "80_SecondAd - Android"                         80             60          no
//   "30_60_SecondAd", "30_60_SecondAd - iOS", "- Android"          60             30          yes
//   "30_80_SecondAd", "30_80_SecondAd - Android"                   80             30          yes
//
// Showing: the timer goes back to 0 (and the stored "AdTimer" with it), the level clock and the
// timer stop (isPaused, !canAdTimerIncrease) until the advertisement closes; then the time scale
// is 1 again and both run on (an overlay opened meanwhile keeps them stopped until it closes).
//
// Never over another screen: no interstitial starts while any advertisement plays (a rewarded
// video of a zone, a gift, a task or a day) or any screen is open over the park (settings, the
// rewards window, a gift's choice, a story, ...: every open fp::ClosableScreen). The tick then
// asks again a second later; a player action finding one open counts as finding none available.
//
// Stored: "AdTimer" (float seconds, global) carries the timer from one run of the application to
// the next in the cohorts "BundleNewLevels - iOS"/"- Android": the tick stores it every second,
// going to the background stores 0 (a phone may end the application there), and quitting, which
// always goes to the background first, stores the live timer again so that it is kept.
#include <string_view>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace fp {

class GameManager;

class AdManager : public eng::ComponentOf<AdManager> {
public:
    static AdManager* Instance;  // the running level's pacing, set when it wakes

    // The intervals and switch of one cohort (the table above).
    struct Pacing {
        int withoutActionAdtimer = 60;
        int withActionAdTimer = 60;
        bool checkAction = false;
    };
    static Pacing pacingFor(std::string_view cohort);

    eng::Ref<GameManager> gm;      // the game manager on the same object, taken when it wakes
    int withoutActionAdtimer = 60;  // seconds after which the tick asks for an interstitial
    int withActionAdTimer = 60;     // seconds after which a player action may bring one
    bool checkAction = false;       // player actions may bring interstitials
    bool checkingForAd = false;     // an action found the timer long enough in this level scene

    int executionOrder() const override { return -99; }  // right after the game manager
    // "withoutActionAdtimer", "withActionAdTimer", "checkAction" (the cohort replaces them at start;
    // listed for the state dump)
    void fields(eng::FieldVisitor& v) override;
    void wake() override;
    void onDestroy() override;
    void onApplicationQuit() override;  // keeps "AdTimer" across a quit (BundleNewLevels cohorts)

    // The cohort's intervals into the fields above; the game manager calls it when it starts.
    void ApplyCohort();
    // Shows an interstitial now (ShowAd).
    void TryToShowAd();
    // A purchase or an upgrade was made (the analytics namer calls it).
    void PlayerTookAction();
    // Resets the timer, stops clock and timer, asks the services for an interstitial. Does nothing
    // but clear the tick's request (adShowing) while anything is showing over the park.
    void ShowAd();
    // The interstitial closed.
    void MyInterstitialCompleteCallback();

    // An advertisement plays or a screen is open over the park: no interstitial may start now.
    bool overlayShowing() const;
    // An interstitial asked for by this pacing is on screen.
    bool interstitialShowing() const { return showing_; }

private:
    bool showing_ = false;
};

}  // namespace fp
