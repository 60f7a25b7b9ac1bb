#include "app/headless/Autopilot.h"

// Sections: the tick · the scene (scan, counts) · choosing a goal · ending a goal · walking.

#include <algorithm>

#include "app/headless/WalkToTarget.h"
#include "customers/CashRegister.h"
#include "customers/Consumer.h"
#include "customers/ConsumerGroup.h"
#include "customers/ConsumerManager.h"
#include "customers/Mission.h"
#include "customers/SlideController.h"
#include "economy/MoneyMover.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/NavSystem.h"
#include "engine/SceneManager.h"
#include "engine/SphereCollider.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "frame/ObjectType.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"
#include "production/BoxzoneManager.h"
#include "production/Producer.h"
#include "production/Trash.h"

namespace app {

namespace {

eng::Vec2 ground(eng::Vec3 v) { return {v.x, v.z}; }

bool isFloat(int kind) { return kind != fp::Types::BOX && kind != fp::Types::Money; }

// The priority of each goal: a lower value wins when the bot reconsiders.
enum Priority : int {
    kDeliver = 1,
    kCollectWaiting = 2,
    kPickMoney = 3,
    kFeed = 4,
    kThrow = 5,
    kTake = 6,
    kFetch = 7,
    kCollectPile = 8,
    kWait = 9,
};

constexpr float kReconsiderSeconds = 0.5f;  // a running goal gives way to a more urgent one this often
constexpr float kCornerReached = 0.35f;     // units: a path corner this close is passed

int groupWish(const fp::ConsumerGroup& g, int kind) {
    const fp::Mission* m = g.mission.get();
    if (!m) return 0;
    int n = 0;
    for (const fp::BotTask& t : *m->tasks)
        if (t.type == kind && t.total > 0) n += t.total;
    return n;
}

}  // namespace

const char* Autopilot::goalName(Goal g) {
    switch (g) {
        case Goal::None: return "None";
        case Goal::Deliver: return "Deliver";
        case Goal::Collect: return "Collect";
        case Goal::FeedPump: return "FeedPump";
        case Goal::TakeFloats: return "TakeFloats";
        case Goal::FetchBoxes: return "FetchBoxes";
        case Goal::Throw: return "Throw";
        case Goal::PickMoney: return "PickMoney";
        case Goal::Wait: return "Wait";
    }
    return "";
}

// ---- the tick ---------------------------------------------------------------------------------------

void Autopilot::tick(eng::Engine& engine) {
    const double now = engine.time().time;
    if (engine.scenes().currentIndex() != sceneIndex_) {
        // A new scene: everything known belongs to the old one.
        sceneIndex_ = engine.scenes().currentIndex();
        goal_ = {};
        blocked_.clear();
        lastWantedAt_.fill(now);
        nextScan_ = now;
        scannedObjects_ = 0;
        player_.reset();
    }
    if (!findPlayer(engine)) {
        release(engine);
        return;
    }
    if (!engine.input().enabled()) return;  // a cut scene owns the character
    if (now >= nextScan_) {
        // A changed object count means pool copies (a zone or a note may be among them) or floats gone.
        nextScan_ = now + kRescanSeconds;
        if (engine.world().objectCount() != scannedObjects_) scan(engine);
    }

    if (goal_.kind == Goal::None || finished(now)) {
        choose(engine, now);
    } else if (now >= nextReconsider_) {
        nextReconsider_ = now + kReconsiderSeconds;
        Plan p = plan(now);
        // Only the urgent goals interrupt: a float a waiting group wants, a customer waiting to pay.
        if (p.priority <= kCollectWaiting && p.priority < goal_.priority) begin(p, now);
    }
    steer(engine, now);
}

// ---- the scene --------------------------------------------------------------------------------------

bool Autopilot::findPlayer(eng::Engine& engine) {
    if (eng::Object* p = player_.get(); p && p->activeInHierarchy() && inventory_ && manager_) return true;
    eng::Object* p = engine.world().findWithTag("Player");
    fp::PlayerInventory* inv = p ? p->get<fp::PlayerInventory>() : nullptr;
    fp::PlayerManager* pm = p ? p->get<fp::PlayerManager>() : nullptr;
    if (!inv || !pm) return false;
    player_ = p;
    inventory_ = inv;
    manager_ = pm;
    scannedObjects_ = 0;  // look the scene up again
    nextScan_ = 0;
    return true;
}

void Autopilot::scan(eng::Engine& engine) {
    scannedObjects_ = engine.world().objectCount();
    boxAreas_.clear();
    trashes_.clear();
    pumps_.clear();
    slides_.clear();
    registers_.clear();
    looseNotes_.clear();
    // Inactive objects too: pooled notes, locked pumps and slides show up as they activate, and the
    // goals test activity when they are chosen.
    for (fp::MoneyMover* m : engine.world().findObjectsOfType<fp::MoneyMover>(true))
        if (!m->pasiveMoney) looseNotes_.emplace_back(m);
    // The zones are found the way the player's zone handling finds their owners, so the bot aims at
    // exactly what standing in a zone would reach.
    for (eng::Collider* c : engine.world().findObjectsOfType<eng::Collider>(true)) {
        if (!c->isTrigger) continue;
        eng::Object& o = c->object();
        const std::string& tag = o.tag;
        if (tag == "BoxArea") {
            if (o.getInParent<fp::BoxzoneManager>()) boxAreas_.emplace_back(c);
        } else if (tag == "Trash") {
            if (o.getInParent<fp::Trash>()) trashes_.emplace_back(c);
        } else if (tag == "InputArea" || tag == "OutputArea") {
            fp::Producer* p = nullptr;
            if (tag == "InputArea") p = o.getInParent<fp::Producer>();
            else if (o.parent()) p = o.parent()->get<fp::Producer>();
            if (!p) continue;
            auto it = std::find_if(pumps_.begin(), pumps_.end(), [p](const PumpZones& z) { return z.pump.get() == p; });
            if (it == pumps_.end()) it = pumps_.insert(pumps_.end(), PumpZones{p, nullptr, nullptr});
            (tag == "InputArea" ? it->input : it->output) = c;
        } else if (tag == "InputFloatRing") {
            eng::Object* parent = o.parent();
            eng::Object* grandparent = parent ? parent->parent() : nullptr;
            if (fp::SlideController* s = grandparent ? grandparent->get<fp::SlideController>() : nullptr)
                slides_.push_back({s, c});
        } else if (tag == "CashRegister") {
            if (fp::CashRegister* r = o.getInParent<fp::CashRegister>()) registers_.push_back({r, c});
        }
    }
}

Autopilot::Counts Autopilot::carried() const {
    Counts n{};
    if (const fp::PlayerInventory* inv = inventory_.get())
        for (const auto& item : inv->items)
            if (const fp::ObjectType* t = item.get(); t && t->type >= 0 && t->type < fp::Types::kCount) ++n[t->type];
    return n;
}

int Autopilot::room() const {
    const fp::PlayerInventory* inv = inventory_.get();
    const fp::PlayerManager* pm = manager_.get();
    if (!inv || !pm) return 0;
    return std::max(0, inv->maxItem + pm->stackableCoin - static_cast<int>(inv->items.size()));
}

Autopilot::Counts Autopilot::wantedAt(const fp::SlideController& s) const {
    Counts n{};
    const fp::ConsumerGroup* g = s.group.get();
    const fp::Mission* m = s.mission.get();
    if (!g || !m) return n;
    for (const fp::BotTask& t : *m->tasks)
        if (t.type >= 0 && t.type < fp::Types::kCount && t.total > 0) n[t.type] += t.total;
    // Floats already on the stack are about to be taken by the group's own search.
    for (const auto& item : s.inputObjects)
        if (const fp::ObjectType* t = item.get(); t && !t->isObjectMoving && t->type >= 0 && t->type < fp::Types::kCount)
            n[t->type] = std::max(0, n[t->type] - 1);
    return n;
}

Autopilot::Counts Autopilot::demand() const {
    Counts n{};
    const fp::ConsumerManager* m = fp::ConsumerManager::shared;
    if (!m) return n;
    using S = fp::ConsumerGroup::State;
    for (const auto& ref : m->consumers) {
        const fp::ConsumerGroup* g = ref.get();
        if (!g || g->state == S::NOTHING || g->state == S::FINISH) continue;
        for (int k = 0; k < fp::Types::kCount; ++k) n[k] += groupWish(*g, k);
    }
    return n;
}

Autopilot::Counts Autopilot::spareOnSlides() const {
    Counts n{};
    for (const SlideZone& z : slides_)
        if (const fp::SlideController* s = z.slide.get())
            for (const auto& item : s->inputObjects)
                if (const fp::ObjectType* t = item.get(); t && !t->isObjectMoving && t->type >= 0 && t->type < fp::Types::kCount)
                    ++n[t->type];
    return n;
}

bool Autopilot::customerWaitsToPay(const fp::CashRegister& r) const {
    if (r.hasCashier || r.consumerList.empty()) return false;
    const fp::Consumer* head = r.consumerList.front().get();
    const eng::Object* q = r.queueLoc.get();
    if (!head || !q) return false;
    return glm::length(ground(head->object().position()) - ground(q->position())) <= kRegisterReach;
}

bool Autopilot::lyingLoose(const fp::MoneyMover& note) {
    // A physical note that nobody has picked up yet: its trigger is on and it flies nowhere.
    const eng::SphereCollider* trigger = note.sphereColl.get();
    return !note.pasiveMoney && note.canPickup && !note.hasTarget && trigger && trigger->enabled() &&
           note.object().activeInHierarchy();
}

float Autopilot::distanceTo(const eng::Collider& zone) const {
    const eng::Object* p = player_.get();
    if (!p) return 0;
    return glm::length(ground(zone.worldShape().center) - ground(p->position()));
}

bool Autopilot::blocked(const eng::Collider* zone, double now) const {
    for (const Blocked& b : blocked_)
        if (b.zone.get() == zone && b.until > now) return true;
    return false;
}

// ---- choosing a goal --------------------------------------------------------------------------------

Autopilot::Plan Autopilot::plan(double now) {
    const Counts have = carried();
    const int free = room();
    const Counts want = demand();
    // Each carried kind's last moment of being wanted: boxes while a pump takes boxes, money always,
    // floats while a group wishes for them.
    {
        bool boxesWanted = false;
        for (const PumpZones& z : pumps_)
            if (const fp::Producer* p = z.pump.get(); p && p->inputType == fp::Types::BOX) boxesWanted = true;
        for (int k = 0; k < fp::Types::kCount; ++k) {
            const bool wanted = k == fp::Types::BOX ? boxesWanted : k == fp::Types::Money || want[k] > 0;
            if (have[k] == 0 || wanted) lastWantedAt_[k] = now;
        }
    }
    auto usable = [&](const eng::Ref<eng::Collider>& z) {
        const eng::Collider* c = z.get();
        return c && c->enabled() && c->object().activeInHierarchy() && !blocked(c, now);
    };
    // Among usable zones, the nearest; ties keep scene order.
    auto nearer = [&](const eng::Collider* a, const eng::Collider* best) {
        return !best || distanceTo(*a) < distanceTo(*best) - 1e-3f;
    };

    // 1 Deliver: the slide where most carried floats are wanted.
    {
        Plan best;
        int bestMatch = 0;
        for (const SlideZone& z : slides_) {
            const fp::SlideController* s = z.slide.get();
            if (!s || !usable(z.delivery)) continue;
            const Counts want = wantedAt(*s);
            int match = 0;
            for (int k = 0; k < fp::Types::kCount; ++k)
                if (isFloat(k)) match += std::min(have[k], want[k]);
            if (match > bestMatch || (match == bestMatch && match > 0 && nearer(z.delivery.get(), best.zone.get()))) {
                bestMatch = match;
                best = {Goal::Deliver, kDeliver, z.delivery.get()};
                best.slide = z.slide;
            }
        }
        if (bestMatch > 0) return best;
    }

    // 2 Collect: a customer waits at the register's head to pay, and pays only while the player is near.
    for (const RegisterZone& z : registers_) {
        const fp::CashRegister* r = z.reg.get();
        if (r && usable(z.zone) && customerWaitsToPay(*r) && !r->CanTakeMoney()) {
            Plan p{Goal::Collect, kCollectWaiting, z.zone.get()};
            p.reg = z.reg;
            return p;
        }
    }

    // 3 PickMoney: the nearest note lying on the ground.
    {
        Plan best;
        for (const auto& ref : looseNotes_) {
            const fp::MoneyMover* m = ref.get();
            eng::Collider* trigger = m ? m->sphereColl.get() : nullptr;
            if (!trigger || !lyingLoose(*m) || blocked(trigger, now)) continue;
            if (nearer(trigger, best.zone.get())) {
                best = {Goal::PickMoney, kPickMoney, trigger};
                best.note = ref;
            }
        }
        if (best.zone) return best;
    }

    // 4 FeedPump: carried boxes to the pump input with the most room (then the nearest).
    if (have[fp::Types::BOX] > 0) {
        Plan best;
        int bestRoom = 0;
        for (const PumpZones& z : pumps_) {
            const fp::Producer* p = z.pump.get();
            if (!p || p->inputType != fp::Types::BOX || !usable(z.input)) continue;
            const int r = p->inputCapacity - static_cast<int>(p->inputObjects.size());
            if (r > bestRoom || (r == bestRoom && r > 0 && nearer(z.input.get(), best.zone.get()))) {
                bestRoom = r;
                best = {Goal::FeedPump, kFeed, z.input.get()};
                best.pump = z.pump;
            }
        }
        if (bestRoom > 0) return best;
    }

    // 5 Throw: a carried kind nobody has wanted for a while.
    {
        bool stuck = false;
        for (int k = 0; k < fp::Types::kCount; ++k)
            if (have[k] > 0 && now - lastWantedAt_[k] >= kStuckSeconds) stuck = true;
        if (stuck) {
            Plan best;
            for (const auto& z : trashes_)
                if (usable(z) && nearer(z.get(), best.zone.get())) best = {Goal::Throw, kThrow, z.get()};
            if (best.zone) return best;
        }
    }

    // 6 TakeFloats: more of a pump's kind is wanted than carried and spare on the slides.
    if (free > 0) {
        const Counts spare = spareOnSlides();
        Plan best;
        for (const PumpZones& z : pumps_) {
            const fp::Producer* p = z.pump.get();
            if (!p || p->outputObjects.empty() || !usable(z.output)) continue;
            const int k = p->FloatKind();
            const int missing = want[k] - have[k] - spare[k];
            if (missing <= 0) continue;
            if (!best.zone || nearer(z.output.get(), best.zone.get())) {
                best = {Goal::TakeFloats, kTake, z.output.get()};
                best.pump = z.pump;
                best.target = have[k] + std::min(missing, free);
            }
        }
        if (best.zone) return best;
    }

    // 7 FetchBoxes: as many boxes as the pump inputs can take, as far as there is room.
    if (free > 0) {
        int need = 0;
        for (const PumpZones& z : pumps_)
            if (const fp::Producer* p = z.pump.get(); p && p->inputType == fp::Types::BOX && usable(z.input))
                need += std::max(0, p->inputCapacity - static_cast<int>(p->inputObjects.size()));
        need -= have[fp::Types::BOX];
        if (need > 0) {
            Plan best;
            for (const auto& z : boxAreas_)
                if (usable(z) && nearer(z.get(), best.zone.get())) best = {Goal::FetchBoxes, kFetch, z.get()};
            if (best.zone) {
                best.target = have[fp::Types::BOX] + std::min(need, free);
                return best;
            }
        }
    }

    // 8 Collect the pile; 9 otherwise wait at the register, where customers pay and money comes.
    Plan wait{Goal::Wait, kWait, nullptr};
    for (const RegisterZone& z : registers_) {
        const fp::CashRegister* r = z.reg.get();
        if (!r || !usable(z.zone)) continue;
        if (r->PileValue() > 0) {
            Plan p{Goal::Collect, kCollectPile, z.zone.get()};
            p.reg = z.reg;
            return p;
        }
        if (!wait.zone) {
            wait.zone = z.zone.get();
            wait.reg = z.reg;
        }
    }
    if (!wait.zone)
        for (const auto& z : boxAreas_)
            if (usable(z)) {
                wait.zone = z.get();
                break;
            }
    return wait;
}

void Autopilot::choose(eng::Engine& /*engine*/, double now) { begin(plan(now), now); }

void Autopilot::begin(const Plan& p, double now) {
    const bool sameZone = goal_.zone.get() == p.zone.get() && goal_.kind != Goal::None;
    const bool wasArrived = goal_.arrived;
    goal_ = {};
    goal_.kind = p.kind;
    goal_.priority = p.priority;
    goal_.zone = p.zone;
    goal_.pump = p.pump;
    goal_.slide = p.slide;
    goal_.reg = p.reg;
    goal_.note = p.note;
    goal_.target = p.target;
    goal_.started = now;
    goal_.lastCloser = now;
    goal_.lastChange = now;
    // Staying in the zone already reached: no walk, and the stand goes on.
    goal_.arrived = sameZone && wasArrived;
    goal_.signature = watchSignature();
    nextReconsider_ = now + kReconsiderSeconds;
    nextRepath_ = now;
    if (p.kind != Goal::None) ++started_[static_cast<int>(p.kind)];
}

// ---- ending a goal ----------------------------------------------------------------------------------

std::uint64_t Autopilot::watchSignature() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    if (const fp::PlayerInventory* inv = inventory_.get()) {
        mix(inv->items.size());
        for (const auto& item : inv->items)
            if (const fp::ObjectType* t = item.get()) mix(static_cast<std::uint64_t>(t->type));
    }
    if (const fp::Producer* p = goal_.pump.get()) {
        mix(p->inputObjects.size());
        mix(p->outputObjects.size());
        mix(p->isProducing);
    }
    if (const fp::SlideController* s = goal_.slide.get()) {
        mix(s->inputObjects.size());
        mix(static_cast<std::uint64_t>(s->WantedCount()));
    }
    if (const fp::CashRegister* r = goal_.reg.get()) {
        mix(static_cast<std::uint64_t>(r->PileValue()));
        mix(r->consumerList.size());
    }
    return h;
}

bool Autopilot::exchangeDone() const {
    const Counts have = carried();
    switch (goal_.kind) {
        case Goal::None: return true;
        case Goal::Deliver: {
            // Done once nothing carried is wanted there, even while the last take-in still runs: the
            // player must be walking again before the slide would take an unwanted float from a
            // standing player.
            const fp::SlideController* s = goal_.slide.get();
            if (!s) return true;
            const Counts want = wantedAt(*s);
            for (int k = 0; k < fp::Types::kCount; ++k)
                if (isFloat(k) && have[k] > 0 && want[k] > 0) return false;
            return true;
        }
        case Goal::Collect: {
            const fp::CashRegister* r = goal_.reg.get();
            return !r || (r->PileValue() == 0 && !customerWaitsToPay(*r));
        }
        case Goal::FeedPump: {
            const fp::Producer* p = goal_.pump.get();
            if (!p || have[fp::Types::BOX] == 0) return true;
            return static_cast<int>(p->inputObjects.size()) >= p->inputCapacity && !p->addingObject;
        }
        case Goal::TakeFloats: {
            const fp::Producer* p = goal_.pump.get();
            if (!p || room() == 0 || have[p->FloatKind()] >= goal_.target) return true;
            // An empty output with nothing in the making will not fill while the bot waits.
            return p->outputObjects.empty() && !p->gettingItem && !p->isProducing && !p->isMachineActive;
        }
        case Goal::FetchBoxes: return room() == 0 || have[fp::Types::BOX] >= goal_.target;
        case Goal::Throw: {
            for (int k = 0; k < fp::Types::kCount; ++k)
                if (have[k] > 0 && lastWantedAt_[k] + kStuckSeconds <= goal_.started) return false;
            return true;
        }
        case Goal::PickMoney: {
            const fp::MoneyMover* m = goal_.note.get();
            return !m || !lyingLoose(*m);
        }
        case Goal::Wait: return false;  // ends by time
    }
    return true;
}

bool Autopilot::finished(double now) {
    const eng::Collider* zone = goal_.zone.get();
    if (goal_.kind == Goal::Wait) return now - goal_.started >= kWaitSeconds;
    if (!zone || !zone->object().activeInHierarchy() || !zone->enabled()) return true;
    if (goal_.kind == Goal::Deliver || goal_.kind == Goal::Throw || goal_.kind == Goal::FeedPump ||
        goal_.kind == Goal::PickMoney) {
        // Nothing left to hand over: no need to walk on.
        if (exchangeDone()) return true;
    }
    if (!goal_.arrived) {
        const float d = distanceTo(*zone);
        if (d < goal_.bestDistance - 0.1f) {
            goal_.bestDistance = d;
            goal_.lastCloser = now;
        } else if (now - goal_.lastCloser >= kWalkGiveUpSeconds) {
            blocked_.erase(std::remove_if(blocked_.begin(), blocked_.end(),
                                          [now](const Blocked& b) { return b.until <= now || !b.zone; }),
                           blocked_.end());
            blocked_.push_back({goal_.zone, now + kBlockedSeconds});
            return true;
        }
        return false;
    }
    if (exchangeDone()) return true;
    const std::uint64_t sig = watchSignature();
    if (sig != goal_.signature) {
        goal_.signature = sig;
        goal_.lastChange = now;
    }
    const float stall = goal_.kind == Goal::TakeFloats ? kFloatStallSeconds : kStallSeconds;
    return now - goal_.lastChange >= stall;
}

// ---- walking ----------------------------------------------------------------------------------------

void Autopilot::release(eng::Engine& engine) {
    if (!holding_) return;
    engine.input().release();
    holding_ = false;
}

bool Autopilot::nearZone(const eng::Collider& zone, eng::Vec3 feet) {
    // The footprint test costs five closest-point queries; most frames the feet are nowhere near.
    const eng::WorldShape shape = zone.worldShape();
    return feet.x >= shape.boundsMin.x && feet.x <= shape.boundsMax.x && feet.z >= shape.boundsMin.z &&
           feet.z <= shape.boundsMax.z;
}

void Autopilot::steer(eng::Engine& engine, double now) {
    eng::Object* player = player_.get();
    eng::Collider* zone = goal_.zone.get();
    if (!player || !zone) {
        release(engine);
        return;
    }
    const eng::Vec3 feet = player->position();
    if (!goal_.arrived && nearZone(*zone, feet) && WalkToTarget::standsInside(*zone, feet)) {
        goal_.arrived = true;
        goal_.lastChange = now;
        goal_.signature = watchSignature();
        standingAt_ = feet;
    }
    if (goal_.arrived) {
        // Zones serve a standing player; one pushed out (a turn, a crowd) walks back in.
        if (feet == standingAt_ || WalkToTarget::standsInside(*zone, feet, 0)) {
            standingAt_ = feet;
            release(engine);
            return;
        }
        goal_.arrived = false;
        goal_.bestDistance = 1e9f;
        goal_.lastCloser = now;
    }

    eng::Vec3 aim = zone->worldShape().center;
    eng::NavMesh& mesh = engine.nav().mesh();
    if (now >= nextRepath_) {
        nextRepath_ = now + kRepathSeconds;
        followPath_ = false;
        if (mesh.ready() && mesh.raycast(feet, aim)) followPath_ = mesh.findPath(feet, aim, &path_);
    }
    if (followPath_) {
        // The first corner not yet reached; past the last one, straight on to the zone.
        for (std::size_t i = 1; i < path_.corners.size(); ++i) {
            if (glm::length(ground(path_.corners[i]) - ground(feet)) > kCornerReached) {
                aim = path_.corners[i];
                break;
            }
        }
    }
    const eng::Vec2 toward = ground(aim) - ground(feet);
    const float length = glm::length(toward);
    if (length < 1e-4f) {
        release(engine);
        return;
    }
    engine.input().setJoystick(toward / length);
    holding_ = true;
}

}  // namespace app
