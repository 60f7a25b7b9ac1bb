#pragma once
// CarrierServer: a hired worker that takes finished floats from the pumps' output stacks and
// brings them to the slides whose waiting group asks for them.
//
// Sections: state · parts · lifecycle · choosing work · routines.
//
// It walks with its NavAgent, carries on its own PlayerInventory (isPlayer false) and reads its
// speed and capacity from ServerStats. The hire zone (BuyCarrierServer) makes carriers in WAIT and
// lists them in GameManager::carrierServer; the candidates for work are the game manager's
// slideControllers and producers, in list order.
//
// Every frame, unless NOTHING: re-sort the stack when its count changed; WAIT looks for work
// (FindTasks2) and walks to startPos; COLLECT walks to the chosen pump's output zone and, within
// stoppingDistance + 0.1 of it, collects (one float per frame, paced by the pump, until the stack is
// full or holds the wanted count; a pump running dry sends what was collected on to the slide);
// SLIDE walks to the slide's delivery zone and, within the same reach, hands over one float every
// objectMoveTime (0.1 s) while the slide wants a carried kind. "isRunning" is set while farther
// than stoppingDistance + 0.2 from the destination.
//
// Idle point: the box area's position − 10 world units along world x, + 2 up. Later startPos is the
// output zone of the pump last chosen: a full carrier nobody wants waits there holding its floats.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "frame/Types.h"

namespace eng {
class Animator;
class NavAgent;
}  // namespace eng

namespace fp {

class BoxzoneManager;
class CarrierSkinManager;
class PlayerInventory;
class Producer;
class ServerStats;
class SlideController;

class CarrierServer : public eng::ComponentOf<CarrierServer> {
public:
    enum class State : int { NOTHING = 0, WAIT = 1, COLLECT = 2, SLIDE = 3 };

    static constexpr float kIdleOffset = 10.0f;   // world units along −x from the box area
    static constexpr float kIdleLift = 2.0f;      // world units up
    static constexpr float kReach = 0.1f;         // world units beyond the stopping distance that count as arrived
    static constexpr float kRunningBeyond = 0.2f; // world units beyond the stopping distance that count as running
    static constexpr int kNoSlide = 1000;         // "best" before any slide was weighed

    // ---- state ----
    State state = State::NOTHING;           // NOTHING: the worker does nothing at all
    eng::Ref<Producer> producer;            // the pump to collect from
    eng::Ref<SlideController> slide;        // the slide to deliver to, or none
    int requiredObjCount = 0;               // floats the chosen wish still wants; 0 when none chosen
    eng::Vec3 startPos{0};                  // where it walks in WAIT
    int oldCount = 0;                       // carried items seen in the previous frame
    float objectMoveTime = 0.1f;            // seconds, GameManager::objectMoveTime, taken at start

    // ---- parts (found at start when unset) ----
    eng::Ref<eng::NavAgent> agent;
    eng::Ref<eng::Animator> anim;           // the animator of the shown skin
    eng::Ref<PlayerInventory> inventory;
    eng::Ref<ServerStats> stats;
    eng::Ref<CarrierSkinManager> skinManager;
    eng::Ref<BoxzoneManager> boxManager;    // the level's box area
    eng::Ref<eng::Object> leftSkate;        // skates of the shown skin
    eng::Ref<eng::Object> rightSkate;

    // "state", "requiredObjCount", "startPos", "agent", "anim", "inventory", "stats", "skinManager",
    // "boxManager", "leftSkate", "rightSkate"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    // Parts; oldCount 0; the skin; objectMoveTime; the box area and the idle point.
    void start() override;
    void update() override;

    // ---- choosing work ----
    // Chooses a slide (and, to collect for it, a pump) and the state that follows; see the source.
    void FindTasks2();
    // The first pump in the game manager's list holding a float of `kind` becomes `producer`, and
    // startPos its output zone; false when no pump holds one.
    bool CompareList(Types::Type kind);
    // A slide is chosen and a carried item has the kind of one of its wishes still above 0.
    bool CompareItems() const;

private:
    eng::Routine CollectItemWait();
    eng::Routine SlideDelay();

    eng::RoutineHandle collecting_;
    eng::RoutineHandle delivering_;
};

}  // namespace fp
