/*
 * Carries the player along a chain of scene points while its normal controls are off. Slide
 * accepts a request and starts the Ride routine, which pairs timed tweens with waits of the same
 * length, so each leg ends before the next begins. isSlide blocks a second ride, while rider_,
 * holderScale_, holderHidden_ and effect_ record what the ride has changed. onDisable reads them
 * to undo an interrupted ride through GiveControlsBack; a ride that runs to its end restores
 * things itself. CheckRideEndsOutsideZone is a separate scene test that throws on unusable paths.
 */
#include "attractions/pool/PlayerPool.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/CharacterMover.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/JoystickMovement.h"
#include "engine/Object.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "frame/CustomEventManager.h"
#include "frame/ObjectPool.h"
#include "frame/PositionText.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"

namespace fp {

namespace {

// The distance is compared with a small tolerance, not with zero, because computing the closest
// point can leave a rounding error even for a point inside the collider.
constexpr float kInsideTolerance = 1e-4f;  // units: a closest point this near is the point itself

// Climbs from the object to its root and puts each name in front, so an object Pool under Park
// gives "/Park/Pool".
std::string pathOf(const eng::Object& o) {
    std::string path;
    for (const eng::Object* p = &o; p; p = p->parent()) path = "/" + p->name + path;
    return path;
}

}  // namespace

void PlayerPool::fields(eng::FieldVisitor& v) {
    v.field("slidePos", slidePos);
    v.field("wallCollider", wallCollider);
}

// All points are checked before anything changes, because Ride reads slidePos[1] without a test
// and computes n - 2 on an unsigned size. A refused request leaves isSlide false, so a later one
// can still start.
void PlayerPool::Slide(PlayerManager& player, eng::Object* empty, eng::Animator* anim) {
    if (isSlide) return;
    if (slidePos.size() < static_cast<std::size_t>(kMinPoints)) return;
    for (const auto& p : slidePos)
        if (!p) return;
    // Set before the routine's first wait, so a second request in the same step is ignored.
    isSlide = true;
    // onDisable cannot reach the routine's own parameters, so the rider is also kept here.
    rider_ = &player;
    startRoutine(Ride(&player, empty, anim));
}

// Does nothing between rides, so controls switched off by something else are left alone. The
// player's tweens are cancelled before the controls return, otherwise a running move would pull
// against the player's own steering.
void PlayerPool::onDisable() {
    if (!isSlide) return;
    isSlide = false;
    // The ride's moves and turns stop where they are.
    if (PlayerManager* p = rider_.get()) engine().tweens().cancel(&p->object());
    GiveControlsBack(rider_.get());
    rider_ = nullptr;
    holderHidden_ = false;
}

// Every reference is tested because the rider, its inventory or the wall may be gone by now. The
// wall and the joystick are restored even without a rider.
void PlayerPool::GiveControlsBack(PlayerManager* player) {
    if (eng::Collider* wall = wallCollider.get()) wall->setEnabled(true);
    if (player) {
        if (eng::CharacterMover* mover = player->object().get<eng::CharacterMover>()) mover->setMoveDirection(eng::Vec3(0));
        if (eng::JoystickMovement* m = player->playerController.get()) m->stopSteering = false;
        PlayerInventory* inv = player->inventory.get();
        // The scale is put back only if the ride has begun shrinking the holder; before that,
        // holderScale_ does not yet hold this ride's value. The shrink is a tween on the holder
        // itself, so it needs its own cancel, or it would go on overwriting the restored scale.
        if (eng::Object* holder = inv ? inv->item.get() : nullptr; holder && holderHidden_) {
            engine().tweens().cancel(holder);
            holder->setLocalScale(holderScale_);
        }
    }
    if (eng::Object* fx = effect_.get()) fx->setActive(false);
    engine().input().setEnabled(true);
    engine().input().release();
}

// The height difference is dropped so that the turn stays level. A target straight above or below
// leaves no direction, and normalizing a zero vector would give an invalid rotation, hence the
// early return. With speed 100, a frame of 0.02 s gives a factor of 2, cut to 1, which is the full
// turn.
void PlayerPool::LookTarget(eng::Vec3 lookTarget, eng::Object& who, float speed) {
    eng::Vec3 d = lookTarget - who.position();
    d.y = 0;
    if (glm::length(d) < 1e-6f) return;
    const float t = std::min(1.0f, time().deltaTime * speed);
    who.setRotation(glm::slerp(object().rotation(), eng::lookRotation(glm::normalize(d)), t));
}

eng::Routine PlayerPool::Ride(eng::Ref<PlayerManager> player, eng::Ref<eng::Object> empty,
                              eng::Ref<eng::Animator> anim) {
    eng::TweenManager& tw = engine().tweens();
    eng::Input& joystick = engine().input();
    PlayerManager* pm = player.get();
    if (!pm) {
        isSlide = false;
        co_return;
    }
    eng::Object& who = pm->object();
    // `who` is a plain reference and cannot tell whether the player still exists. This Ref can, so
    // it is tested after a wait before `who` is used again.
    const eng::Ref<eng::Object> self = &who;
    const std::size_t n = slidePos.size();
    // The player's yaw turned to the visual body's, after the body faced `target`.
    auto faceToward = [&](eng::Vec3 target, float seconds) {
        eng::Object* body = empty.get();
        if (!body) return;
        LookTarget(target, *body, kInstantTurn);
        // Only the yaw is taken from the body; the player's own x and z angles are kept, so the
        // turn never tilts it.
        const eng::Vec3 e = who.euler();
        tw.rotate(&who, eng::Vec3(e.x, body->euler().y, e.z), seconds);
    };
    // Starts the move and returns its duration for the caller to wait on: 5 units at 10 units per
    // second give 0.5 s. A point that has vanished since the start gives the player's own
    // position, so a zero-length move.
    auto moveTo = [&](std::size_t k) {
        const eng::Vec3 to = slidePos[k] ? slidePos[k]->position() : who.position();
        const float t = glm::length(to - who.position()) / kRideSpeed;
        tw.move(&who, to, t);
        return t;
    };

    // 1.
    if (CustomEventManager* events = CustomEventManager::SharedInstance) events->SendCustomEvent("PlayerSlide", false);
    if (eng::Collider* wall = wallCollider.get()) wall->setEnabled(false);
    joystick.release();
    joystick.setEnabled(false);
    if (eng::JoystickMovement* m = pm->playerController.get()) m->stopSteering = true;
    faceToward(slidePos[1]->position(), kBoardTime);
    co_await eng::seconds(kBoardTime);

    // 2.
    if (!self) co_return;
    if (eng::Animator* a = anim.get()) a->setTrigger("isJump");
    PlayerInventory* inv = player ? player->inventory.get() : nullptr;
    // Kept as a Ref because it is used again in the last step, many waits later, when the holder
    // may no longer exist.
    const eng::Ref<eng::Object> holder = inv ? inv->item : eng::Ref<eng::Object>();
    holderScale_ = holder ? holder->localScale() : eng::Vec3(1);
    if (holder) {
        tw.scale(holder, 0.0f, kBoardTime);
        holderHidden_ = true;
    }
    effect_ = nullptr;
    if (ObjectPool* pool = ObjectPool::SharedInstance) effect_ = pool->GetPooledObject(ObjectPool::kRideEffect);
    if (eng::Object* fx = effect_.get()) {
        fx->setParent(&who);
        fx->setLocalPosition(eng::Vec3(0));
        fx->setActive(true);
    }

    // 3.
    for (std::size_t k = 0; k + 2 < n; ++k) {
        if (!self) co_return;
        const eng::Vec3 to = slidePos[k] ? slidePos[k]->position() : who.position();
        const float d = glm::length(to - who.position());
        // The turn must start before moveTo, as d is the distance still to go. For 5 units the
        // turn takes 0.25 s and the move 0.5 s, so the player faces the following point halfway
        // through the leg.
        if (slidePos[k + 1]) faceToward(slidePos[k + 1]->position(), d / kTurnSpeed);
        co_await eng::seconds(moveTo(k));
    }
    // 4.
    if (!self) co_return;
    co_await eng::seconds(moveTo(n - 2));
    // 5.
    if (!self) co_return;
    if (eng::Animator* a = anim.get()) a->setTrigger("isIdle");
    co_await eng::seconds(moveTo(n - 1));

    // 6.
    if (eng::Object* fx = effect_.get()) fx->setActive(false);
    if (holder) tw.scale(holder, holderScale_, kBoardTime);
    // Clearing these marks tells onDisable that nothing is left to undo.
    holderHidden_ = false;
    isSlide = false;
    rider_ = nullptr;
    if (eng::Collider* wall = wallCollider.get()) wall->setEnabled(true);
    if (PlayerManager* p = player.get()) {
        if (eng::CharacterMover* mover = p->object().get<eng::CharacterMover>()) mover->setMoveDirection(eng::Vec3(0));
        if (eng::JoystickMovement* m = p->playerController.get()) m->stopSteering = false;
    }
    joystick.setEnabled(true);
    joystick.release();
}

void PlayerPool::CheckRideEndsOutsideZone(const std::vector<eng::Object*>& roots, const std::string& sceneFile) {
    for (const eng::Object* r : roots) {
        if (!r) continue;
        for (const PlayerPool* pool : r->getAllInChildren<PlayerPool>(true)) {
            const eng::Object& o = pool->object();
            const std::size_t n = pool->slidePos.size();
            if (n < static_cast<std::size_t>(kMinPoints))
                throw eng::SceneError(sceneFile + ": the player pool " + pathOf(o) + " has " + std::to_string(n) +
                                      " path points in slidePos; a ride needs at least " +
                                      std::to_string(kMinPoints));
            // This loop has to come before the zone test, which dereferences the last point.
            for (std::size_t k = 0; k < n; ++k)
                if (!pool->slidePos[k])
                    throw eng::SceneError(sceneFile + ": the player pool " + pathOf(o) + ": slidePos/" +
                                          std::to_string(k) + " names no object");
            const eng::Object& last = *pool->slidePos.back().get();
            const eng::Vec3 end = last.position();
            // Only direct children of the pool tagged "PlayerPool" are looked at, and solid
            // colliders on them are skipped. The closest point of a collider to a point inside it
            // is that point itself, so a distance of 0 means inside, while an end 0.5 units away
            // passes.
            for (const eng::Object* zone : o.children()) {
                if (!zone || zone->tag != "PlayerPool") continue;
                for (const eng::Collider* c : zone->getAll<eng::Collider>()) {
                    if (!c->isTrigger) continue;
                    if (glm::length(c->closestPoint(end) - end) > kInsideTolerance) continue;
                    throw eng::SceneError(sceneFile + ": the player pool " + pathOf(o) + " ends its ride at " +
                                          pathOf(last) + " " + positionText(last) + ", inside its zone " +
                                          pathOf(*zone) +
                                          ": the player would stand still in the zone and ride again for ever;"
                                          " move the last point out of the zone");
                }
            }
        }
    }
}

}  // namespace fp
