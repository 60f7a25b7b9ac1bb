#pragma once
// Trash: the can where the player throws away the top item of its carried stack while standing
// still in the zone tagged "Trash". One throw takes 0.4 s: the item rises 2 units above the can
// (0.2 s), then drops into it shrinking to a third (0.2 s), and is deactivated (a pooled item is
// free for reuse). A standing player empties its whole stack, top first, one item after another.
// Each throw is reported as the game event "ThrowItemOnTrash-Box" or "ThrowItemOnTrash-Float".
// Money notes carried on the stack are never thrown: a throw takes the highest item that is not a
// note, and a stack of notes only is left alone.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class ParticleEffect;
}

namespace fp {

class ObjectType;

class Trash : public eng::ComponentOf<Trash> {
public:
    static constexpr float kRiseHeight = 2.0f;  // world units above the can where a throw peaks

    bool isDeleting = false;               // an item is on its way into the can
    float objectMoveTime = 0.2f;           // seconds of each leg of a throw: twice GameManager::objectMoveTime
    eng::Vec3 originalObjectScale{1};      // scale of the item being thrown, restored after it vanished
    eng::Ref<eng::ParticleEffect> trashEffect;  // played as the item vanishes (scene)

    // "trashEffect"
    void fields(eng::FieldVisitor& v) override;
    void start() override;  // objectMoveTime = 2 × GameManager::objectMoveTime

    // Throws the highest item of `playerItems` (the bearer's carried list) that is not a money note
    // into the can; nothing while a throw runs or when no such item is carried.
    void DeleteObject(std::vector<eng::Ref<ObjectType>>& playerItems);

private:
    eng::Routine Throw(eng::Ref<ObjectType> item);
};

}  // namespace fp
