#pragma once
// The publishing services (advertising, analytics, cohorts, privacy) in their local form:
// the cohort comes from the command line, analytics go to the event log, and test
// advertisements behave as `--ads` says (none: never available; fill: completed after a short
// countdown on unscaled time; cancel: closed without completing).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace eng {

class EventLog;

class PublishingServices {
public:
    PublishingServices(EventLog& log, std::string cohort, AdsMode ads);

    const std::string& cohort() const { return cohort_; }
    void trackEvent(const std::string& name, const std::map<std::string, std::string>& properties = {});
    void gameStarted(const std::string& levelLabel);
    void gameFinished(bool completed, float score, const std::string& levelLabel);

    bool rewardedVideoAvailable() const { return ads_ != AdsMode::None; }
    // `done(true)` only when the video ran to its end.
    void showRewardedVideo(std::function<void(bool)> done);
    bool interstitialAvailable() const { return ads_ != AdsMode::None; }
    void showInterstitial(std::function<void()> closed);
    void showBanner() { bannerShown_ = true; }
    void hideBanner() { bannerShown_ = false; }
    bool bannerShown() const { return bannerShown_; }
    void showCrossPromotion() {}
    void hideCrossPromotion() {}
    void showPrivacySettings() { ++privacyShown_; }
    // Runs `callback` once initialisation has finished: at once, since the local services start instantly.
    void onInitialisationFinished(std::function<void()> callback);

    // The advertisement on screen, for the window to draw ("" when none).
    const std::string& showing() const { return showingLabel_; }
    float countdown() const { return countdown_; }
    // Advances a running test advertisement by `unscaledSeconds`.
    void update(float unscaledSeconds);

    static constexpr float kAdSeconds = 2.0f;  // a test advertisement's length

private:
    void finishAd(bool completed);
    EventLog* log_;
    std::string cohort_;
    AdsMode ads_;
    std::string showingLabel_;
    float countdown_ = 0;
    std::function<void(bool)> rewardedDone_;
    std::function<void()> interstitialClosed_;
    bool bannerShown_ = false;
    int privacyShown_ = 0;
};

}  // namespace eng
