#pragma once
// ProgressItem: one task's row on the task page of the rewards window, copied from the page's row
// template when the level starts. It shows the task's level ("Level 3"), its description, its
// reward, a bar and "done/goal", and by its state which of four parts is on and whether the claim
// button shows:
//
//   state         done mark  not-done group  bar group  current marker            claim button
//   notcompleted  off        on              on         on at the stored level    hidden
//   completed     off        on              off        on at the stored level    shown
//   claim         on         off             off        off                       shown
//   claimWithAd   on         off             off        off                       hidden
//   passed        off        on              off        off                       shown
//
// The claim button (CalimWithAd) plays a rewarded video; when it runs to its end the task is claimed
// with its reward. With no video to show, the video-unavailable pop-up says so and nothing changes.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "frame/GameSave.h"

namespace eng {
class Object;
class UIButton;
class UIImage;
class UISlider;
class UIText;
}  // namespace eng

namespace fp {

struct ProgressMission;

class ProgressItem : public eng::ComponentOf<ProgressItem> {
public:
    static constexpr float kBarRange = 10;   // the bar runs 0..10 and is full at the goal

    // ---- the task shown ----
    int id = 0;                                  // the task's missionId
    int level = 1;                               // the task's level
    ProgressItemState state = ProgressItemState::notcompleted;

    // ---- scene parts ----
    eng::Ref<eng::UIText> levelText;             // "Level " + level
    eng::Ref<eng::UIText> descriptionText;
    eng::Ref<eng::UIText> rewardText;
    eng::Ref<eng::UIImage> icon;                 // the task's missionIcon
    eng::Ref<eng::UIText> statusText;            // progress + "/" + goal
    eng::Ref<eng::UISlider> progressBar;         // 0..kBarRange
    eng::Ref<eng::Object> doneMark;
    eng::Ref<eng::Object> notDoneGroup;
    eng::Ref<eng::Object> barGroup;
    eng::Ref<eng::Object> currentMarker;
    eng::Ref<eng::UIButton> claimButton;

    // "levelText", "descriptionText", "rewardText", "icon", "statusText", "progressBar", "doneMark",
    // "notDoneGroup", "barGroup", "currentMarker", "claimButton"
    void fields(eng::FieldVisitor& v) override;

    // Fills the row for `mission` with `progress` counted so far.
    void SetData(const ProgressMission& mission, int progress);
    // Shows "progress/goal" and sets the bar to progress × 10 ÷ goal.
    void SetProgress(int progress, int neededAmount);
    // Shows the parts and the claim button of `state` (table above); `playerLevel` is the stored level.
    void Draw(int playerLevel);
    // Shown state counts: claimable (completed, claim, passed) and claimed (claim, claimWithAd).
    bool IsClaimable() const;
    bool IsClaimed() const;

    // The claim button: a rewarded video, then, once it ran to its end, the event "Progress " + level
    // + " Claimed with Ad", the interstitial timer back to 0, the claim and the page redrawn.
    void CalimWithAd();
    // The button wired in the scene: "CalimWithAd".
    bool receiveMessage(const std::string& method, const std::string& arg) override;

private:
    void Claimed();
};

}  // namespace fp
