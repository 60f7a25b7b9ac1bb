#pragma once
// Timeslice: a process-wide scheduler that runs a fixed number of registered per-frame routines
// of each kind per step, in rotation. With a budget of 1 and twenty customers, each customer's
// routine runs once every twenty frames, so those routines must tolerate long, varying gaps.
//
// Jobs are keyed by name within a phase, created on first use and never deleted. Each step of a
// phase runs every job of the phase in creation order; a job runs min(items, budget) of its items,
// fixed before the loop, continuing the rotation where the last step stopped. The cost of a step
// is therefore bounded by the budgets, whatever the number of items.
//
// The steps are driven by the TimesliceMono component on a driver object that survives scene
// loads: phase Update from its per-frame call, FixedUpdate from its physics-step call, LateUpdate
// from its late per-frame call. The driver is made at start-up (Start) or at the first Add.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Ref.h"

namespace eng {
class Component;
class World;
}

namespace fp {

class TimesliceMono;

class Timeslice {
public:
    enum class Method : int {
        Update = 0,       // once per rendered frame
        FixedUpdate = 1,  // once per physics step
        LateUpdate = 2,   // once per rendered frame, after all other per-frame routines
    };
    static constexpr int kNoLimit = 2147483647;

    struct JobItem {
        eng::Ref<eng::Component> target;  // the routine's owner; the item is gone once it is destroyed
        // Shared so that an item removed by its own routine stays alive until the call returns.
        std::shared_ptr<const std::function<void()>> action;
    };
    struct Job {
        std::string name;
        int budgetPerStep = kNoLimit;  // items run per step
        std::vector<JobItem> items;    // in registration order
        int _itemIndex = 0;            // the next item to run
    };

    // Appends an item (target, action) to the job `name` of `method` (made when missing) and sets
    // the job's budget to `budgetPerStep`: the last registration decides. The same target may be
    // added more than once; each addition is its own item.
    static void Add(Method method, eng::Component& target, std::string_view name, std::function<void()> action,
                    int budgetPerStep = kNoLimit);
    // Removes every item of the job whose target is `target`, then every item whose target is gone.
    static void Remove(Method method, const eng::Component& target, std::string_view name);

    // Program start-up: forgets every job and makes the driver object "TimesliceMono" in `world`,
    // marked to survive scene loads. Add calls it when no driver of that world exists.
    static void Start(eng::World& world);
    // Runs one step of `method`: every job of the phase, in order (the driver calls it).
    static void RunStep(Method method);

    // The job, or nullptr when it was never made (for tests and the state dump).
    static const Job* FindJob(Method method, std::string_view name);
    static eng::Ref<eng::Object> Driver();

private:
    static Job& jobOf(Method method, std::string_view name);
    static void runJob(Job& job);
    static void ensureDriver(eng::World& world);

    static std::array<std::vector<std::unique_ptr<Job>>, 3> _jobs;
    // Action blocks of removed items, kept so that pooled customers switched on and off again and
    // again reuse them (Add takes one that no running call still holds).
    static std::vector<std::shared_ptr<std::function<void()>>> _spareActions;
    static eng::Ref<TimesliceMono> _timesliceMono;
};

}  // namespace fp
