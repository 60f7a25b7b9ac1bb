#include "frame/Timeslice.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/World.h"
#include "frame/TimesliceMono.h"

namespace fp {

std::array<std::vector<std::unique_ptr<Timeslice::Job>>, 3> Timeslice::_jobs;
std::vector<std::shared_ptr<std::function<void()>>> Timeslice::_spareActions;
eng::Ref<TimesliceMono> Timeslice::_timesliceMono;

namespace {
std::size_t phase(Timeslice::Method m) { return static_cast<std::size_t>(m); }
}  // namespace

void Timeslice::Start(eng::World& world) {
    for (auto& list : _jobs) list.clear();
    _spareActions.clear();
    eng::Object& o = world.create("TimesliceMono");
    _timesliceMono = &o.add<TimesliceMono>();
    world.dontDestroyOnLoad(&o);
}

void Timeslice::ensureDriver(eng::World& world) {
    // A driver of another world belongs to an engine that is gone or is another run's: start over.
    TimesliceMono* d = _timesliceMono.get();
    if (!d || &d->world() != &world) Start(world);
}

eng::Ref<eng::Object> Timeslice::Driver() {
    TimesliceMono* d = _timesliceMono.get();
    return d ? &d->object() : nullptr;
}

Timeslice::Job& Timeslice::jobOf(Method method, std::string_view name) {
    auto& list = _jobs[phase(method)];
    for (auto& j : list)
        if (j->name == name) return *j;
    list.push_back(std::make_unique<Job>());
    list.back()->name = std::string(name);
    return *list.back();
}

const Timeslice::Job* Timeslice::FindJob(Method method, std::string_view name) {
    for (auto& j : _jobs[phase(method)])
        if (j->name == name) return j.get();
    return nullptr;
}

void Timeslice::Add(Method method, eng::Component& target, std::string_view name, std::function<void()> action,
                    int budgetPerStep) {
    ensureDriver(target.world());
    Job& job = jobOf(method, name);
    job.budgetPerStep = budgetPerStep;
    std::shared_ptr<std::function<void()>> block;
    if (action) {
        // A spare still held elsewhere belongs to a routine that is running right now.
        for (std::size_t i = 0; i < _spareActions.size(); ++i)
            if (_spareActions[i].use_count() == 1) {
                block = std::move(_spareActions[i]);
                std::swap(_spareActions[i], _spareActions.back());
                _spareActions.pop_back();
                break;
            }
        if (block)
            *block = std::move(action);
        else
            block = std::make_shared<std::function<void()>>(std::move(action));
    }
    job.items.push_back(JobItem{&target, std::move(block)});
}

void Timeslice::Remove(Method method, const eng::Component& target, std::string_view name) {
    // No driver is made here: removals run while scenes are torn down.
    Job& job = jobOf(method, name);
    auto& items = job.items;
    // Kept items close up in order; the removed ones' action blocks go to the spares.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        JobItem& item = items[i];
        if (item.target.get() == &target || !item.target) {
            if (!item.action) continue;
            // Add makes every block mutable; an item only hands it out as const.
            auto block = std::const_pointer_cast<std::function<void()>>(std::move(item.action));
            if (block.use_count() == 1) *block = nullptr;  // let go of what the routine captured
            _spareActions.push_back(std::move(block));
            continue;
        }
        if (kept != i) items[kept] = std::move(item);
        ++kept;
    }
    items.resize(kept);
}

void Timeslice::runJob(Job& job) {
    const std::size_t n = std::min<std::size_t>(job.items.size(), static_cast<std::size_t>(std::max(job.budgetPerStep, 0)));
    for (std::size_t k = 0; k < n; ++k) {
        if (job._itemIndex < 0 || static_cast<std::size_t>(job._itemIndex) >= job.items.size()) job._itemIndex = 0;
        if (!job.items.empty()) {
            const JobItem& item = job.items[static_cast<std::size_t>(job._itemIndex)];
            if (item.target && item.action) {
                auto action = item.action;  // the item may be removed while its routine runs
                (*action)();
            }
        }
        job._itemIndex++;
    }
}

void Timeslice::RunStep(Method method) {
    auto& list = _jobs[phase(method)];
    // By index: a routine may add a job (appended to this list) while the list is walked.
    for (std::size_t i = 0; i < list.size(); ++i) runJob(*list[i]);
}

}  // namespace fp
