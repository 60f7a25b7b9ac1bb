// A busy park: customers looping queue -> slide -> register -> exit, most of them walking at any
// moment, at 50, 200 and 500 customers.
//
// The park is generated on a real engine (navigation, physics, the per-frame calls): a ground of
// lanes side by side, one lane per kCustomersPerLane customers. A lane is what a slide manager and a
// register make of a level: the entrance at its south end; a waiting point with the queue running
// back from it toward the entrance; kSlidesPerLane slides (obstacles walkers go round) whose tops
// face the queue; a register counter with its trigger zone, its queue running back from the counter;
// and the exit at the north end. Each customer is an object with the game's customer body: a NavAgent
// and a capsule trigger, set as the customer prefab sets them. A bench component walks it through the
// stations by the game's rules:
//   1 queue     joins the lane's queue at its spot, ConsumerGroup::kQueueStep units apart, the first
//               1 unit from the waiting point; when the head leaves every queued customer walks to
//               its new spot (SlideManager::SortConsumers);
//   2 slide     the head, once in line, claims the first empty slide and walks to its top with the
//               ride priority (Consumer::kRidePriority); there the agent is switched off and the
//               customer rides down at Consumer::kSlideSpeed, and the slide is free again;
//   3 register  walks to its place in the register's queue, lining up behind the counter with the
//               head first in priority (Consumer::kQueuePriority + place); the head pays (kPaySeconds)
//               and leaves, and the queue moves up;
//   4 exit      walks to the exit; there the loop is complete, and the customer comes back in at the
//               entrance (as the game recycles a group) to queue again.
// The distances make about 90 % of the customers walk at any moment (counter `walking_share`).
//
// Set-up (outside the timing): the customers start spread along their lane's loop, and kWarmUpSeconds
// of game time pass. One iteration is one frame of 1/60 s (Engine::runFrame), timed by the wall clock.
// Inside it the Detour crowd step the frame takes is timed too (NavCrowd's step probe). Counters:
//   frame_us          whole frame, microseconds (the Time column)
//   detour_step_us    the frame's own dtCrowd::update, microseconds
//   ratio             frame_us / detour_step_us
//   walking_share     customers walking (their agent on a path) at the end of a frame, on average
//   loops_per_s       loops completed per game second over the timed frames
//   loops_per_wall_s  the same per wall second of the timed frames
//   allocs/frame      heap allocations inside the timed frames, every allocator counted (target 0)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <vector>

#include "customers/Consumer.h"
#include "customers/ConsumerGroup.h"
#include "engine/BoxCollider.h"
#include "engine/CapsuleCollider.h"
#include "engine/Engine.h"
#include "engine/NavAgent.h"
#include "engine/NavSurface.h"
#include "engine/NavSystem.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/World.h"

#include "bench/CountingAllocator.h"
#include "bench/WallClock.h"

namespace {

using eng::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCustomersPerLane = 20;
constexpr int kSlidesPerLane = 3;
constexpr float kLaneWidth = 10.0f;       // units between lane centres
constexpr float kParkLength = 200.0f;     // units, south to north
constexpr float kEntranceZ = -95.0f;
constexpr float kWaitZ = -45.0f;          // the queue's waiting point; the queue runs back (south) from it
constexpr float kSlideTopZ = -38.0f;      // slides run north from their top...
constexpr float kSlideFootZ = -28.0f;     // ...to their foot
constexpr float kSlideSpacing = 2.6f;     // units between the slides of a lane
constexpr float kRegisterZ = 45.0f;       // the register's queue point; its queue runs back (south)
constexpr float kRegisterStep = 1.2f;     // units between customers in the register's queue
constexpr float kExitZ = 95.0f;
constexpr float kPaySeconds = 1.1f;       // the head of the register's queue pays
constexpr float kArrived = 0.3f;          // units of path left that count as there
constexpr int kWarmUpSeconds = 60;

class LoopCustomer;

struct Lane {
    float x = 0;
    std::vector<LoopCustomer*> queue;      // head first
    std::vector<bool> slideFree;
    std::vector<LoopCustomer*> register_;  // head first
};

struct Park;

// Walks its customer through the stations (the file comment's steps).
class LoopCustomer : public eng::ComponentOf<LoopCustomer> {
public:
    enum class Step { Queue, ToSlide, Ride, Register, Pay, Exit };

    Park* park = nullptr;
    Lane* lane = nullptr;
    eng::NavAgent* agent = nullptr;
    Step step = Step::Queue;
    int slide = -1;
    float payLeft = 0;

    void update() override;

    void joinQueue() {
        step = Step::Queue;
        lane->queue.push_back(this);
        walkToQueueSpot();
    }
    void walkToQueueSpot() {
        const auto place = std::find(lane->queue.begin(), lane->queue.end(), this) - lane->queue.begin();
        const float e = fp::ConsumerGroup::kQueueStep * static_cast<float>(place) + 1.0f;
        agent->setAvoidancePriority(fp::ConsumerGroup::kFirstPriority);
        agent->setDestination(Vec3(lane->x, 0, kWaitZ - e));
    }
    void walkToRegisterSpot() {
        const auto place = std::find(lane->register_.begin(), lane->register_.end(), this) - lane->register_.begin();
        agent->setAvoidancePriority(std::min(fp::Consumer::kQueuePriority + static_cast<int>(place),
                                             fp::Consumer::kRidePriority - 1));
        agent->setDestination(Vec3(lane->x, 0, kRegisterZ - kRegisterStep * static_cast<float>(place)));
    }
    Vec3 slideTop() const { return Vec3(slideX(), 0, kSlideTopZ - 1.0f); }
    float slideX() const { return lane->x + kSlideSpacing * (static_cast<float>(slide) - (kSlidesPerLane - 1) * 0.5f); }
    bool there() const { return !agent->hasPath() || agent->remainingDistance() <= kArrived; }
};

struct Park {
    eng::Engine engine{[] {
        eng::EngineConfig c;
        c.memoryPrefs = true;
        return c;
    }()};
    std::vector<Lane> lanes;
    std::vector<LoopCustomer*> customers;
    long long loops = 0;

    explicit Park(int count) {
        eng::World& w = engine.world();
        const int laneCount = (count + kCustomersPerLane - 1) / kCustomersPerLane;
        const float width = kLaneWidth * static_cast<float>(laneCount) + 20.0f;
        eng::Object& ground = w.create("Ground");
        ground.setPosition(Vec3(0, -0.5f, 0));
        auto& surface = ground.add<eng::NavSurface>();
        surface.size = Vec3(width, 1, kParkLength);
        surface.maxAgents = count;
        ground.add<eng::BoxCollider>().size = Vec3(width, 1, kParkLength);
        lanes.resize(static_cast<size_t>(laneCount));
        for (int l = 0; l < laneCount; ++l) {
            Lane& lane = lanes[static_cast<size_t>(l)];
            lane.x = kLaneWidth * (static_cast<float>(l) - static_cast<float>(laneCount - 1) * 0.5f);
            lane.slideFree.assign(kSlidesPerLane, true);
            lane.queue.reserve(static_cast<size_t>(count));
            lane.register_.reserve(static_cast<size_t>(count));
            for (int s = 0; s < kSlidesPerLane; ++s) {
                eng::Object& slide = w.create("Slide");
                const float x = lane.x + kSlideSpacing * (static_cast<float>(s) - (kSlidesPerLane - 1) * 0.5f);
                slide.setPosition(Vec3(x, 1, (kSlideTopZ + kSlideFootZ) * 0.5f));
                slide.add<eng::NavObstacle>().size = Vec3(1.0f, 2, kSlideFootZ - kSlideTopZ);
            }
            eng::Object& counter = w.create("Register");
            counter.setPosition(Vec3(lane.x, 0.5f, kRegisterZ + 1.2f));
            counter.add<eng::NavObstacle>().size = Vec3(3, 1, 1);
            auto& zone = counter.add<eng::BoxCollider>();
            zone.size = Vec3(4, 1, 4);
            zone.isTrigger = true;
        }
        customers.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            Lane& lane = lanes[static_cast<size_t>(i % laneCount)];
            const int k = i / laneCount;  // place among the lane's customers
            // Spread along the loop: the walk in, the walk to the register, the walk out.
            const float along = static_cast<float>(k) / kCustomersPerLane;
            const float z = along < 0.4f ? kEntranceZ + (kWaitZ - 20 - kEntranceZ) * along / 0.4f
                                         : kSlideFootZ + 5 + (kExitZ - 5 - kSlideFootZ - 5) * (along - 0.4f) / 0.6f;
            eng::Object& o = w.create("Customer");
            o.setPosition(Vec3(lane.x + static_cast<float>(k % 5) - 2.0f, 0, z));
            // As the customer prefab has them.
            auto& agent = o.add<eng::NavAgent>();
            agent.speed = fp::Consumer::kWalkSpeed;
            agent.acceleration = 12.0f;
            agent.radius = 0.4f;
            agent.height = 1.9f;
            agent.stoppingDistance = fp::ConsumerGroup::kFirstStopDistance;
            agent.avoidancePriority = fp::ConsumerGroup::kFirstPriority;
            auto& body = o.add<eng::CapsuleCollider>();
            body.radius = 0.3f;
            body.height = 1.8f;
            body.center = Vec3(0, 0.9f, 0);
            body.isTrigger = true;
            auto& c = o.add<LoopCustomer>();
            c.park = this;
            c.lane = &lane;
            c.agent = &agent;
            customers.push_back(&c);
            if (along < 0.4f) {
                c.joinQueue();
            } else if (z < kRegisterZ - 5) {
                c.step = LoopCustomer::Step::Register;
                lane.register_.push_back(&c);
                c.walkToRegisterSpot();
            } else {
                c.step = LoopCustomer::Step::Exit;
                agent.setDestination(Vec3(lane.x, 0, kExitZ));
            }
        }
    }

    void frame() { engine.runFrame(kFrame); }
    int walking() const {
        int n = 0;
        for (const LoopCustomer* c : customers) n += c->agent->hasPath();
        return n;
    }
};

void LoopCustomer::update() {
    switch (step) {
        case Step::Queue: {
            // 1 -> 2: the head in line takes the first empty slide; the queue moves up.
            if (lane->queue.empty() || lane->queue.front() != this || !there()) return;
            const auto free = std::find(lane->slideFree.begin(), lane->slideFree.end(), true);
            if (free == lane->slideFree.end()) return;
            slide = static_cast<int>(free - lane->slideFree.begin());
            *free = false;
            lane->queue.erase(lane->queue.begin());
            for (LoopCustomer* c : lane->queue) c->walkToQueueSpot();
            step = Step::ToSlide;
            agent->setAvoidancePriority(fp::Consumer::kRidePriority);
            agent->setDestination(slideTop());
            return;
        }
        case Step::ToSlide:
            if (!there()) return;
            step = Step::Ride;
            agent->setEnabled(false);
            object().setPosition(Vec3(slideX(), 0, kSlideTopZ));
            return;
        case Step::Ride: {
            Vec3 p = object().position();
            p.z += fp::Consumer::kSlideSpeed * time().deltaTime;
            if (p.z < kSlideFootZ + 1.0f) {
                object().setPosition(p);
                return;
            }
            object().setPosition(Vec3(slideX(), 0, kSlideFootZ + 1.0f));
            lane->slideFree[static_cast<size_t>(slide)] = true;
            slide = -1;
            agent->setEnabled(true);
            step = Step::Register;
            lane->register_.push_back(this);
            walkToRegisterSpot();
            return;
        }
        case Step::Register:
            if (lane->register_.front() != this || !there()) return;
            step = Step::Pay;
            payLeft = kPaySeconds;
            return;
        case Step::Pay:
            payLeft -= time().deltaTime;
            if (payLeft > 0) return;
            lane->register_.erase(lane->register_.begin());
            for (LoopCustomer* c : lane->register_) c->walkToRegisterSpot();
            step = Step::Exit;
            agent->setAvoidancePriority(fp::ConsumerGroup::kFirstPriority);
            agent->setDestination(Vec3(lane->x + static_cast<float>(object().position().x > lane->x ? 2 : -2), 0, kExitZ));
            return;
        case Step::Exit:
            if (!there()) return;
            // 4: a loop done; back in at the entrance.
            ++park->loops;
            agent->warp(Vec3(object().position().x, 0, kEntranceZ));
            joinQueue();
            return;
    }
}

void BM_BusyPark(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Park park(count);
    if (park.engine.nav().crowd().agentCount() != count) {
        state.SkipWithError("the crowd did not take every customer");
        return;
    }
    for (int i = 0; i < 60 * kWarmUpSeconds; ++i) park.frame();
    benchclock::DetourStepTimer detour;
    detour.attach(park.engine.nav().crowd());
    const long long loopsBefore = park.loops;
    double frameSeconds = 0;
    long long allocations = 0, walking = 0;
    for (auto _ : state) {
        const long long before = gAllocations.load(std::memory_order_relaxed);
        const auto start = benchclock::Clock::now();
        park.frame();
        const double seconds = benchclock::secondsSince(start);
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        frameSeconds += seconds;
        state.SetIterationTime(seconds);
        walking += park.walking();
    }
    benchclock::DetourStepTimer::detach(park.engine.nav().crowd());
    const double n = double(state.iterations());
    const double loops = double(park.loops - loopsBefore);
    state.counters["customers"] = count;
    state.counters["frame_us"] = frameSeconds / n * 1e6;
    state.counters["detour_step_us"] = detour.seconds / n * 1e6;
    state.counters["ratio"] = detour.seconds > 0 ? frameSeconds / detour.seconds : 0.0;
    state.counters["walking_share"] = double(walking) / n / count;
    state.counters["loops_per_s"] = loops / (n * kFrame);
    state.counters["loops_per_wall_s"] = frameSeconds > 0 ? loops / frameSeconds : 0.0;
    state.counters["allocs/frame"] = double(allocations) / n;
}
// A minute of game time per run.
BENCHMARK(BM_BusyPark)->Arg(50)->Arg(200)->Arg(500)->Iterations(60 * 60)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
