#include "production/Trash.h"

#include <algorithm>
#include <iterator>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/ParticleEffect.h"
#include "engine/Tween.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"
#include "frame/ObjectType.h"

namespace fp {

void Trash::fields(eng::FieldVisitor& v) { v.field("trashEffect", trashEffect); }

void Trash::start() { objectMoveTime = 2 * GameManager::objectMoveTime; }

void Trash::DeleteObject(std::vector<eng::Ref<ObjectType>>& playerItems) {
    if (isDeleting) return;
    isDeleting = true;
    // Items of a destroyed object are no longer carried; they are dropped rather than thrown.
    while (!playerItems.empty() && !playerItems.back()) playerItems.pop_back();
    if (playerItems.empty()) {
        isDeleting = false;
        return;
    }
    // Money notes on the stack are the player's money: the throw takes the highest item that is
    // not a note, and notes above it stay where they are.
    auto top = std::find_if(playerItems.rbegin(), playerItems.rend(),
                            [](const eng::Ref<ObjectType>& t) { return t && t->type != Types::Money; });
    if (top == playerItems.rend()) {
        isDeleting = false;
        return;
    }
    eng::Ref<ObjectType> item = *top;
    playerItems.erase(std::next(top).base());
    startRoutine(Throw(item));
}

eng::Routine Trash::Throw(eng::Ref<ObjectType> item) {
    if (CustomEventManager* events = CustomEventManager::SharedInstance)
        events->SendCustomEvent(item->type == Types::BOX ? "ThrowItemOnTrash-Box" : "ThrowItemOnTrash-Float", false);

    eng::TweenManager& tweens = engine().tweens();
    eng::Object* o = &item->object();
    const eng::Vec3 can = object().position();
    o->setParent(nullptr);
    tweens.cancel(o);
    tweens.move(o, can + eng::kUp * kRiseHeight, objectMoveTime);
    co_await eng::seconds(objectMoveTime);

    if (item) {
        o = &item->object();
        originalObjectScale = o->localScale();
        tweens.move(o, can, objectMoveTime);
        tweens.scale(o, originalObjectScale / 3.0f, objectMoveTime);
    }
    co_await eng::seconds(objectMoveTime);

    if (eng::ParticleEffect* fx = trashEffect.get()) fx->play();
    if (item) {
        o = &item->object();
        tweens.cancel(o);  // a last tween step must not shrink it again after the restore
        o->setLocalScale(originalObjectScale);
        o->setActive(false);
    }
    isDeleting = false;
}

}  // namespace fp
