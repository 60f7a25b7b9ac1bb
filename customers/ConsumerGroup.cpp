#include "customers/ConsumerGroup.h"

#include <algorithm>
#include <cmath>

#include "customers/CashRegister.h"
#include "customers/Consumer.h"
#include "customers/ConsumerManager.h"
#include "customers/Mission.h"
#include "customers/SlideController.h"
#include "customers/SlideManager.h"
#include "engine/Engine.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/PublishingServices.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "frame/Cohorts.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "frame/ObjectPool.h"
#include "frame/Timeslice.h"

namespace fp {

namespace {

constexpr std::string_view kJob = "ConsumerGroup.Update";
constexpr std::string_view kExitTag = "ExitLocation";
constexpr int kSlidePriority = 10;         // on the way to the slide: others give way
constexpr int kArrivedPriorityBase = 50;   // at the slide: 50 + 3 × member index
constexpr int kLeavingPriority = 60;       // VIP departure
constexpr float kSettle = 0.2f;            // seconds after a walk
constexpr std::size_t kMostPartners = 3;   // a four-seat ring's wisher rides with three others

template <class T>
void eraseRef(std::vector<eng::Ref<T>>& list, const T* item) {
    list.erase(std::remove_if(list.begin(), list.end(), [item](const eng::Ref<T>& r) { return r.get() == item; }),
               list.end());
}

}  // namespace

void ConsumerGroup::fields(eng::FieldVisitor& v) {
    v.field("state", state);
    v.field("id", id);
}

void ConsumerGroup::wake() {
    exitLocation = world().findWithTag(kExitTag);
    level = engine().prefs().getInt(keys::PlayerLevel.name, keys::PlayerLevel.def);
    mission = get<Mission>();
    manager = ConsumerManager::shared;
    consumerData = manager && manager->consumerData ? manager->consumerData
                                                    : eng::Ref<ConsumerDatabase>(world().findObjectOfType<ConsumerDatabase>(true));
}

void ConsumerGroup::start() {
    if (state != State::INLINE || slideManager) return;
    // A bonus level places its groups in line: they join the level's one queue.
    SlideManager* sm = nullptr;
    if (GameManager* gm = GameManager::gm; gm && !gm->slides.empty()) sm = gm->slides.front().get();
    if (!sm) sm = world().findObjectOfType<SlideManager>();
    if (!sm) return;
    if (queueIndex() < 0) sm->consumers.emplace_back(this);
    slideManager = sm;
    if (!manager) manager = ConsumerManager::shared;
    cashRegister = manager && manager->cashRegister ? manager->cashRegister
                                                    : eng::Ref<CashRegister>(world().findObjectOfType<CashRegister>());
}

void ConsumerGroup::onEnable() {
    Timeslice::Add(Timeslice::Method::Update, *this, kJob, [this] { GroupUpdate(); }, 1);
}

void ConsumerGroup::onDisable() { Timeslice::Remove(Timeslice::Method::Update, *this, kJob); }

std::vector<BotTask>& ConsumerGroup::wishList() {
    if (!mission) mission = get<Mission>();
    if (!mission) {
        // A group template without its demand holder still behaves, with a list of its own.
        mission = &object().add<Mission>();
    }
    return *mission->tasks;
}

int ConsumerGroup::queueIndex() const {
    if (!slideManager) return -1;
    const auto& q = slideManager->consumers;
    for (std::size_t i = 0; i < q.size(); ++i)
        if (q[i].get() == this) return static_cast<int>(i);
    return -1;
}

// ---- the per-frame routine ----

void ConsumerGroup::GroupUpdate() {
    // 1.
    if (!isReady || recycling_) return;
    // 2.
    if (state == State::MOVE) {
        state = State::WAIT;
        walk_.stop();
        walk_ = startRoutine(GoToLine());
        return;
    }
    // 3. First in the queue: the first slide that is empty and held by no group.
    if (!slideManager || state != State::INLINE || queueIndex() != 0) return;
    for (auto& s : slideManager->slides) {
        if (!s || !s->isEmpty || s->group) continue;
        slide = s;
        state = State::WAIT;
        walk_.stop();
        walk_ = startRoutine(GoToSlide());
        return;
    }
}

// ---- filling ----

eng::Object* ConsumerGroup::takeCustomer(int poolIndex) {
    ObjectPool* pool = ObjectPool::SharedInstance;
    eng::Object* o = pool ? pool->GetPooledObject(poolIndex) : nullptr;
    if (!o) return nullptr;
    const eng::Vec3 here = object().position();
    o->setPosition(here);
    o->setActive(true);
    Consumer* c = o->get<Consumer>();
    if (c) c->setEnabled(true);
    o->setParent(&object());
    const float angle = glm::radians(engine().random().range(0.0f, 360.0f));
    const eng::Vec3 around = here + eng::Vec3(std::cos(angle), 0.0f, std::sin(angle)) * kScatterRadius;
    if (c && c->agent) c->agent->setDestination(around);
    return o;
}

void ConsumerGroup::CreateConsumer() {
    // 1. Reset. The group gets a fresh wish list: the slide it stood at keeps the old, emptied one.
    // The answer of the last query keeps its list's room (it is overwritten or cleared below).
    totalGoldValue = 0;
    isReady = true;
    if (!mission) mission = get<Mission>();
    if (!manager) manager = ConsumerManager::shared;
    ConsumerManager* m = manager.get();
    if (mission) {
        if (m) {
            ConsumerManager::WishList old = std::move(mission->tasks);
            mission->tasks = m->TakeWishList();
            m->ReturnWishList(std::move(old));
        } else {
            mission->tasks = std::make_shared<std::vector<BotTask>>();
        }
    }
    consumers.clear();
    isFinish = false;
    spawnMoney = false;
    if (m && !consumerData) consumerData = m->consumerData;
    if (!m || !consumerData) tempTask = ReturnTask{};
    if (!m) return;
    GameManager* gm = GameManager::gm;
    id = m->consumerSpawnCount;
    endGameLevelID = std::min(level, 6);
    if (gm && gm->isBonusLevel) endGameLevelID = 1;

    // 2. The opening-sequence rows for the first groups.
    const int stage = id < m->onboardingLimit ? id + 1 : 0;
    if (consumerData)
        keepAnswer(consumerData->QueryCustomerData(endGameLevelID, stage, m->isSingleRing, m->isMultiRing,
                                                   m->isWaterMelongRing, m->isBananaRing));
    // 3.
    if (gm && gm->isFinish) {
        setEnabled(false);
        return;
    }
    // 4. No row: ask for normal play with the pump the level starts with.
    if (!tempTask.testTasks && consumerData) {
        bool single = false, watermelon = false, banana = false;
        if (endGameLevelID >= 1 && endGameLevelID <= 3) single = true;
        if (endGameLevelID == 4) banana = true;
        if (endGameLevelID == 5) watermelon = true;
        if (single || watermelon || banana)
            keepAnswer(consumerData->QueryCustomerData(endGameLevelID, 0, single, false, watermelon, banana));
    }
    // 5.
    std::vector<BotTask>& wishes = wishList();
    if (tempTask.testTasks)
        for (const BotTask& t : *tempTask.testTasks) wishes.push_back(t);

    // 6. The VIP roll, made for every group.
    const int r = engine().random().range(0, 100);
    if (r < m->vipChance && !m->onVipCooldown) {
        if (gm) ++gm->vipCounter;
        m->StartVipCoolDown();
        wishes.clear();
        wishes.push_back(BotTask{Types::UNICORN, 1, m->VipReward});
        totalGoldValue = m->VipReward;
    }

    // 7.
    ++m->consumerSpawnCount;
    stopDistance = kFirstStopDistance;
    priority = kFirstPriority;

    // 8. One customer per wished float, each followed by its partners.
    const bool onlyVip = gm && gm->onlyVip;
    auto enlist = [&](Consumer& c) {
        consumers.emplace_back(&c);
        if (c.agent) {
            c.agent->setStoppingDistance(stopDistance);
            c.agent->setAvoidancePriority(priority);
        }
        c.stoppingDistance = stopDistance;
        stopDistance += 0.5f;
        priority += 1;
        c.myGroup = this;
        if (c.mission) c.mission->tasks->clear();
    };
    for (std::size_t w = 0; w < wishes.size(); ++w) {
        temp = wishes[w];
        for (int k = 0; k < temp.total; ++k) {
            const bool vipLook = onlyVip || temp.type == Types::UNICORN;
            eng::Object* o = takeCustomer(vipLook ? ObjectPool::kVipCustomer : ObjectPool::kCustomer);
            Consumer* c = o ? o->get<Consumer>() : nullptr;
            if (!c) continue;
            enlist(*c);
            if (c->mission) c->mission->state = Mission::State::WAIT;

            int base = 0, partnerCount = 0;
            switch (temp.type) {
                case Types::SINGLERING: base = m->singleReward; break;
                case Types::MULTIPLERING: base = m->doubleReward; partnerCount = 1; break;
                case Types::TRIPLERING: base = m->tripleReward; partnerCount = 2; break;
                case Types::QUADROLING: base = m->quadroReward; partnerCount = 3; break;
                case Types::UNICORN: base = m->VipReward; break;
                default: break;
            }
            if (c->mission) {
                c->mission->partners.clear();
                // Room for a four-seat ring's three partners at once: a pooled customer that rode
                // a smaller float before does not grow its list in the middle of the park's play.
                c->mission->partners.reserve(kMostPartners);
            }
            for (int p = 0; p < partnerCount; ++p) {
                eng::Object* po = takeCustomer(ObjectPool::kCustomer);
                Consumer* partner = po ? po->get<Consumer>() : nullptr;
                if (!partner) continue;
                enlist(*partner);
                if (c->mission) c->mission->partners.emplace_back(partner);
            }
            if (c->mission) c->mission->tasks->push_back(BotTask{temp.type, 1, 0});
            c->goldAwardValue = m->MoneyFor(base);
        }
    }

    // 9. A VIP group's money pile.
    totalGoldValue = m->MoneyFor(totalGoldValue);

    // A group without members would hold a slide for ever: it stays idle instead and is filled
    // again when it is sent next.
    if (consumers.empty()) {
        if (slideManager) eraseRef(slideManager->consumers, this);
        slideManager = nullptr;
        state = State::NOTHING;
    }
}

void ConsumerGroup::keepAnswer(const ReturnTask& answer) {
    tempTask = answer;  // an engaged list is copied into the room it already has
    if (tempTask.testTasks && consumerData) tempTask.testTasks->reserve(consumerData->LongestWishList());
}

// ---- walks ----

eng::Routine ConsumerGroup::AwaitMembers(float giveUpPeriod, int priorityStep, int arrivedPriorityBase) {
    float closest = 100.0f;
    for (std::size_t i = 0; i < consumers.size(); ++i) {
        for (;;) {
            Consumer* c = i < consumers.size() ? consumers[i].get() : nullptr;
            eng::NavAgent* a = c ? c->agent.get() : nullptr;
            // A member whose agent does not walk cannot arrive: it is not waited for.
            if (!a || !a->isActiveAndEnabled()) break;
            const float d = a->remainingDistance();
            if (d <= a->stoppingDistance + kArrivalSlack) break;
            if (d < closest) {
                closest = d;
                m_GiveUpTimer = giveUpPeriod;
            } else {
                m_GiveUpTimer -= time().deltaTime;
                if (m_GiveUpTimer <= 0) {
                    a->setAvoidancePriority(a->avoidancePriority - priorityStep);
                    m_GiveUpTimer = giveUpPeriod;
                }
            }
            co_await eng::nextFrame();
        }
        if (arrivedPriorityBase >= 0 && i < consumers.size())
            if (Consumer* c = consumers[i].get(); c && c->agent)
                c->agent->setAvoidancePriority(arrivedPriorityBase + 3 * static_cast<int>(i));
    }
}

eng::Routine ConsumerGroup::GoToLine() {
    if (state != State::WAIT && state != State::INLINE) co_return;
    SlideManager* sm = slideManager.get();
    if (!sm || !sm->waitPos) co_return;
    // 1. One spot for the whole group: 1 unit from the waiting point for the first, 4 more per group.
    const float e = kQueueStep * static_cast<float>(std::max(queueIndex(), 0)) + 1.0f;
    const eng::Object& wp = *sm->waitPos;
    const bool alongLeft = cohorts::isEitherPlatform(engine().services().cohort(), "NewCashier");
    const eng::Vec3 spot = alongLeft ? wp.position() - wp.right() * e : wp.position() + wp.forward() * e;
    for (auto& c : consumers)
        if (c && c->agent && c->agent->isActiveAndEnabled()) c->agent->setDestination(spot);
    // 2.
    co_await AwaitMembers(kQueueGiveUp, 1, -1);
    // 3.
    state = State::INLINE;
    co_await eng::seconds(kSettle);
}

eng::Routine ConsumerGroup::GoToSlide() {
    SlideController* s = slide.get();
    if (!s) co_return;
    // 1. Claim the slide and let the queue move up.
    s->isEmpty = false;
    if (SlideManager* sm = slideManager.get()) {
        eraseRef(sm->consumers, this);
        sm->SortConsumers();
    }
    const eng::Vec3 spot = s->topPos ? s->topPos->position() - s->topPos->right() * kSlideSideOffset
                                     : s->object().position();
    for (auto& c : consumers) {
        if (!c) continue;
        if (c->agent) c->agent->setDestination(spot);
        c->slide = s;
        if (c->agent) c->agent->setAvoidancePriority(kSlidePriority);
    }
    // 2.
    co_await AwaitMembers(kSlideGiveUp, 2, kArrivedPriorityBase);
    // 3. The slide shows the group's own list.
    co_await eng::seconds(kSettle);
    s = slide.get();
    if (!s) co_return;
    if (s->mission && mission) {
        // The list shown until now is let go; kept for a later filling when no group holds it.
        ConsumerManager::WishList shown = s->mission->tasks;
        s->mission->ShareTasks(*mission);
        if (ConsumerManager* m = manager.get()) m->ReturnWishList(std::move(shown));
    }
    s->group = this;
    if (!consumers.empty()) {
        s->WriteTask(wishList(), true);
        state = State::READY;
        CheckMission(s->inputObjects);
    }
}

void ConsumerGroup::SortConsumers() {
    if (recycling_ || (state != State::WAIT && state != State::INLINE)) return;
    walk_.stop();
    walk_ = startRoutine(GoToLine());
}

// ---- at the slide ----

void ConsumerGroup::CheckMission(std::vector<eng::Ref<ObjectType>>& inputObjects) {
    CheckAllTasksCompleted();
    if (!mission || isChecking) return;
    isChecking = true;
    for (std::size_t i = 0; i < consumers.size(); ++i)
        if (Consumer* c = consumers[i].get(); c && c->mission) c->mission->CheckMission(inputObjects);
    isChecking = false;
}

void ConsumerGroup::DecreaseTask(Types::Type type) {
    for (BotTask& t : wishList())
        if (t.type == type) t.total -= 1;
    // Only the slide the group stands at shows its list (a later group may hold its last slide).
    if (SlideController* s = slide.get(); s && s->group.get() == this) s->WriteTask(wishList(), true);
    CheckAllTasksCompleted();
}

void ConsumerGroup::CheckAllTasksCompleted() {
    if (consumers.empty()) return;
    for (auto& c : consumers) {
        if (!c || !c->mission) continue;
        const Mission& m = *c->mission;
        if (static_cast<int>(m.state) <= static_cast<int>(Mission::State::WAIT) && !m.tasks->empty()) return;
    }
    SlideController* s = slide.get();
    if (!s || s->group.get() != this) return;
    s->WriteTask(wishList(), false);
    wishList().clear();
    s->isEmpty = true;
    s->group = nullptr;
    state = State::FINISH;
}

// ---- leaving and recycling ----

void ConsumerGroup::CheckRestart() {
    if (isFinish) return;
    for (auto& c : consumers)
        if (!c || !c->mission || c->mission->state != Mission::State::FINISH) {
            isFinish = false;
            return;
        }
    isFinish = true;
    if (GameManager* gm = GameManager::gm) {
        gm->consumerCounter += 1;
        consumerCount = gm->consumerCounter;
        gm->AddDeletableInt(keys::ConsumerCount.name, gm->consumerCounter);
    }
    // Whichever recycle comes first counts: this one replaces a VIP departure still waiting.
    restDelay_.stop();
    restDelay_ = startRoutine(RestDelay(true, 0.5f));
}

void ConsumerGroup::AllGroupMembersGoToOutside() {
    if (CashRegister* reg = cashRegister.get(); reg && !consumers.empty())
        eraseRef(reg->consumerList, consumers.front().get());
    const eng::Vec3 exit = exitLocation ? exitLocation->position() : object().position();
    auto leave = [&](Consumer& c) {
        if (!c.agent) return;
        c.agent->setEnabled(true);
        c.agent->setDestination(exit);
        c.agent->setAvoidancePriority(kLeavingPriority);
    };
    for (auto& c : consumers) {
        if (!c || !c->mission || c->mission->tasks->empty()) continue;
        c->mission->state = Mission::State::FINISH;
        if (c->mission->tasks->front().type == Types::MULTIPLERING && !c->mission->partners.empty())
            if (Consumer* p = c->mission->partners.front().get(); p && p->mission) {
                p->mission->state = Mission::State::FINISH;
                leave(*p);
            }
    }
    for (auto& c : consumers)
        if (c) leave(*c);
    if (!restDelay_.running()) restDelay_ = startRoutine(RestDelay(true, 10.0f));
}

void ConsumerGroup::ForceRestart() {
    walk_.stop();
    restDelay_.stop();
    restDelay_ = startRoutine(RestDelay(false, 1.0f));
}

eng::Routine ConsumerGroup::RestDelay(bool willWait, float delayTime) {
    // 1.
    if (willWait) co_await eng::seconds(delayTime);
    recycling_ = true;
    walk_.stop();
    // 2. The members go back to the pool.
    for (auto& ref : consumers) {
        Consumer* c = ref.get();
        if (!c) continue;
        c->object().setParent(nullptr);
        c->myGroup = nullptr;
        if (c->mission) {
            c->mission->tasks->clear();
            c->mission->partners.clear();
        }
        c->object().setActive(false);
    }
    // 3.
    co_await eng::seconds(willWait ? 2.0f : 1.0f);
    // 4. Back to the end of the rotation, waiting at the spawn point.
    isPayingMoney = false;
    totalGoldValue = 0;
    if (ConsumerManager* m = manager.get()) {
        eraseRef(m->consumers, this);
        m->consumers.emplace_back(this);
        if (m->spawnPos) object().setPosition(m->spawnPos->position());
    }
    recycling_ = false;
    // 5. A group that is in no queue has nowhere to walk: it waits to be sent instead.
    if (willWait || queueIndex() < 0) {
        state = State::NOTHING;
    } else {
        CreateConsumer();
        if (!consumers.empty()) state = State::MOVE;
    }
}

}  // namespace fp
