#pragma once
// RewardedItem: one day's row of the daily calendar, copied from the row template by the calendar
// (RewardedMenu) for every day. The row shows the day ("Day 3"), the reward's picture and
// description, and by its state which of its parts are on:
//
//   state     free button    video button   claimed picture  current marker  done mark  not-done group
//   locked    hidden         hidden         off              off             off        on
//   current   shown, enabled hidden         off              on              off        on
//   passed    hidden         shown, enabled off              off             off        on
//   claimed   hidden         hidden         on               off             on         on
//
// plus the tomorrow marker, which the calendar shows on the first day not yet open.
//
// Buttons (wired in the scene to this row's "ClaimFree" and "ClaimWithAd"): the free one claims the
// day and then sends "Daily Reward " + day text + " Claimed" (the claim is on the disk before the
// analytics hear of it). The video one opens the video-unavailable pop-up when no rewarded video
// is available; otherwise it plays one and takes no press meanwhile; cancelled, it is pressable
// again; completed, it resets the interstitial timer, claims the day and sends "Daily Reward " +
// day text + " Claimed with Ad".
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "frame/GameSave.h"

namespace eng {
class Object;
class UIButton;
class UIImage;
class UIText;
}  // namespace eng

namespace fp {

class RewardedMenu;

class RewardedItem : public eng::ComponentOf<RewardedItem> {
public:
    // ---- row parts (scene) ----
    eng::Ref<eng::UIImage> rewardImage;
    eng::Ref<eng::UIText> rewardDay;           // "Day " + day
    eng::Ref<eng::UIText> rewardDescription;
    eng::Ref<eng::Object> claimImage;          // the claimed picture
    eng::Ref<eng::UIButton> claimButton;       // free claim
    eng::Ref<eng::UIButton> claimWithAddButton;  // claim with a rewarded video
    eng::Ref<eng::Object> tomorrowMarker;
    eng::Ref<eng::Object> doneMark;
    eng::Ref<eng::Object> notDoneGroup;
    eng::Ref<eng::Object> currentMarker;

    // ---- state ----
    RewardedItemState state = RewardedItemState::locked;
    int dayData = 0;                           // the row's day, 1-based
    eng::Ref<RewardedMenu> menu;               // the calendar that made the row

    // "rewardImage", "rewardDay", "rewardDescription", "claimImage", "claimButton",
    // "claimWithAddButton", "tomorrowMarker", "doneMark", "notDoneGroup", "currentMarker", "state",
    // "dayData"
    void fields(eng::FieldVisitor& v) override;
    bool receiveMessage(const std::string& method, const std::string& arg) override;

    // Takes the day's texts and picture.
    void SetTexts(const DailyReward& record);
    // Shows the parts of the row's state (the table above).
    void Draw();
    void ShowTomorrow(bool on);

    // The buttons' operations.
    void ClaimFree();
    void ClaimWithAd();

    std::string dayText() const;  // the shown day text, "Day " + day
};

}  // namespace fp
