#pragma once
// WinScreen: the texts of the win canvas, which the level zone shows near the end of its victory
// ride (a second before the next scene loads). When shown, `levelText` names the level just
// completed ("LEVEL 3" or "BONUS LEVEL") and `nextText` what comes next ("NEXT: LEVEL 4", or
// "NEXT: BONUS LEVEL" when a bonus level follows), read from the stored keys the completion wrote.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class UIText;
}

namespace fp {

class WinScreen : public eng::ComponentOf<WinScreen> {
public:
    eng::Ref<eng::UIText> levelText;  // optional: the completed level
    eng::Ref<eng::UIText> nextText;   // optional: the level that follows

    void fields(eng::FieldVisitor& v) override;  // "levelText", "nextText"
    void onEnable() override;
};

}  // namespace fp
