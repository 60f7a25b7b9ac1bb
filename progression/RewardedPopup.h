#pragma once
// RewardedPopup: the pop-up that opens when a task is completed: "You Completed Progress <n>", the
// reward's description and icon, a claim button ("TaskPopupClaim") and a close button
// ("TaskPopupClose"). Claiming plays a rewarded video and, once it ran to its end, claims the task
// (the interstitial timer back to 0) and closes; with no video to show, the video-unavailable pop-up
// says so and the pop-up stays. Closed without a claim, the task stays claimable from its row.
// The back key closes it like its close button.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "frame/ClosableScreen.h"

namespace eng {
class Object;
class UIButton;
class UIImage;
class UIText;
}  // namespace eng

namespace fp {

struct ProgressMission;

class RewardedPopup : public eng::ComponentOf<RewardedPopup>, public ClosableScreen {
public:
    // ---- scene parts ----
    eng::Ref<eng::Object> popUp;                 // the panel shown and hidden
    eng::Ref<eng::UIText> headerText;
    eng::Ref<eng::UIText> descriptionText;       // the reward's description
    eng::Ref<eng::UIImage> icon;                 // the reward's icon, aspect kept
    eng::Ref<eng::UIButton> claimButton;
    eng::Ref<eng::UIButton> closeButton;

    // ---- state ----
    int claimId = 0;                             // the reward's missionID

    // "popUp", "headerText", "descriptionText", "icon", "claimButton", "closeButton"
    void fields(eng::FieldVisitor& v) override;

    // Shows the pop-up for `mission`, the `index`-th task of the table (1-based).
    void Open(const ProgressMission& mission, int index);
    // The close button: hides the pop-up.
    void Close();
    // The claim button (above).
    void Claim();
    bool IsOpen() const;
    // The buttons wired in the scene: "Claim", "Close".
    bool receiveMessage(const std::string& method, const std::string& arg) override;

    // ---- the back key ----
    bool screenOpen() const override { return IsOpen(); }
    void closeScreen() override { Close(); }
    int screenOrder() const override;
};

}  // namespace fp
