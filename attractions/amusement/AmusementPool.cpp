#include "attractions/amusement/AmusementPool.h"

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace fp {

void AmusementPool::fields(eng::FieldVisitor& v) {
    v.field("dolphin", dolphin);
    v.field("swimPoses", swimPoses);
}

void AmusementPool::update() {
    if (isSwimming || !dolphin || swimPoses.empty()) return;
    isSwimming = true;
    startRoutine(Lap());
}

eng::Routine AmusementPool::Lap() {
    // A leg ends when its move has arrived (a move starts on the update after it is made), so the
    // dolphin touches every point of its path.
    for (std::size_t i = 1; i <= swimPoses.size(); ++i) {
        // 1. swimPoses[1] … the last point; 2. back to swimPoses[0].
        co_await Leg(swimPoses[i % swimPoses.size()]);
    }
    isSwimming = false;
}

eng::Routine AmusementPool::Leg(eng::Ref<eng::Object> to) {
    eng::Object* d = dolphin.get();
    eng::Object* point = to.get();
    if (!d || !point) {
        co_await eng::seconds(kLegTime);
        co_return;
    }
    const eng::TweenHandle move = engine().tweens().move(d, point->position(), kLegTime);
    co_await eng::until([move] { return !move.running(); });
}

}  // namespace fp
