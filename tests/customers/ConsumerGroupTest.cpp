#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "customers/BotTask.h"
#include "customers/Consumer.h"
#include "customers/ConsumerDatabase.h"
#include "customers/ConsumerGroup.h"
#include "customers/ConsumerManager.h"
#include "customers/Mission.h"
#include "customers/SlideController.h"
#include "customers/SlideManager.h"
#include "engine/Engine.h"
#include "engine/NavAgent.h"
#include "engine/NavSurface.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"
#include "frame/AutoSave.h"
#include "frame/GameManager.h"
#include "frame/ObjectPool.h"
#include "frame/Timeslice.h"

namespace {

namespace fs = std::filesystem;
using fp::BotTask;
using fp::Consumer;
using fp::ConsumerGroup;
using fp::Mission;
using fp::Types;
using State = fp::ConsumerGroup::State;

// A small park built in code: ground to walk on, the game manager with the customer spawner, the
// tables, an item pool with the customer templates, one slide manager with one slide whose top is
// 12 units from its queue point, the spawn point and the exit.
//
//   spawn (0, 0, -10)   groups 1-2 appear at (0, 0, -20)   queue point (0, 0, 0), queue along +z
//   slide top (12, 0, 0): the group waits at (10, 0, 0)
struct Park {
    fs::path dir;
    std::unique_ptr<eng::Engine> engine;
    fp::GameManager* gm = nullptr;
    fp::ConsumerManager* manager = nullptr;
    fp::ConsumerDatabase* db = nullptr;
    fp::SlideManager* slideManager = nullptr;
    fp::SlideController* slide = nullptr;
    eng::Object* spawn = nullptr;

    struct Options {
        int playerLevel = 1;
        bool bonus = false;
        int onboardingLimit = 2;
        int vipChance = 0;
        int queueCapacity = 2;
        bool withSlide = true;
        bool singlePump = true;
        std::string cohort = {};
        std::string data = {};    // tables of the test's own; empty: the shipped ones
        std::string demand = {};
    };

    explicit Park(Options o) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("fp-groups-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        eng::EngineConfig cfg;
        cfg.dataDir = dir;
        cfg.memoryPrefs = true;
        cfg.seed = 11;
        cfg.cohort = o.cohort;
        engine = std::make_unique<eng::Engine>(std::move(cfg));
        eng::World& w = engine->world();
        fp::Timeslice::Start(w);
        engine->prefs().setInt("PlayerLevel", o.playerLevel);

        w.beginBatch();
        eng::Object& ground = w.create("Ground");
        ground.setLocalScale(eng::Vec3(80, 1, 80));
        ground.setPosition(eng::Vec3(0, -0.5f, 0));
        ground.add<eng::NavSurface>();

        w.create("AutoSave").add<fp::AutoSave>();
        eng::Object& gmObject = w.create("GameManager");
        gm = &gmObject.add<fp::GameManager>();
        gm->isBonusLevel = o.bonus;
        manager = &gmObject.add<fp::ConsumerManager>();

        db = &w.create("ConsumerDatabase").add<fp::ConsumerDatabase>();

        // Templates stay inactive, as in the scenes.
        eng::Object& templates = w.create("Templates", nullptr, false);
        auto customerTemplate = [&](const char* name) {
            eng::Object& t = w.create(name, &templates);
            t.tag = "Consumer";
            t.add<eng::NavAgent>();
            t.add<Mission>();
            t.add<Consumer>();
            return &t;
        };
        eng::Object* customer = customerTemplate("Customer");
        eng::Object* vip = customerTemplate("VipCustomer");
        eng::Object& groupTemplate = w.create("Group", &templates);
        groupTemplate.add<Mission>();
        groupTemplate.add<ConsumerGroup>();

        eng::Object& pool = w.create("ObjectPool", nullptr, false);
        auto& p = pool.add<fp::ObjectPool>();
        p.objects.resize(11);
        p.amountPool.assign(11, 0);
        p.objects[fp::ObjectPool::kCustomer] = customer;
        p.objects[fp::ObjectPool::kVipCustomer] = vip;
        p.amountPool[fp::ObjectPool::kCustomer] = 8;
        p.amountPool[fp::ObjectPool::kVipCustomer] = 1;
        pool.setActive(true);

        eng::Object& sm = w.create("SlideManager");
        slideManager = &sm.add<fp::SlideManager>();
        slideManager->consumerInputCapacity = o.queueCapacity;
        slideManager->waitPos = &w.create("WaitPos", &sm);
        if (o.withSlide) {
            eng::Object& s = w.create("Slide");
            s.add<Mission>();
            slide = &s.add<fp::SlideController>();
            eng::Object& top = w.create("Top", &s);
            top.setPosition(eng::Vec3(12, 0, 0));
            slide->topPos = &top;
            slideManager->slides.emplace_back(slide);
        }

        spawn = &w.create("SpawnPos");
        spawn->setPosition(eng::Vec3(0, 0, -10));
        eng::Object& exit = w.create("Exit");
        exit.tag = "ExitLocation";
        exit.setPosition(eng::Vec3(-20, 0, 20));

        manager->consumerGroup = &groupTemplate;
        manager->spawnPos = spawn;
        manager->spawnDelay = 3.0f;
        manager->onboardingLimit = o.onboardingLimit;
        manager->vipChance = o.vipChance;
        manager->isSingleRing = o.singlePump;
        w.endBatch();

        gm->slides = {slideManager};
        if (slide) gm->slideControllers = {slide};
        if (!o.data.empty()) {
            write(dir / "tables" / "ConsumerData.csv", o.data);
            write(dir / "tables" / "ConsumerDemandData.csv", o.demand);
            EXPECT_TRUE(db->ReadTables(dir / "tables"));
        }
    }
    ~Park() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static void write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    void run(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) engine->runFrame(1.0f / 60.0f);
    }
    ConsumerGroup& group(std::size_t i) { return *manager->consumers.at(i); }
};

std::vector<BotTask> wishes(const ConsumerGroup& g) { return *g.mission->tasks; }

// ---- spawning and walking ----

TEST(ConsumerGroup, GroupsAppearWithTheirWishesAndWalkToTheSlideAndToTheirQueueSpot) {
    Park park({});
    // The first ticks come every 0.1 s: one group each, 10 units behind the spawn point.
    park.run(0.15f);
    ASSERT_EQ(park.manager->consumers.size(), 1u);
    park.run(0.1f);
    ASSERT_EQ(park.manager->consumers.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(glm::length(park.group(i).object().position() - eng::Vec3(0, 0, -20)), 0, 1e-4f);
        EXPECT_EQ(park.group(i).slideManager.get(), park.slideManager);
        EXPECT_EQ(park.group(i).id, static_cast<int>(i));
    }
    // The opening-sequence rows of level 1: a first group of 2 single rings, then one of 4.
    EXPECT_EQ(wishes(park.group(0)), (std::vector<BotTask>{{Types::SINGLERING, 2, 0}}));
    EXPECT_EQ(wishes(park.group(1)), (std::vector<BotTask>{{Types::SINGLERING, 4, 0}}));
    ConsumerGroup& second = park.group(1);
    ASSERT_EQ(second.consumers.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        Consumer& c = *second.consumers[k];
        EXPECT_EQ(c.object().parent(), &second.object());
        EXPECT_EQ(c.myGroup.get(), &second);
        EXPECT_EQ(*c.mission->tasks, (std::vector<BotTask>{{Types::SINGLERING, 1, 0}}));
        EXPECT_EQ(c.mission->state, Mission::State::WAIT);
        EXPECT_EQ(c.goldAwardValue, 12);
        EXPECT_FLOAT_EQ(c.agent->stoppingDistance, 0.75f + 0.5f * static_cast<float>(k));
        EXPECT_EQ(c.agent->avoidancePriority, 55 + static_cast<int>(k));
    }

    park.run(15.0f);
    // The first group holds the slide and shows its list there; the second moved up the queue.
    ConsumerGroup& first = park.group(0);
    EXPECT_EQ(first.state, State::READY);
    EXPECT_EQ(first.slide.get(), park.slide);
    EXPECT_EQ(park.slide->group.get(), &first);
    EXPECT_FALSE(park.slide->isEmpty);
    EXPECT_EQ(park.slide->mission->tasks, first.mission->tasks);  // the same list, shared
    for (auto& c : first.consumers) {
        EXPECT_LT(glm::length(c->object().position() - eng::Vec3(10, 0, 0)), c->agent->stoppingDistance + 0.5f);
        EXPECT_EQ(c->slide.get(), park.slide);
    }

    EXPECT_EQ(second.state, State::INLINE);
    ASSERT_EQ(park.slideManager->consumers.size(), 2u);
    EXPECT_EQ(park.slideManager->consumers[0].get(), &second);
    const eng::Vec3 spot(0, 0, 1);  // first in the queue: 1 unit along the waiting point's forward axis
    for (auto& c : second.consumers)
        EXPECT_LT(glm::length(c->object().position() - spot), c->agent->stoppingDistance + 0.5f);

    // When the first group left the queue a third group object was made, at the spawn point itself,
    // and the period went back to the scene's 3 s; it was then sent as the second in line.
    ASSERT_EQ(park.manager->consumers.size(), 3u);
    EXPECT_NEAR(glm::length(park.manager->consumerSpawnPos - eng::Vec3(0, 0, -10)), 0, 1e-4f);
    EXPECT_FLOAT_EQ(park.manager->spawnDelay, 3.0f);
    ConsumerGroup& third = park.group(2);
    EXPECT_EQ(park.slideManager->consumers[1].get(), &third);
    EXPECT_EQ(third.state, State::INLINE);
    for (auto& c : third.consumers)
        EXPECT_LT(glm::length(c->object().position() - eng::Vec3(0, 0, 5)), c->agent->stoppingDistance + 0.5f);
}

TEST(ConsumerGroup, AGroupUpdatesThroughTheSchedulerOneGroupPerFrame) {
    Park park({});
    park.run(0.3f);
    const fp::Timeslice::Job* job = fp::Timeslice::FindJob(fp::Timeslice::Method::Update, "ConsumerGroup.Update");
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->budgetPerStep, 1);
    EXPECT_EQ(job->items.size(), 2u);  // the two group objects (the template is inactive)
}

TEST(ConsumerGroup, TheQueueRunsAlongTheWaitingPointsForwardAxisOrItsLeftInTheNewCashierCohorts) {
    struct Case {
        const char* cohort;
        eng::Vec3 step;  // one unit along the queue
    };
    const Case cases[] = {
        {"", eng::Vec3(0, 0, 1)},
        {"NewCashier - iOS", eng::Vec3(-1, 0, 0)},
        {"NewCashier - Android", eng::Vec3(-1, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cohort);
        Park park({.onboardingLimit = 0, .withSlide = false, .cohort = c.cohort});
        park.run(8.0f);
        ASSERT_EQ(park.slideManager->consumers.size(), 2u);
        for (std::size_t b = 0; b < 2; ++b) {
            ConsumerGroup& g = *park.slideManager->consumers[b];
            EXPECT_EQ(g.state, State::INLINE);
            const eng::Vec3 spot = c.step * (4.0f * static_cast<float>(b) + 1.0f);
            for (auto& m : g.consumers)
                EXPECT_LT(glm::length(m->object().position() - spot), m->agent->stoppingDistance + 0.5f);
        }
    }
}

// ---- filling ----

TEST(ConsumerGroup, MultipleAndQuadroRingsBringPartnersWhoRideAlongAndDoNotPay) {
    Park park({.onboardingLimit = 0,
               .data = "Case,Level,TEKLI POMPA,CIFT POMPA,KARPUZ POMPASI,MUZ POMPASI,Onboarding Stage,Customer Output\n"
                       "1,1,TRUE,FALSE,FALSE,FALSE,0,2",
               .demand = "Case,Customer Group,Demand,Rate\n1,2,1 Mavi-1 Muz,100"});
    park.run(0.15f);
    ASSERT_EQ(park.manager->consumers.size(), 1u);
    ConsumerGroup& g = park.group(0);
    // Each wishing customer, then its partners: multiple (1 partner), then quadro (3 partners).
    ASSERT_EQ(g.consumers.size(), 6u);
    Consumer& multiple = *g.consumers[0];
    Consumer& quadro = *g.consumers[2];
    EXPECT_EQ(*multiple.mission->tasks, (std::vector<BotTask>{{Types::MULTIPLERING, 1, 0}}));
    EXPECT_EQ(multiple.goldAwardValue, 24);
    ASSERT_EQ(multiple.mission->partners.size(), 1u);
    EXPECT_EQ(multiple.mission->partners[0].get(), g.consumers[1].get());
    EXPECT_EQ(*quadro.mission->tasks, (std::vector<BotTask>{{Types::QUADROLING, 1, 0}}));
    EXPECT_EQ(quadro.goldAwardValue, 48);
    ASSERT_EQ(quadro.mission->partners.size(), 3u);
    for (std::size_t k : {1u, 3u, 4u, 5u}) {
        Consumer& partner = *g.consumers[k];
        EXPECT_TRUE(partner.mission->tasks->empty());
        EXPECT_EQ(partner.mission->state, Mission::State::EMPTY);
        EXPECT_EQ(partner.myGroup.get(), &g);
    }
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_FLOAT_EQ(g.consumers[k]->stoppingDistance, 0.75f + 0.5f * static_cast<float>(k));
    EXPECT_EQ(g.totalGoldValue, 0);
}

TEST(ConsumerGroup, AVipGroupWantsOneUnicornAndTheNextWithinFiveSecondsIsNotVip) {
    Park park({.onboardingLimit = 0, .vipChance = 100});
    park.run(0.25f);
    ASSERT_EQ(park.manager->consumers.size(), 2u);
    ConsumerGroup& vip = park.group(0);
    EXPECT_EQ(wishes(vip), (std::vector<BotTask>{{Types::UNICORN, 1, 100}}));
    ASSERT_EQ(vip.consumers.size(), 1u);
    const auto& vipCopies = fp::ObjectPool::SharedInstance->lists[fp::ObjectPool::kVipCustomer];
    EXPECT_TRUE(std::any_of(vipCopies.begin(), vipCopies.end(),
                            [&](const eng::Ref<eng::Object>& o) { return o.get() == &vip.consumers[0]->object(); }))
        << "taken from the VIP slot of the pool";
    EXPECT_EQ(vip.consumers[0]->goldAwardValue, 120);
    EXPECT_EQ(vip.totalGoldValue, 120);
    EXPECT_EQ(park.gm->vipCounter, 1);
    EXPECT_TRUE(park.manager->onVipCooldown);
    // Filled 0.1 s later, on the cool-down: drawn from the tables.
    ASSERT_FALSE(wishes(park.group(1)).empty());
    EXPECT_NE(wishes(park.group(1)).front().type, Types::UNICORN);
    EXPECT_EQ(park.group(1).totalGoldValue, 0);
    park.run(5.0f);
    EXPECT_FALSE(park.manager->onVipCooldown);
}

TEST(ConsumerGroup, TheTablesAreAskedForLevelSixAtMostAndFallBackToTheLevelsFirstPump) {
    struct Case {
        int playerLevel;
        bool bonus;
        bool singlePump;
        int asked;               // endGameLevelID
        Types::Type onlyKind;    // every wish is of this kind
    };
    const Case cases[] = {
        {9, false, true, 6, Types::SINGLERING},    // level 6 rows, single pump only
        {4, false, false, 4, Types::QUADROLING},   // no pump flag set: level 4 starts with the banana pump
        {5, false, false, 5, Types::TRIPLERING},   // level 5 with the watermelon pump
        {3, true, false, 1, Types::SINGLERING},    // a bonus level asks level 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.playerLevel << (c.bonus ? " bonus" : ""));
        Park park({.playerLevel = c.playerLevel, .bonus = c.bonus, .onboardingLimit = 0, .singlePump = c.singlePump});
        park.run(0.15f);
        ASSERT_EQ(park.manager->consumers.size(), 1u);
        ConsumerGroup& g = park.group(0);
        EXPECT_EQ(g.endGameLevelID, c.asked);
        ASSERT_FALSE(wishes(g).empty());
        for (const BotTask& t : wishes(g)) EXPECT_EQ(t.type, c.onlyKind);
        EXPECT_FALSE(g.consumers.empty());
    }
}

// ---- after the slide ----

TEST(ConsumerGroup, TheLastFloatTakenReleasesTheSlideAndTheExitCountsAndRecyclesTheGroup) {
    Park park({});
    park.run(15.0f);
    ConsumerGroup& g = park.group(0);
    ASSERT_EQ(g.state, State::READY);
    // One customer takes its float (as its float search does) and rides; the other still waits.
    g.consumers[0]->mission->state = Mission::State::SLIDING;
    g.DecreaseTask(Types::SINGLERING);
    EXPECT_EQ(g.state, State::READY) << "one single ring is still wanted";
    EXPECT_EQ(wishes(g), (std::vector<BotTask>{{Types::SINGLERING, 1, 0}}));
    EXPECT_EQ(park.slide->group.get(), &g);
    g.consumers[1]->mission->state = Mission::State::SLIDING;
    g.DecreaseTask(Types::SINGLERING);
    EXPECT_EQ(g.state, State::FINISH);
    EXPECT_TRUE(park.slide->isEmpty);
    EXPECT_FALSE(park.slide->group);
    EXPECT_TRUE(wishes(g).empty());

    // Everyone reaches the exit: the group is counted once and recycled.
    std::vector<Consumer*> members;
    for (auto& c : g.consumers) members.push_back(c.get());
    members[0]->mission->state = Mission::State::FINISH;
    g.CheckRestart();
    EXPECT_FALSE(g.isFinish) << "one member is still on its way";
    members[1]->mission->state = Mission::State::FINISH;
    g.CheckRestart();
    g.CheckRestart();
    EXPECT_TRUE(g.isFinish);
    EXPECT_EQ(park.gm->consumerCounter, 1);
    EXPECT_EQ(park.engine->prefs().getInt("ConsumerCount", 0), 1);
    park.run(0.6f);
    for (Consumer* c : members) {
        EXPECT_FALSE(c->object().activeSelf()) << "back in the pool";
        EXPECT_EQ(c->object().parent(), nullptr);
        EXPECT_FALSE(c->myGroup);
    }
    park.run(2.0f);
    // Idle at the end of the rotation, at the spawn point, until the spawn loop sends it again.
    EXPECT_EQ(park.manager->consumers.back().get(), &g);
    EXPECT_NEAR(glm::length(g.object().position() - eng::Vec3(0, 0, -10)), 0, 1e-4f);
    EXPECT_TRUE(g.state == State::NOTHING || g.state == State::MOVE || g.state == State::WAIT);
}

// Each filling gives a group a list of its own; a list goes back to the manager, emptied, only once
// neither its group nor the slide that showed it holds it, and the next filling takes it again.
TEST(ConsumerGroup, AWishListLetGoByItsGroupAndItsSlideIsEmptiedAndServesALaterFilling) {
    Park park({});
    park.run(15.0f);
    ConsumerGroup& first = park.group(0);
    ConsumerGroup& second = park.group(1);
    ASSERT_EQ(first.state, State::READY);
    const std::vector<BotTask>* served = first.mission->tasks.get();
    for (auto& c : first.consumers) {
        c->mission->state = Mission::State::SLIDING;
        first.DecreaseTask(Types::SINGLERING);
    }
    ASSERT_EQ(first.state, State::FINISH);
    // The slide is kept busy for a while, so that the first group is refilled while the slide
    // still shows its emptied list.
    park.slide->isEmpty = false;
    for (auto& c : first.consumers) c->mission->state = Mission::State::FINISH;
    first.CheckRestart();
    park.run(3.0f);
    ASSERT_EQ(first.state, State::NOTHING);
    const std::size_t spare = park.manager->SpareWishLists();
    ASSERT_GT(spare, 0u) << "the lists the slide and the refilled groups let go of";
    first.CreateConsumer();
    EXPECT_NE(first.mission->tasks.get(), served);
    EXPECT_FALSE(wishes(first).empty());
    EXPECT_EQ(park.slide->mission->tasks.get(), served) << "the slide still shows it";
    EXPECT_EQ(park.manager->SpareWishLists() + 1, spare)
        << "the filling took a kept list and gave none back: the slide still holds the old one";

    // The next group takes the slide and shows its own list there: the served one is let go.
    park.slide->isEmpty = true;
    park.run(15.0f);
    ASSERT_EQ(second.state, State::READY);
    EXPECT_EQ(park.slide->mission->tasks, second.mission->tasks);
    for (std::size_t i = 0; i < park.manager->consumers.size(); ++i) {
        EXPECT_NE(park.group(i).mission->tasks.get(), served) << "group " << i;
        for (std::size_t k = 0; k < i; ++k)
            EXPECT_NE(park.group(i).mission->tasks, park.group(k).mission->tasks) << "groups " << k << " and " << i;
    }
    const fp::ConsumerManager::WishList next = park.manager->TakeWishList();
    EXPECT_EQ(next.get(), served);
    EXPECT_TRUE(next->empty());
    EXPECT_GE(next->capacity(), park.db->LongestWishList());
}

TEST(ConsumerGroup, ANewPumpRestartsOnlyTheThirdAndLaterGroupsThatNeverHadASlide) {
    Park park({.onboardingLimit = 0, .queueCapacity = 4, .withSlide = false});
    park.run(3.5f);  // 0.1 s ticks until a third group is made, then the scene's 3 s
    ASSERT_EQ(park.manager->consumers.size(), 4u);
    std::vector<int> ids;
    for (std::size_t i = 0; i < 4; ++i) ids.push_back(park.group(i).id);
    park.manager->RefreshGroups();
    park.run(1.2f);
    EXPECT_EQ(park.group(0).id, ids[0]);
    EXPECT_EQ(park.group(1).id, ids[1]);
    EXPECT_GT(park.group(2).id, ids[3]);  // refilled: a later spawn count
    EXPECT_GT(park.group(3).id, ids[3]);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(park.group(i).consumers.empty());
}

}  // namespace
