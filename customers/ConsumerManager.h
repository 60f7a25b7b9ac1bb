#pragma once
// ConsumerManager: the level's customer spawner (on the game manager's object). It keeps the
// reusable customer groups, sends idle ones into the waiting queue of every slide manager, and
// holds what a filled group needs: the pump flags (which floats may be wished), the VIP chance and
// the money per customer.
//
// Spawn loop (from its start, which comes when it is first enabled; the pump unlock actions enable
// it): the first ticks come every 0.1 s; every tick, until the level is finished, for each slide
// manager of the level in order, a group object is created while there are fewer than that
// manager's consumerInputCapacity, and an idle group is sent while its queue is shorter than that.
// The first two groups appear 10 units behind spawnPos (− world forward); a group created when
// there are already two appears at spawnPos and sets the period back to spawnTime.
//
// Money: a customer pays moneyBonus × (base × moneyMultiplier ÷ 100) ÷ 100 with integer divisions
// (12, 24, 36, 48 for the four rings and 120 for a VIP with the defaults).
#include <memory>
#include <vector>

#include "customers/BotTask.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class Object;
}

namespace fp {

class ConsumerGroup;
class ConsumerDatabase;
class SlideManager;
class SlideController;
class CashRegister;
class GameManager;

class ConsumerManager : public eng::ComponentOf<ConsumerManager> {
public:
    // Scene data of group sizes; not read by the game.
    struct ConsumerCount {
        int consMin = 0;
        int consMax = 0;
        void fields(eng::FieldVisitor& v);
    };

    static constexpr float kFirstSpawnDelay = 0.1f;  // seconds between the first ticks
    static constexpr float kBehindSpawn = 10.0f;     // units behind spawnPos for the first two groups
    static constexpr float kVipCoolDown = 5.0f;      // seconds after a VIP group without another

    static ConsumerManager* shared;  // the running level's manager, set at wake-up

    // ---- fields, in declaration order ----
    std::vector<ConsumerCount> consumerCounts;       // not read
    std::vector<eng::Ref<ConsumerGroup>> groups;     // groups placed in the scene, found at start
    std::vector<eng::Ref<ConsumerGroup>> consumers;  // every group object of the level, in rotation order
    eng::Ref<SlideController> slide;                 // a slide found at start; not read
    eng::Ref<GameManager> gm;                        // found at start
    float spawnDelay = 1;                            // seconds between ticks (scene: becomes spawnTime)
    eng::Ref<eng::Object> consumerGroup;             // the group template (scene)
    eng::Ref<eng::Object> spawnPos;                  // where groups appear and recycled groups wait (scene)
    bool isSingleRing = false;                       // the single pump is owned (set by its unlock action)
    bool isMultiRing = false;                        // the double pump
    bool isWaterMelongRing = false;                  // the watermelon pump
    bool isBananaRing = false;                       // the banana pump
    int consMin = 0;                                 // not read
    int consMax = 0;                                 // not read
    eng::Ref<CashRegister> cashRegister;             // the level's register, found at wake-up
    int consumerSpawnCount = 0;                      // groups filled so far in this scene load (scene; tutorials set it)
    int onboardingLimit = 0;                         // first groups that use the opening-sequence rows (scene)
    eng::Ref<ConsumerDatabase> consumerData;         // the tables (scene; found by type when left out)
    int vipChance = 0;                               // percent chance a filled group is a VIP group (scene)
    bool onVipCooldown = false;                      // a VIP group was made less than 5 s ago
    int singleReward = 10;                           // base money per customer by float kind (scene)
    int doubleReward = 20;
    int tripleReward = 30;
    int quadroReward = 40;
    int VipReward = 100;
    int dropSlideReward = 20;                        // read by the drop slide
    int moneyMultiplier = 100;                       // percent, "MoneyMultiplierFromTask" read at wake-up
    int moneyBonus = 120;                            // percent, the money bonus of every level
    eng::Vec3 consumerSpawnPos{0};                   // where the last group was created
    int spawnGroupCount = 0;                         // not read
    float spawnTime = 0;                             // seconds, the scene's spawnDelay taken at wake-up

    int executionOrder() const override { return -50; }  // after the game manager, before the groups
    // "consumerCounts", "spawnDelay", "consumerGroup", "spawnPos", "isSingleRing", "isMultiRing",
    // "isWaterMelongRing", "isBananaRing", "consMin", "consMax", "consumerSpawnCount",
    // "onboardingLimit", "consumerData", "vipChance", the six rewards, "moneyBonus", "spawnGroupCount"
    void fields(eng::FieldVisitor& v) override;
    // shared; spawnTime := spawnDelay; the multiplier from the store; the register; the database.
    void wake() override;
    // spawnDelay := 0.1; lists the scene's groups (and fills them in a bonus level); starts the loop.
    void start() override;
    void onDestroy() override;

    // ---- operations ----
    // Sends the first idle group to `slideManager`'s queue (MOVE, filled), or creates a group
    // when none is idle (used on a later tick).
    void AddConsumer(SlideManager& slideManager);
    // Creates one group object (NOTHING) and appends it to `consumers`.
    void SpawnConsumers();
    // After a new kind of pump is bought: every group after the second of those never given a
    // slide is restarted, so that at most two keep wishes drawn without the new pump.
    void RefreshGroups();

    // A VIP group was just made: no other for 5 s.
    void StartVipCoolDown();
    // What a customer pays for `base` money: moneyBonus × (base × moneyMultiplier ÷ 100) ÷ 100.
    int MoneyFor(int base) const;

    // ---- wish lists ----
    // Every filling gives its group a list of its own (the slide the group left keeps showing the
    // old one), so lists that no group or slide holds any more are kept here, emptied, for the next
    // fillings: filling a group then allocates nothing.
    using WishList = std::shared_ptr<std::vector<BotTask>>;
    // An empty list no one else holds: a kept one, else a new one with room for the longest table
    // wish list.
    WishList TakeWishList();
    // `list` as let go by its holder: kept (emptied) when no one else holds it.
    void ReturnWishList(WishList list);
    std::size_t SpareWishLists() const { return spareWishLists_.size(); }

private:
    eng::Routine SpawnLoop();
    eng::Routine VipCoolDown();
    eng::RoutineHandle vipCoolDown_;
    std::vector<WishList> spareWishLists_;
};

}  // namespace fp
