#pragma once
// Autopilot: the QA bot of `--autopilot`. It plays through the joystick a player uses (engine Input),
// never by calling game operations or moving objects and money itself: it only reads the scene (zones,
// stacks, wish lists, the register's pile) to choose where to walk, walks there and stands still
// while the zone does the exchange, exactly as a person on a phone would. So what the bot reaches, a
// player can reach too.
//
// It is ticked once per frame in the engine's input phase, after the input timeline, by both front
// ends (in the window the player's own hand goes after it and wins while it steers). It holds the
// joystick only in a scene with a player (tag "Player" with PlayerInventory and PlayerManager), and
// leaves it alone while the joystick is disabled (cut scenes, rides).
//
// The loop of the road of a float, as goals chosen by priority each time the current one ends:
//   1 Deliver     carried floats that a group standing at a slide wants    → that slide's "InputFloatRing"
//   2 Collect     a customer waits at the register head to pay             → "CashRegister"
//   3 PickMoney   a money note lying on the ground (a start pile, a VIP pile) → walk into its trigger
//   4 FeedPump    carried boxes and a pump input with room                 → the pump's "InputArea"
//   5 Throw       a carried kind nobody has wanted for kStuckSeconds       → "Trash", standing still
//                 until none is left (the can takes the top item first, so what lies above goes too)
//   6 TakeFloats  room, floats on a pump's output, and more of its kind wanted (groups at slides and
//                 in the queues) than carried and spare on the slides     → the pump's "OutputArea"
//   7 FetchBoxes  room, and fewer boxes carried than the pump inputs can take → "BoxArea"
//   8 Collect     money on the register's pile                             → "CashRegister"
//   9 Wait        nothing to do: stand at the register (customers pay, money comes) for kWaitSeconds
// Goals 1 and 2 interrupt a running goal of lower priority (checked every 0.5 s); the others wait
// for it to end. A goal ends when its exchange is done (stack full, input served, nothing more
// wanted, pile empty), when nothing it watches changes for its stall time while the player stands in
// the zone, when the zone goes away, or when walking gets no closer for kWalkGiveUpSeconds (the zone
// is then skipped for kBlockedSeconds). The next goal is chosen and steered in the same frame, so the player never
// stands still by accident in a zone that acts on a standing player (trash, extra floats at a slide).
//
// Walking: the joystick is held at full length toward the zone trigger's centre, re-aimed every frame;
// when the navigation mesh shows the straight line blocked, along the corners of a mesh path instead
// (re-planned every kRepathSeconds). Arrival is WalkToTarget::standsInside, the rule of `walkto`.
//
// Deterministic: no randomness; scene order breaks ties; clocks are game time.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Collider.h"
#include "engine/Math.h"
#include "engine/NavMesh.h"
#include "engine/Ref.h"
#include "frame/Types.h"

namespace eng {
class Engine;
class Object;
}  // namespace eng

namespace fp {
class PlayerInventory;
class PlayerManager;
class Producer;
class SlideController;
class CashRegister;
class MoneyMover;
}  // namespace fp

namespace app {

class Autopilot {
public:
    enum class Goal { None, Deliver, Collect, PickMoney, FeedPump, Throw, TakeFloats, FetchBoxes, Wait };
    static constexpr int kGoalCount = 9;

    static constexpr float kStallSeconds = 3.0f;        // standing in a zone with nothing changing: move on
    static constexpr float kFloatStallSeconds = 6.0f;   // the same at a pump output while a float is in the making
    static constexpr float kWalkGiveUpSeconds = 4.0f;   // walking without getting 0.1 units closer: give up
    static constexpr float kBlockedSeconds = 10.0f;     // a zone given up is skipped this long
    static constexpr float kStuckSeconds = 30.0f;       // carried kind nobody wanted this long goes to the trash
    static constexpr float kWaitSeconds = 1.0f;         // one idle stand at the register
    static constexpr float kRepathSeconds = 0.5f;       // re-planning period of a mesh path
    static constexpr float kRescanSeconds = 30.0f;      // how often the scene is checked for new objects (pool copies)
    static constexpr float kRegisterReach = 2.5f;       // units from the queue point where a customer counts as waiting to pay

    // One decision per frame: may set the joystick (never anything else).
    void tick(eng::Engine& engine);

    Goal goal() const { return goal_.kind; }
    static const char* goalName(Goal g);
    // Goals started since the bot began, by kind (index: Goal); tests read them.
    const std::array<int, kGoalCount>& goalsStarted() const { return started_; }

private:
    struct PumpZones {
        eng::Ref<fp::Producer> pump;
        eng::Ref<eng::Collider> input, output;  // "InputArea", "OutputArea" triggers
    };
    struct SlideZone {
        eng::Ref<fp::SlideController> slide;
        eng::Ref<eng::Collider> delivery;  // "InputFloatRing" trigger
    };
    struct RegisterZone {
        eng::Ref<fp::CashRegister> reg;
        eng::Ref<eng::Collider> zone;  // "CashRegister" trigger
    };
    struct Blocked {
        eng::Ref<eng::Collider> zone;
        double until = 0;
    };
    // A goal as chosen: what to do, how urgent, where, and with which zone owner.
    struct Plan {
        Plan() = default;
        Plan(Goal k, int p, eng::Collider* z) : kind(k), priority(p), zone(z) {}
        Goal kind = Goal::None;
        int priority = 99;                  // lower wins (the numbers of the list above)
        eng::Ref<eng::Collider> zone;       // where to stand; none: stand where the player is
        eng::Ref<fp::Producer> pump;
        eng::Ref<fp::SlideController> slide;
        eng::Ref<fp::CashRegister> reg;
        eng::Ref<fp::MoneyMover> note;
        int target = 0;                     // FetchBoxes: boxes to carry; TakeFloats: floats of the pump's kind
    };
    // The running goal.
    struct Current {
        Goal kind = Goal::None;
        int priority = 99;
        eng::Ref<eng::Collider> zone;
        eng::Ref<fp::Producer> pump;
        eng::Ref<fp::SlideController> slide;
        eng::Ref<fp::CashRegister> reg;
        eng::Ref<fp::MoneyMover> note;
        int target = 0;
        double started = 0;
        bool arrived = false;
        double lastChange = 0;              // since arrival: the last change of `signature`
        std::uint64_t signature = 0;
        float bestDistance = 1e9f;          // walking progress
        double lastCloser = 0;
    };
    using Counts = std::array<int, fp::Types::kCount>;

    bool findPlayer(eng::Engine& engine);
    void scan(eng::Engine& engine);
    void choose(eng::Engine& engine, double now);
    Plan plan(double now);
    void begin(const Plan& p, double now);
    bool finished(double now);
    bool exchangeDone() const;
    std::uint64_t watchSignature() const;
    void steer(eng::Engine& engine, double now);
    void release(eng::Engine& engine);
    bool blocked(const eng::Collider* zone, double now) const;

    // What the scene shows now.
    Counts carried() const;
    int room() const;
    Counts wantedAt(const fp::SlideController& s) const;  // by the group standing at it, less floats spare on its stack
    Counts demand() const;                                // at the slides and in the queues
    Counts spareOnSlides() const;                         // floats on slide stacks that no group there wants
    bool customerWaitsToPay(const fp::CashRegister& r) const;
    static bool lyingLoose(const fp::MoneyMover& note);
    float distanceTo(const eng::Collider& zone) const;
    static bool nearZone(const eng::Collider& zone, eng::Vec3 feet);  // feet within the zone's ground bounds

    // ---- the scene, looked up by scan() ----
    eng::Ref<eng::Object> player_;
    eng::Ref<fp::PlayerInventory> inventory_;
    eng::Ref<fp::PlayerManager> manager_;
    std::vector<eng::Ref<eng::Collider>> boxAreas_, trashes_;
    std::vector<PumpZones> pumps_;
    std::vector<SlideZone> slides_;
    std::vector<RegisterZone> registers_;
    std::vector<eng::Ref<fp::MoneyMover>> looseNotes_;  // money notes that burst onto the ground
    int sceneIndex_ = -2;
    std::size_t scannedObjects_ = 0;     // the world's object count at the last scan
    double nextScan_ = 0;

    // ---- the bot's own state ----
    Current goal_;
    std::vector<Blocked> blocked_;
    std::array<double, fp::Types::kCount> lastWantedAt_{};  // game time each kind was last wanted (or not carried)
    std::array<int, kGoalCount> started_{};
    bool holding_ = false;               // the bot holds the joystick
    eng::Vec3 standingAt_{0};            // feet where the player last stood inside the goal's zone
    double nextReconsider_ = 0;
    eng::NavPath path_;
    double nextRepath_ = 0;
    bool followPath_ = false;
};

}  // namespace app
