#pragma once
// RewardedAdUIManager: the small pop-up every rewarded-video offer shares, saying for 2 s that no
// video is available (gifts, tasks and the daily calendar open it when the publishing services
// have none). While it shows, a second request is ignored, so pressing twice shows it once, for
// 2 s from the first press. The 2 s run on unscaled time: a stopped game does not hold it open.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "frame/ClosableScreen.h"

namespace eng {
class Object;
}

namespace fp {

class RewardedAdUIManager : public eng::ComponentOf<RewardedAdUIManager>, public ClosableScreen {
public:
    static RewardedAdUIManager* instance;        // the running scene's, set when it wakes
    static constexpr float kShowSeconds = 2.0f;  // unscaled seconds the pop-up stays
    static constexpr int kScreenOrder = 60;      // its canvas's sort order

    eng::Ref<eng::Object> popUpPanel;            // the pop-up (scene), hidden at start
    bool isOpen = false;

    // "popUpPanel"
    void fields(eng::FieldVisitor& v) override;
    void wake() override;
    void onDestroy() override;

    // Shows the pop-up for 2 s; ignored while it shows.
    void OpenPopUP();

    // ---- ClosableScreen: the back key hides it early ----
    bool screenOpen() const override { return isOpen; }
    void closeScreen() override;
    int screenOrder() const override { return kScreenOrder; }

private:
    eng::Routine hideLater();
    eng::RoutineHandle hiding_;
};

}  // namespace fp
