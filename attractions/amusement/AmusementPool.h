#pragma once
// AmusementPool: the decorative dolphin of the amusement area. It swims laps without end: from
// wherever it is to swimPoses[1], [2], … the last point, then back to swimPoses[0], each leg 0.24 s
// of game time; the frame after a lap ends the next one starts.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace fp {

class AmusementPool : public eng::ComponentOf<AmusementPool> {
public:
    static constexpr float kLegTime = 0.24f;  // seconds per leg of the lap

    eng::Ref<eng::Object> dolphin;                   // the swimmer (scene)
    std::vector<eng::Ref<eng::Object>> swimPoses;    // the lap's points (scene)
    bool isSwimming = false;                         // a lap is under way

    // "dolphin", "swimPoses"
    void fields(eng::FieldVisitor& v) override;
    // Starts a lap whenever none is under way.
    void update() override;

private:
    eng::Routine Lap();
    eng::Routine Leg(eng::Ref<eng::Object> to);
};

}  // namespace fp
