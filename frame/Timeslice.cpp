#include "frame/Timeslice.h"

#include <algorithm>

#include "engine/Object.h"
#include "engine/World.h"
#include "frame/TimesliceMono.h"

namespace fp {

std::array<std::vector<std::unique_ptr<Timeslice::Job>>, 3> Timeslice::_jobs;
eng::Ref<TimesliceMono> Timeslice::_timesliceMono;

namespace {
std::size_t phase(Timeslice::Method m) { return static_cast<std::size_t>(m); }
}  // namespace

void Timeslice::Start(eng::World& world) {
    for (auto& list : _jobs) list.clear();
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
    job.items.push_back(JobItem{&target, action ? std::make_shared<const std::function<void()>>(std::move(action))
                                                : nullptr});
}

void Timeslice::Remove(Method method, const eng::Component& target, std::string_view name) {
    // No driver is made here: removals run while scenes are torn down.
    Job& job = jobOf(method, name);
    auto& items = job.items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const JobItem& i) { return i.target.get() == &target || !i.target; }),
                items.end());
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
