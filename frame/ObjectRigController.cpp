/*
 * Crumples a float's bones at wake-up and later tweens them out to full shape. Waking records the
 * bones' local positions before moving any of them, and the inflating call of ChangeRigScale uses
 * that record as its targets. Both rely on boneLocations keeping the same order as bones.
 */
#include "frame/ObjectRigController.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Tween.h"

namespace fp {

void ObjectRigController::fields(eng::FieldVisitor& v) {
    v.field("bones", bones);
    v.field("originalColor", originalColor);
    v.field("isDouble", isDouble);
}

void ObjectRigController::wake() {
    mat = object().getInChildren<eng::MeshRenderer>(true);
    eng::Random& rng = engine().random();
    boneLocations.clear();
    // An empty slot still gets an entry, so boneLocations[i] keeps belonging to bones[i].
    for (auto& b : bones) boneLocations.push_back(b ? b->localPosition() : eng::Vec3(0));
    const eng::Vec3 centre = object().position();
    for (auto& b : bones) {
        if (!b) continue;
        const float step = rng.range(0.1f, 0.35f);
        const eng::Vec3 p = b->position();
        const eng::Vec3 d = centre - p;
        const float dist = glm::length(d);
        // A bone nearer than its step stops at the centre, which avoids overshooting and a
        // division by zero: at distance 0.2 with step 0.3 it lands on the centre, at distance 1 it
        // ends 0.7 away.
        b->setPosition(dist <= step || dist == 0.0f ? centre : p + d / dist * step);
    }
    // With 0.5 the vertical scales land between 0.1 and 0.5, and the zero delay gives every tween
    // a duration of 0.
    ChangeRigScale(0.5f, 0.0f, true);
}

void ObjectRigController::ChangeRigScale(float to, float delay, bool isRandomise) {
    eng::Random& rng = engine().random();
    eng::TweenManager& tweens = engine().tweens();
    if (isRandomise) {
        for (auto& b : bones) {
            if (!b) continue;
            const float target = rng.range(to - 0.4f, to);
            const float seconds = rng.range(0.0f, delay);
            tweens.scaleY(b, target, seconds);
        }
        return;
    }
    if (bones.empty()) return;
    // The whole-float tweens are the same for every bone, so they are made once.
    tweens.scale(&object(), eng::Vec3(isDouble ? kInflatedScaleDouble : kInflatedScale), delay);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        eng::Ref<eng::Object>& b = bones[i];
        if (!b) continue;
        tweens.scaleY(b, to, rng.range(0.0f, delay));
        // A bone without a recorded entry stays where it is.
        const eng::Vec3 home = i < boneLocations.size() ? boneLocations[i] : b->localPosition();
        tweens.localMove(b, home, rng.range(0.0f, delay));
    }
    if (eng::MeshRenderer* m = mat.get()) {
        eng::Ref<eng::MeshRenderer> r = m;
        // The setter runs while the tween plays, so it tests its Ref each time in case the
        // renderer is gone.
        tweens.color(&object(), m->color, originalColor, kColorSeconds, [r](eng::Color c) {
            if (r) r->color = c;
        });
        tweens.value(&object(), 0.0f, kShine, kColorSeconds, [r](float v) {
            if (r) r->setColor("_SpecColor", eng::Color{v / 255.0f, v / 255.0f, v / 255.0f, 1.0f});
        });
    }
}

}  // namespace fp
