/*
 * Runs one simulated advertisement at a time and writes analytics and advertisement results to the
 * event log. A non-empty `showingLabel_` marks an advertisement as running; the show calls set it
 * with the countdown and keep the caller's callback. `update` must then be called regularly, since
 * it alone runs the countdown down and ends the advertisement through `finishAd`.
 */
#include "engine/PublishingServices.h"

#include "engine/EventLog.h"

namespace eng {

PublishingServices::PublishingServices(EventLog& log, std::string cohort, AdsMode ads)
    : log_(&log), cohort_(std::move(cohort)), ads_(ads) {}

void PublishingServices::trackEvent(const std::string& name, const std::map<std::string, std::string>& properties) {
    if (properties.empty()) {
        log_->write("event", {{"name", name}});  // the same line from the log's kept buffer
        return;
    }
    nlohmann::json f = {{"name", name}};
    f["properties"] = properties;
    log_->write("event", std::move(f));
}

void PublishingServices::gameStarted(const std::string& levelLabel) { log_->write("game_started", {{"label", levelLabel}}); }

void PublishingServices::gameFinished(bool completed, float score, const std::string& levelLabel) {
    log_->write("game_finished", {{"completed", completed}, {"score", score}, {"label", levelLabel}});
}

void PublishingServices::showRewardedVideo(std::function<void(bool)> done) {
    // A refused request is answered before returning, with false and no log line, and leaves a
    // running advertisement's callback and countdown untouched.
    if (ads_ == AdsMode::None || !showingLabel_.empty()) {
        if (done) done(false);
        return;
    }
    rewardedDone_ = std::move(done);
    showingLabel_ = "Test rewarded video";
    countdown_ = kAdSeconds;
    // Cancel closes after 2.0 / 4 = 0.5 seconds, and `update` then reports false because only Fill
    // counts as completed.
    if (ads_ == AdsMode::Cancel) countdown_ = kAdSeconds / 4;
}

void PublishingServices::showInterstitial(std::function<void()> closed) {
    if (ads_ == AdsMode::None || !showingLabel_.empty()) {
        if (closed) closed();
        return;
    }
    interstitialClosed_ = std::move(closed);
    showingLabel_ = "Test interstitial";
    countdown_ = (ads_ == AdsMode::Cancel) ? kAdSeconds / 4 : kAdSeconds;
}

void PublishingServices::onInitialisationFinished(std::function<void()> callback) {
    if (callback) callback();
}

void PublishingServices::update(float unscaledSeconds) {
    if (showingLabel_.empty()) return;
    countdown_ -= unscaledSeconds;
    if (countdown_ > 0) return;
    finishAd(ads_ == AdsMode::Fill);
}

void PublishingServices::finishAd(bool completed) {
    // Cleared before the callbacks run: a rewarded video requested from inside one would otherwise
    // be refused as already showing.
    showingLabel_.clear();
    countdown_ = 0;
    if (rewardedDone_) {
        // Moved out first, so a callback that requests another video does not overwrite the
        // function being executed.
        auto done = std::move(rewardedDone_);
        rewardedDone_ = nullptr;
        log_->write("rewarded", {{"completed", completed}});
        done(completed);
    }
    if (interstitialClosed_) {
        auto closed = std::move(interstitialClosed_);
        interstitialClosed_ = nullptr;
        log_->write("interstitial");
        closed();
    }
}

}  // namespace eng
