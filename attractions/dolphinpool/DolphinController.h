#pragma once
// DolphinController: one dolphin of the dolphin pool. Its own animator plays the swim loop
// "DolphinSwimAround" (a looping clip from the scene) from `value` of the way through; the clip's
// events call the dolphin as it passes marked points of the loop:
//   "AddConsumer"     at the boarding spot: the pool may put the waiting customer on it
//   "RemoveConsumer"  at the exit point: a rider jumps off (nothing without one)
//   "JumpAnim"        where it leaps: trigger "Jumping" on the body's animator
// The rider sits on swimPos and moves with the dolphin.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class Animator;
}

namespace fp {

class DolphinPoolConsumer;
class DolphinPoolController;

class DolphinController : public eng::ComponentOf<DolphinController> {
public:
    static inline const char* const kSwimState = "DolphinSwimAround";

    eng::Ref<eng::Animator> anim;                 // on the same object: the swim loop
    eng::Ref<eng::Animator> bodyAnim;             // the body's (scene)
    float value = 0;                              // 0…1: where in the loop it starts (scene)
    eng::Ref<eng::Object> swimPos;                // the seat (scene)
    eng::Ref<DolphinPoolConsumer> customer;       // the rider, or none
    eng::Ref<DolphinPoolController> controller;   // its pool (scene)

    // "bodyAnim", "value", "swimPos", "controller"
    void fields(eng::FieldVisitor& v) override;
    void start() override;  // plays the swim loop from `value`
    // The clip's events.
    bool receiveMessage(const std::string& method, const std::string& arg) override;

    void AddConsumer();
    void RemoveConsumer();
    void JumpAnim();
};

}  // namespace fp
