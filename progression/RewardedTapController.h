#pragma once
// RewardedTapController: the rewards window, with its two pages (the daily calendar and the task
// list) switched by two tabs. The trophy button and the window's close button both toggle it.
//
// Opening: the task completion pop-up closes first; the boost countdown is put out of step (it is
// set afresh at the next check), the window shows and grows from 0 to full size in 0.3 s
// (ease-out-quart), each page scrolls to its list's current row, and the page of `lastReward`
// opens. Closing: the window shrinks to 0 in 0.3 s (ease-in-quart), then hides, and the
// cross-promotion is hidden. Both buttons take no press while the window grows or shrinks.
// Pages: the chosen tab's highlight grows to full width and the other's to none (0.5 s); the chosen
// page slides to x 0 and the other out to ±kPageShift (0.4 s). The daily page is chosen at level
// start; the calendar chooses it when days have passed, a task's completion pop-up the task page.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "frame/ClosableScreen.h"
#include "progression/RewardedNotify.h"

namespace eng {
class Object;
class UIButton;
}  // namespace eng

namespace fp {

class ContentPosition;
class ProgressGiftMenu;
class RewardedMenu;
class RewardedPopup;
class RewardManager;

class RewardedTapController : public eng::ComponentOf<RewardedTapController>, public ClosableScreen {
public:
    static constexpr float kScaleSeconds = 0.3f;     // the window grows or shrinks
    static constexpr float kHighlightSeconds = 0.5f;
    static constexpr float kPageSeconds = 0.4f;
    static constexpr float kPageShift = 1200.0f;     // canvas pixels a hidden page lies aside
    static constexpr int kScreenOrder = 30;          // the window's canvas sort order

    // ---- scene ----
    eng::Ref<eng::Object> tapMenu;                   // the window
    eng::Ref<eng::Object> progressGiftTap, dailyTap;  // the pages
    eng::Ref<eng::Object> progressButonHighlight, dailyButonHighlight;
    eng::Ref<RewardedPopup> rewardedPopup;           // the task completion pop-up (else found)
    eng::Ref<eng::UIButton> tapMenuButton, closeButton;
    eng::Ref<RewardManager> rewardManager;           // else found
    eng::Ref<ContentPosition> rewardedContentPosition, progresssContentPosition;

    // ---- found at creation ----
    eng::Ref<RewardedMenu> rewardedMenu;
    eng::Ref<ProgressGiftMenu> progressGiftMenu;

    LastReward lastReward = LastReward::Daily;       // the page to open next

    // "tapMenu", "progressGiftTap", "dailyTap", "progressButonHighlight", "dailyButonHighlight",
    // "rewardedPopup", "tapMenuButton", "closeButton", "rewardManager", "rewardedContentPosition",
    // "progresssContentPosition"
    void fields(eng::FieldVisitor& v) override;
    void wake() override;   // find the menus; the daily page is chosen
    // "OpenTapMenu", "OpenDailyTap", "OpenProgressTap" (the buttons' wiring)
    bool receiveMessage(const std::string& method, const std::string& arg) override;

    void OpenTapMenu();       // toggles the window
    void OpenDailyTap();
    void OpenProgressTap();

    bool isShown() const;     // shown and not shrinking away

    // ---- ClosableScreen ----
    bool screenOpen() const override { return isShown(); }
    void closeScreen() override {
        if (isShown()) OpenTapMenu();
    }
    int screenOrder() const override { return kScreenOrder; }

private:
    void setButtons(bool on);
    bool closing_ = false;
};

}  // namespace fp
