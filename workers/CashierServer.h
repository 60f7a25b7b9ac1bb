#pragma once
// CashierServer: the level's one cashier, placed in the scene. Once hired (BuyCashier gives it the
// register and the spot of the register's playerArea) it walks there and serves the register, so
// customers pay without the player.
//
// Every frame: NOTHING with a target sets the destination and becomes GOINGZONE (a destination the
// agent cannot take yet, off the navigation mesh, is asked again each frame); GOINGZONE, less
// than 0.01 world units from the destination, becomes WORKING, faces the register's queueLoc and
// sets CashRegister::hasCashier; "isRunning" is set while farther than stoppingDistance + 0.2. Its
// agent must be able to stop within 0.01 (stopping distance 0), or the register never counts it.
// WORKING lasts for the rest of the level; a reload restores the target and the walk starts again.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class Animator;
class NavAgent;
}  // namespace eng

namespace fp {

class CashRegister;
class CashierSkinManager;

class CashierServer : public eng::ComponentOf<CashierServer> {
public:
    enum class State : int { NOTHING = 0, GOINGZONE = 1, WORKING = 2 };

    static constexpr float kArrived = 0.01f;       // world units from the spot that count as there
    static constexpr float kRunningBeyond = 0.2f;

    State cashierState = State::NOTHING;
    eng::Ref<CashRegister> cashRegister;   // given by the hire zone
    eng::Vec3 targetPos{0};                // where to stand
    bool hasTarget = false;
    eng::Ref<eng::NavAgent> agent;         // found at start when unset
    eng::Ref<eng::Animator> anim;          // the shown skin's animator
    eng::Ref<CashierSkinManager> skinManager;

    // "cashierState", "cashRegister", "targetPos", "hasTarget", "agent", "anim", "skinManager"
    void fields(eng::FieldVisitor& v) override;

    void start() override;   // parts; the skin
    void update() override;

    // Remember `position` as the spot to stand on.
    void SetTarget(eng::Vec3 position);

private:
    void findParts();
};

}  // namespace fp
