#pragma once
// PumperServer: a hired worker that fills its stack with boxes at the box area and unloads them
// into the pumps' input stacks. Its analytics events call it "Unloader"; its keys "Pumper".
//
// Sections: state · parts · lifecycle · choosing a pump · routines.
//
// It walks with its NavAgent, carries on its own PlayerInventory and reads speed and capacity from
// ServerStats. The hire zone (BuyPumperServer) makes pumpers in WAIT and lists them in
// GameManager::pumperServer; the candidate pumps are the game manager's producers, in list order.
//
// Every frame, unless NOTHING: an empty stack means COLLECTDEFRING (walk to the box area; within
// stoppingDistance + 0.1 the collect routine waits 1 s, then asks for a box every 0.5 s and a frame
// until full, then picks a random pump with room); PRODUCER walks to the chosen pump's inputPos
// and, within the same reach, unloads (NOTHING meanwhile: 1 s, then one offer per carried box
// every objectMoveTime); leftovers go to another pump, an empty stack back to the box area. With no
// pump that has room, a full pumper goes back and forth between looking and the box area, and
// leaves as soon as one has room.
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "frame/Types.h"

namespace eng {
class Animator;
class NavAgent;
class Object;
}  // namespace eng

namespace fp {

class BoxzoneManager;
class PlayerInventory;
class Producer;
class PumperSkinManager;
class ServerStats;

class PumperServer : public eng::ComponentOf<PumperServer> {
public:
    enum class State : int { NOTHING = 0, WAIT = 1, COLLECTDEFRING = 2, PRODUCER = 3 };

    static constexpr float kFirstBoxWait = 1.0f;   // seconds at the box area before the first request
    static constexpr float kBoxAskEvery = 0.5f;    // seconds between two requests (plus a frame)
    static constexpr float kUnloadWait = 1.0f;     // seconds at a pump before the first offer
    static constexpr float kReach = 0.1f;          // world units beyond the stopping distance that count as arrived
    static constexpr float kRunningBeyond = 0.2f;

    // ---- state ----
    State state = State::NOTHING;          // NOTHING also while unloading
    eng::Ref<Producer> producer;           // the pump being fed
    eng::Ref<eng::Object> target;          // its inputPos, or none
    Types::Type requiredType = Types::DEFLATED_pink;  // float kind whose pumps get the leftovers first (template)
    std::vector<eng::Ref<Producer>> prods; // scratch list of the random choice
    float objectMoveTime = 0.1f;           // seconds, GameManager::objectMoveTime, taken at start

    // ---- parts (found at start when unset) ----
    eng::Ref<eng::NavAgent> agent;
    eng::Ref<eng::Animator> anim;
    eng::Ref<PlayerInventory> inventory;
    eng::Ref<ServerStats> stats;
    eng::Ref<PumperSkinManager> skinManager;
    eng::Ref<BoxzoneManager> boxManager;
    eng::Ref<eng::Object> leftSkate;
    eng::Ref<eng::Object> rightSkate;

    // "state", "requiredType", "agent", "anim", "inventory", "stats", "skinManager", "boxManager",
    // "leftSkate", "rightSkate"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    // Parts; objectMoveTime; the box area; the skin; on skates (the worker speed factor is above 1).
    void start() override;
    void update() override;

    // Shows both skates, sets "HasRollerBlade" and raises the body (second child) to (0, 0.272, 0).
    void GiveSkateToBots();

    // ---- choosing a pump ----
    // For what is still carried: the first pump of requiredType with room in its input (PRODUCER),
    // else COLLECTDEFRING and a random pump with room. Clears target first; nothing more when empty.
    void CheckItem();
    // A uniformly drawn pump among those with room in the input (PRODUCER), else COLLECTDEFRING.
    void FindProducer();

private:
    eng::Routine CollectItemWait();
    eng::Routine ProducerDelay();
    static bool HasRoom(const Producer& p);

    eng::RoutineHandle collecting_;
};

}  // namespace fp
