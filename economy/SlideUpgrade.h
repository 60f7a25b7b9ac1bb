#pragma once
// SlideUpgrade: a slide's upgrade zone. Each level raises the slide's inputCapacity and gives the
// slide its next colour:
//
//   level          0    1    2    3    4    5    6    7    8     9 (top)
//   inputCapacity  2    3    4    5    6    7    8    9    10    11
//   price          150  200  250  300  500  600  700  800  1000  -
// The slide's maxLevel (scene) can stop the upgrades earlier. After every level the slide renderer
// (the first child of the third child of the zone's parent) tweens to colours[min(L, 9)] over
// 0.5 s and its height to 1.1 and back, 0.2 s each way.
//
// Stored (level-scoped): the slide object's name + "Slide", "level_inputCapacity", default "0_2"
// (the slide itself reads the same record with the default "0_55"). The price goes through
// UpdatePrice like every other upgrade's, so money paid into the zone before a reload stays paid.
// No event of its own; eventName "UnlockPump".
#include <string>
#include <vector>

#include "economy/UpgradeAction.h"
#include "engine/Math.h"

namespace eng {
class MeshRenderer;
}

namespace fp {

class SlideController;

class SlideUpgrade : public eng::ComponentOf<SlideUpgrade, UpgradeAction> {
public:
    static inline const std::string kEventString = "UnlockPump";
    static constexpr float kColourTime = 0.5f;    // seconds of the colour change
    static constexpr float kBumpScale = 1.1f;     // the renderer's height at the top of its bump
    static constexpr float kBumpLeg = 0.2f;       // seconds each way

    // One entry of the colour list.
    struct SlideColour {
        eng::Color color;
        void fields(eng::FieldVisitor& v);  // "color"
    };

    std::string capacity = "2,3,4,5,6,7,8,9,10,11";
    std::string cost = "150,200,250,300,500,600,700,800,1000";
    eng::Ref<SlideController> slideController;     // the slide (scene; else the slide above the zone)
    std::vector<SlideColour> colours;              // one colour per level, 10 entries (scene)
    eng::Ref<eng::MeshRenderer> slideRenderer;     // found by Check() (see above)

    SlideUpgrade() { eventString = kEventString; }

    // "moneyImage", "maxText", "levelText", "slideController", "colours", "capacity", "cost"
    void fields(eng::FieldVisitor& v) override;

    // ---- IAction ----
    void Check() override;   // the slide record into the slide; the current level silently
    void Result() override;  // one level more

    void LevelUp(int L, bool isStarting);
    // The slide's name + "Slide".
    std::string RecordKey() const;

private:
    void recolour(int L);
};

}  // namespace fp
