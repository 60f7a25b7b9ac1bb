/*
 * Runs the rewards window as a toggle with two pages laid side by side. OpenTapMenu either shrinks
 * an active window away or grows a hidden one, scrolls both pages and hands over to OpenDailyTap
 * or OpenProgressTap, according to lastReward. Those two slide the pages and store their choice in
 * lastReward, so the window reopens on the page last used. closing_ marks the shrink, when the
 * window is still active but no longer counts as shown.
 */
#include "progression/RewardedTapController.h"

#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PublishingServices.h"
#include "engine/Tween.h"
#include "engine/UIButton.h"
#include "engine/World.h"
#include "progression/ContentPosition.h"
#include "progression/ProgressGiftMenu.h"
#include "progression/RewardManager.h"
#include "progression/RewardedMenu.h"
#include "progression/RewardedPopup.h"

namespace fp {

void RewardedTapController::fields(eng::FieldVisitor& v) {
    v.field("tapMenu", tapMenu);
    v.field("progressGiftTap", progressGiftTap);
    v.field("dailyTap", dailyTap);
    v.field("progressButonHighlight", progressButonHighlight);
    v.field("dailyButonHighlight", dailyButonHighlight);
    v.field("rewardedPopup", rewardedPopup);
    v.field("tapMenuButton", tapMenuButton);
    v.field("closeButton", closeButton);
    v.field("rewardManager", rewardManager);
    v.field("rewardedContentPosition", rewardedContentPosition);
    v.field("progresssContentPosition", progresssContentPosition);
}

// The menus are looked for under the window first and in the whole world only if that finds none;
// without a window, the search starts at this component's own object. rewardManager and
// rewardedPopup are looked up only when the scene left them unset.
void RewardedTapController::wake() {
    eng::Object* window = tapMenu.get();
    eng::Object& root = window ? *window : object();
    rewardedMenu = root.getInChildren<RewardedMenu>(true);
    if (!rewardedMenu) rewardedMenu = world().findObjectOfType<RewardedMenu>(true);
    progressGiftMenu = root.getInChildren<ProgressGiftMenu>(true);
    if (!progressGiftMenu) progressGiftMenu = world().findObjectOfType<ProgressGiftMenu>(true);
    if (!rewardManager) rewardManager = world().findObjectOfType<RewardManager>(true);
    if (!rewardedPopup) rewardedPopup = world().findObjectOfType<RewardedPopup>(true);
    // The daily page is chosen when the level starts.
    lastReward = LastReward::Daily;
    // Placed at once, without tweens, in the same layout OpenDailyTap slides to: daily page at x
    // 0, task page at 1200, daily highlight at full width and the other at 0. The y and z of each
    // object are kept.
    if (eng::Object* o = dailyTap.get()) o->setLocalPosition({0, o->localPosition().y, o->localPosition().z});
    if (eng::Object* o = progressGiftTap.get())
        o->setLocalPosition({kPageShift, o->localPosition().y, o->localPosition().z});
    if (eng::Object* o = dailyButonHighlight.get()) o->setLocalScale({1, o->localScale().y, o->localScale().z});
    if (eng::Object* o = progressButonHighlight.get()) o->setLocalScale({0, o->localScale().y, o->localScale().z});
}

bool RewardedTapController::receiveMessage(const std::string& method, const std::string&) {
    if (method == "OpenTapMenu") OpenTapMenu();
    else if (method == "OpenDailyTap") OpenDailyTap();
    else if (method == "OpenProgressTap") OpenProgressTap();
    else return false;
    return true;
}

// The closing_ test makes a back key pressed during the shrink do nothing, since closeScreen asks
// here before it toggles.
bool RewardedTapController::isShown() const {
    const eng::Object* window = tapMenu.get();
    return window && window->activeSelf() && !closing_;
}

// Blocks the two buttons alone. A direct call of OpenTapMenu, such as the one from closeScreen,
// still works while they are off.
void RewardedTapController::setButtons(bool on) {
    if (eng::UIButton* b = tapMenuButton.get()) b->interactable = on;
    if (eng::UIButton* b = closeButton.get()) b->interactable = on;
}

void RewardedTapController::OpenTapMenu() {
    eng::Object* window = tapMenu.get();
    if (!window) return;
    // Stands before the open-or-close choice, so the completion pop-up is hidden on either path.
    if (RewardedPopup* popup = rewardedPopup.get(); popup && popup->IsOpen()) popup->Close();
    eng::TweenManager& tw = engine().tweens();
    eng::Ref<RewardedTapController> self(this);
    // Drops a grow or shrink still under way, so that two scale tweens do not pull the window
    // towards different sizes.
    tw.cancel(window);
    // An active window is closed, even one still growing. A call during the shrink also lands here
    // and starts the shrink again from the current size; it does not reopen the window.
    if (window->activeSelf()) {
        setButtons(false);
        closing_ = true;
        // The window has to stay active until the shrink has ended, so hiding it, clearing
        // closing_ and freeing the buttons wait for the callback.
        tw.scale(window, 0.0f, kScaleSeconds).ease(eng::Ease::InQuart).unscaled().onComplete([self] {
            RewardedTapController* c = self.get();
            if (!c) return;
            c->setButtons(true);
            c->closing_ = false;
            c->engine().services().hideCrossPromotion();
            if (eng::Object* w = c->tapMenu.get()) w->setActive(false);
        });
        return;
    }
    if (RewardManager* m = rewardManager.get()) m->UpdateTimeData(false);
    setButtons(false);
    closing_ = false;
    // Scaled to 0 before it is activated, so the window cannot appear at full size before the
    // growth begins.
    window->setLocalScale(eng::Vec3(0));
    window->setActive(true);
    tw.scale(window, 1.0f, kScaleSeconds).ease(eng::Ease::OutQuart).unscaled().onComplete([self] {
        if (RewardedTapController* c = self.get()) c->setButtons(true);
    });
    if (ContentPosition* p = rewardedContentPosition.get())
        p->SetRectTransform(rewardedMenu ? rewardedMenu->GetCurrentLine() : 0);
    if (ContentPosition* p = progresssContentPosition.get())
        p->SetRectTransform(progressGiftMenu ? progressGiftMenu->GetCurrentLine() : 0);
    if (lastReward == LastReward::Daily)
        OpenDailyTap();
    else
        OpenProgressTap();
}

// The pages move like one strip: daily at 0 and tasks at 1200 here, daily at -1200 and tasks at 0
// in OpenProgressTap, so either switch shifts both by 1200 in the same direction.
void RewardedTapController::OpenDailyTap() {
    eng::TweenManager& tw = engine().tweens();
    if (eng::Object* o = progressButonHighlight.get()) tw.scaleX(o, 0.0f, kHighlightSeconds).unscaled();
    if (eng::Object* o = dailyButonHighlight.get()) tw.scaleX(o, 1.0f, kHighlightSeconds).unscaled();
    if (eng::Object* o = dailyTap.get()) tw.localMoveX(o, 0.0f, kPageSeconds).unscaled();
    if (eng::Object* o = progressGiftTap.get()) tw.localMoveX(o, kPageShift, kPageSeconds).unscaled();
    lastReward = LastReward::Daily;
}

void RewardedTapController::OpenProgressTap() {
    eng::TweenManager& tw = engine().tweens();
    if (eng::Object* o = dailyButonHighlight.get()) tw.scaleX(o, 0.0f, kHighlightSeconds).unscaled();
    if (eng::Object* o = progressButonHighlight.get()) tw.scaleX(o, 1.0f, kHighlightSeconds).unscaled();
    if (eng::Object* o = dailyTap.get()) tw.localMoveX(o, -kPageShift, kPageSeconds).unscaled();
    if (eng::Object* o = progressGiftTap.get()) tw.localMoveX(o, 0.0f, kPageSeconds).unscaled();
    lastReward = LastReward::ProgressGift;
}

}  // namespace fp
