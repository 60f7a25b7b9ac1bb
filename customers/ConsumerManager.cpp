/*
 * Keeps a pool of customer groups and feeds them into the slide managers' queues. A timed loop,
 * started once at start-up, grows the pool and sends idle groups wherever a queue has room; a
 * recycled group turns idle and is picked again. It also holds state the groups share: the VIP
 * cooldown, the money percentages and the spare wish lists.
 */
#include "customers/ConsumerManager.h"

#include "customers/CashRegister.h"
#include "customers/ConsumerDatabase.h"
#include "customers/ConsumerGroup.h"
#include "customers/SlideController.h"
#include "customers/SlideManager.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"

namespace fp {

ConsumerManager* ConsumerManager::shared = nullptr;

void ConsumerManager::ConsumerCount::fields(eng::FieldVisitor& v) {
    v.field("consMin", consMin);
    v.field("consMax", consMax);
}

void ConsumerManager::fields(eng::FieldVisitor& v) {
    v.field("consumerCounts", consumerCounts);
    v.field("spawnDelay", spawnDelay);
    v.field("consumerGroup", consumerGroup);
    v.field("spawnPos", spawnPos);
    v.field("isSingleRing", isSingleRing);
    v.field("isMultiRing", isMultiRing);
    v.field("isWaterMelongRing", isWaterMelongRing);
    v.field("isBananaRing", isBananaRing);
    v.field("consMin", consMin);
    v.field("consMax", consMax);
    v.field("consumerSpawnCount", consumerSpawnCount);
    v.field("onboardingLimit", onboardingLimit);
    v.field("consumerData", consumerData);
    v.field("vipChance", vipChance);
    v.field("singleReward", singleReward);
    v.field("doubleReward", doubleReward);
    v.field("tripleReward", tripleReward);
    v.field("quadroReward", quadroReward);
    v.field("VipReward", VipReward);
    v.field("dropSlideReward", dropSlideReward);
    v.field("moneyBonus", moneyBonus);
    v.field("spawnGroupCount", spawnGroupCount);
}

void ConsumerManager::wake() {
    shared = this;
    // Saves the configured delay before start() overwrites spawnDelay; SpawnConsumers() puts it
    // back later.
    spawnTime = spawnDelay;
    moneyMultiplier = engine().prefs().getInt(keys::MoneyMultiplierFromTask.name, keys::MoneyMultiplierFromTask.def);
    cashRegister = world().findObjectOfType<CashRegister>();
    if (!consumerData) consumerData = world().findObjectOfType<ConsumerDatabase>(true);
}

void ConsumerManager::start() {
    gm = GameManager::gm;
    spawnDelay = kFirstSpawnDelay;
    slide = world().findObjectOfType<SlideController>();
    groups.clear();
    for (ConsumerGroup* g : world().findObjectsOfType<ConsumerGroup>()) groups.emplace_back(g);
    consumers = groups;
    if (gm && gm->isBonusLevel)
        for (auto& g : consumers)
            if (g) g->CreateConsumer();
    startRoutine(SpawnLoop());
}

void ConsumerManager::onDestroy() {
    // A manager that woke later may already have taken over the pointer, so only its own entry is
    // cleared.
    if (shared == this) shared = nullptr;
}

eng::Routine ConsumerManager::SpawnLoop() {
    for (;;) {
        // The delay is read afresh each round, so a change made by SpawnConsumers() counts from
        // the next wait.
        co_await eng::seconds(spawnDelay);
        if (!gm || gm->isFinish) co_return;
        // Index loop: a tick may append groups, and slide managers may be added by unlocks.
        for (std::size_t i = 0; i < gm->slides.size(); ++i) {
            SlideManager* sm = gm->slides[i].get();
            if (!sm) continue;
            // This compares the whole pool with one queue's capacity, while the next line looks at
            // that queue's own length.
            if (static_cast<int>(consumers.size()) < sm->consumerInputCapacity) SpawnConsumers();
            if (static_cast<int>(sm->consumers.size()) < sm->consumerInputCapacity) AddConsumer(*sm);
        }
    }
}

void ConsumerManager::SpawnConsumers() {
    if (!consumerGroup) return;
    eng::Vec3 at = spawnPos ? spawnPos->position() : object().position();
    // The first two groups appear further back and leave the starting delay in force; a spawn that
    // finds two or more restores the configured one.
    if (consumers.size() < 2) {
        at -= eng::kForward * kBehindSpawn;
    } else {
        spawnDelay = spawnTime;
    }
    eng::Object& made = world().instantiate(*consumerGroup, at, consumerGroup->rotation());
    made.setActive(true);  // the template may be kept inactive in the scene
    consumerSpawnPos = at;
    ConsumerGroup* group = made.get<ConsumerGroup>();
    if (!group) return;
    group->state = ConsumerGroup::State::NOTHING;
    consumers.emplace_back(group);
}

void ConsumerManager::AddConsumer(SlideManager& slideManager) {
    ConsumerGroup* idle = nullptr;
    for (auto& g : consumers)
        if (g && g->state == ConsumerGroup::State::NOTHING) {
            idle = g.get();
            break;
        }
    // A group made here is not queued at once: it stays idle until a later call finds it.
    if (!idle) {
        SpawnConsumers();
        return;
    }
    slideManager.consumers.emplace_back(idle);
    idle->slideManager = &slideManager;
    idle->cashRegister = cashRegister;
    // MOVE must be set before the filling, because a filling that yields no customer takes the
    // group out of the queue and back to NOTHING.
    idle->state = ConsumerGroup::State::MOVE;
    idle->CreateConsumer();
}

void ConsumerManager::RefreshGroups() {
    int neverSent = 0;
    // A restart recycles later and may reorder `consumers`; walk a copy of the current order.
    const std::vector<eng::Ref<ConsumerGroup>> order = consumers;
    for (const auto& g : order) {
        // A group keeps its slide after recycling, so an empty one means it has never reached a
        // slide. The first two such groups are left alone: with five groups of which only the
        // first has a slide, the fourth and fifth restart.
        if (!g || g->slide) continue;
        if (++neverSent > 2) g->ForceRestart();
    }
}

void ConsumerManager::StartVipCoolDown() {
    onVipCooldown = true;
    // Without this stop, an earlier countdown would end the new cooldown too soon.
    vipCoolDown_.stop();
    vipCoolDown_ = startRoutine(VipCoolDown());
}

eng::Routine ConsumerManager::VipCoolDown() {
    co_await eng::seconds(kVipCoolDown);
    onVipCooldown = false;
}

// Both factors are percentages, 100 being neutral: base 20 with multiplier 150 gives 30, and bonus
// 200 makes that 60.
int ConsumerManager::MoneyFor(int base) const { return moneyBonus * (base * moneyMultiplier / 100) / 100; }

// ---- wish lists ----

ConsumerManager::WishList ConsumerManager::TakeWishList() {
    if (spareWishLists_.empty()) {
        auto list = std::make_shared<std::vector<BotTask>>();
        list->reserve(consumerData ? consumerData->LongestWishList() : 1);
        return list;
    }
    WishList list = std::move(spareWishLists_.back());
    spareWishLists_.pop_back();
    return list;
}

void ConsumerManager::ReturnWishList(WishList list) {
    // The caller must move its reference in, or its own copy keeps the count above one. While
    // group and slide share a list, the first to let go changes nothing and the last one returns
    // it.
    if (!list || list.use_count() != 1) return;
    list->clear();
    list->reserve(consumerData ? consumerData->LongestWishList() : 1);  // lists first made without room
    spareWishLists_.push_back(std::move(list));
}

}  // namespace fp
