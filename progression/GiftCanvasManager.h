#pragma once
// GiftCanvasManager: the gift's choice panel, a screen over the park. The gift manager fills it
// (title, pictures, each choice's multiplier and duration) and wires its two buttons: "free" takes
// the weaker boost at once, "video" the stronger one after a rewarded video.
//
// While the panel shows, the level clock is stopped. The back key takes the free boost, as the
// panel has no close button and the box waits for a choice: a gift is never lost to a key.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "frame/ClosableScreen.h"

namespace eng {
class Canvas;
class UIButton;
class UIImage;
class UIText;
}  // namespace eng

namespace fp {

class GiftManager;

class GiftCanvasManager : public eng::ComponentOf<GiftCanvasManager>, public ClosableScreen {
public:
    eng::Ref<eng::Object> giftMainPanel;            // the panel, hidden until a box opens (scene)
    eng::Ref<eng::UIText> titleText;                // the boost's title (scene)
    eng::Ref<eng::UIText> withoutAdMultiplierText;  // free choice: "x 1.5", "+2" (scene)
    eng::Ref<eng::UIText> withoutAdDurationText;    // free choice: whole seconds (scene)
    eng::Ref<eng::UIText> withAdMultiplierText;     // video choice: "x 2", "+ 4" (scene)
    eng::Ref<eng::UIText> withAdDurationText;       // video choice: whole seconds (scene)
    eng::Ref<eng::UIImage> giftImage;               // free choice's picture (scene)
    eng::Ref<eng::UIImage> giftImageRewarded;       // video choice's picture (scene)
    eng::Ref<eng::UIImage> uiImage;                 // the big picture under the title (scene)
    eng::Ref<eng::UIButton> rewardedButton;         // "GiftVideo" (scene)
    eng::Ref<eng::UIButton> normalButton;           // "GiftFree" (scene)
    eng::Ref<GiftManager> giftManager;              // set by the gift manager when it wires the buttons

    // Every field above but giftManager, by its name.
    void fields(eng::FieldVisitor& v) override;

    // ---- the back key ----
    bool screenOpen() const override;
    void closeScreen() override;      // the free choice
    int screenOrder() const override; // this canvas's sort order
};

}  // namespace fp
