/*
 * Decides which of a worker's models is visible and puts walking workers on skates. chooseSkin can
 * hide the skates of unmatched records and rideOnSkates shows the pair it is given, so the choice
 * has to come first, as in wearWalkerSkin.
 */
#include "workers/Skin.h"

#include "engine/Animator.h"
#include "engine/Object.h"
#include "frame/GameManager.h"

namespace fp {

void Skin::fields(eng::FieldVisitor& v) {
    v.field("skinInfo", skinInfo);
    v.field("skinAnimator", skinAnimator);
    v.field("mySkate1", mySkate1);
    v.field("mySkate2", mySkate2);
}

namespace {
void show(const eng::Ref<eng::Object>& o, bool on) {
    if (eng::Object* p = o.get()) p->setActive(on);
}
void showModel(const Skin& s, bool on) {
    if (eng::Animator* a = s.skinAnimator.get()) a->object().setActive(on);
}
}  // namespace

int chooseSkin(std::vector<Skin>& serverSkins, const std::vector<SkinData>& owned, int special, bool withSkates) {
    if (owned.empty()) return -1;
    int chosen = 0;
    // Each pass redoes the visibility of all records, so the last pass wins: with records of kinds
    // 0 and 1 and `owned` holding 0 then 1, the first pass shows record 0, the second hides it,
    // shows record 1 and leaves `chosen` at 1.
    for (const SkinData& kind : owned) {
        for (std::size_t i = 0; i < serverSkins.size(); ++i) {
            Skin& s = serverSkins[i];
            if (s.skinInfo == kind.skinType) {
                showModel(s, true);
                chosen = static_cast<int>(i);
            } else {
                showModel(s, false);
                if (withSkates) {
                    show(s.mySkate1, false);
                    show(s.mySkate2, false);
                }
            }
        }
        if (kind.skinType == special) break;
    }
    return chosen;
}

void rideOnSkates(eng::Object& worker, eng::Animator* anim, eng::Object* skate1, eng::Object* skate2) {
    if (skate1) skate1->setActive(true);
    if (skate2) skate2->setActive(true);
    if (anim) anim->setBool("HasRollerBlade", true);
    // The position is absolute, so repeated calls don't lift the body further.
    if (eng::Object* body = worker.child(1)) body->setLocalPosition(eng::Vec3(0, kSkateLift, 0));
}

bool workersRideOnSkates() {
    const float bonus = GameManager::gm ? GameManager::gm->serverSpeedBonus : GameManager::kServerSpeedBonus;
    return bonus > 1;
}

}  // namespace fp
