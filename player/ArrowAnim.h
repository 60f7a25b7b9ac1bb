#pragma once
// ArrowAnim: a bobbing arrow. At start its local height swings, without end, between where it is
// and its world height minus 1.5, 1 s each way.
#include "engine/Component.h"

namespace fp {

class ArrowAnim : public eng::ComponentOf<ArrowAnim> {
public:
    static constexpr float kDrop = 1.5f;     // world units below its world height
    static constexpr float kLegTime = 1.0f;  // seconds each way

    void start() override;
};

}  // namespace fp
