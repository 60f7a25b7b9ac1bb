// The cannon slide in a real park, headless: buying it through its zone chain, its customers'
// arrival, boarding and flight, the player's shot and its payout, and the restore after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "attractions/cannon/CannonConsumer.h"
#include "attractions/cannon/CannonController.h"
#include "app/headless/StateDump.h"
#include "attractions/cannon/CannonManager.h"
#include "economy/Purchase.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/Tween.h"
#include "frame/GameManager.h"
#include "frame/ObjectPool.h"
#include "tests/attractions/CannonPark.h"

namespace {

using cannontest::CannonPark;
using State = fp::CannonConsumer::State;

// Lines of the run's event log naming `name` (e.g. "level1-Unlock-Cannon1").
int eventsNamed(const scenario::RunFolder& folder, const std::string& name) {
    std::ifstream in(folder.data() / "events.jsonl");
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"name\":\"" + name + "\"") != std::string::npos) ++n;
    return n;
}

// Values set in the data folder before the game starts (a first run that only writes them).
void presetPrefs(const scenario::RunFolder& folder, const std::vector<std::pair<std::string, int>>& values) {
    CannonPark setup(folder, "setup");
    ASSERT_TRUE(setup.ok());
    for (const auto& [key, value] : values) setup.engine().prefs().setInt(key, value);
    setup.quit();
}

fp::Purchase* zone(CannonPark& park, int k) {
    eng::Object* o = park.world().findByName("BuyCannon" + std::to_string(k), true);
    return o ? o->get<fp::Purchase>() : nullptr;
}

bool listed(fp::Purchase* z) {
    const auto& list = fp::GameManager::gm->purchaseList;
    return std::find(list.begin(), list.end(), eng::Ref<fp::Purchase>(z)) != list.end();
}

// Walks to the start money, collects it, then stands on the first cannon zone until it is bought.
void buyFirstCannon(CannonPark& park) {
    // The start money bursts into notes beside the player, which come to it as it walks past.
    ASSERT_TRUE(park.walkTo("PlayerSpot"));
    ASSERT_TRUE(park.runUntil([&] { return park.wallet() >= 80; }, 10)) << "wallet " << park.wallet();
    ASSERT_TRUE(park.walkTo("BuyCannon1"));
    ASSERT_TRUE(park.runUntil([&] { return park.cannon() != nullptr; }, 20)) << "wallet " << park.wallet();
}

TEST(CannonSlide, BuyingTheFirstZoneShowsTheCannonAndOpensOnlyTheNextZone) {
    scenario::RunFolder folder;
    CannonPark park(folder);
    ASSERT_TRUE(park.ok());
    park.runFor(0.5);
    EXPECT_TRUE(zone(park, 1)->object().activeInHierarchy());
    EXPECT_FALSE(zone(park, 2)->object().activeSelf());
    EXPECT_FALSE(zone(park, 3)->object().activeSelf());
    ASSERT_NO_FATAL_FAILURE(buyFirstCannon(park));
    park.runFor(1);
    EXPECT_EQ(park.wallet(), 30);
    EXPECT_EQ(park.engine().prefs().getInt("CannonSold-1", 0), 1);
    EXPECT_EQ(eventsNamed(folder, "level1-Unlock-Cannon1"), 1);
    EXPECT_TRUE(zone(park, 1)->isFinish);
    EXPECT_TRUE(listed(zone(park, 2)));
    EXPECT_TRUE(zone(park, 2)->object().activeSelf());
    EXPECT_FALSE(listed(zone(park, 3)));
    EXPECT_FALSE(zone(park, 3)->object().activeSelf());
    // The cannon stands on its own now and its body popped in back to full size.
    EXPECT_EQ(park.cannon()->object().parent()->parent(), nullptr);
    park.runFor(2.5);
    EXPECT_NEAR(park.find("Cannon1")->child(0)->localScale().x, 1.0f, 1e-3f);
}

// ---- the ride ----------------------------------------------------------------------------------

struct PayoutCase {
    const char* name;
    int moneyMultiplier;  // percent won from tasks
    int pickups;          // what one shot pays
};

void PrintTo(const PayoutCase& c, std::ostream* os) { *os << c.name; }

class CannonShot : public ::testing::TestWithParam<PayoutCase> {};

TEST_P(CannonShot, RidersArriveBoardAndAreShotOnThePlayersPressPayingOnce) {
    const PayoutCase& c = GetParam();
    scenario::RunFolder folder;
    presetPrefs(folder, {{"CannonSold-1", 1}, {"MoneyMultiplierFromTask", c.moneyMultiplier}});
    CannonPark park(folder);
    ASSERT_TRUE(park.ok());
    fp::CannonController* cannon = nullptr;
    ASSERT_TRUE(park.runUntil([&] { return (cannon = park.cannon()) != nullptr; }, 1));
    EXPECT_EQ(cannon->Payout(), c.pickups);
    const double started = park.clock();

    // The first customer: one full interval after the start, 5 units west of the main slides' queue point.
    ASSERT_TRUE(park.runUntil([&] { return !cannon->consumerQueue.empty(); }, 11));
    EXPECT_NEAR(park.clock() - started, 10.0, 0.1);
    fp::CannonConsumer* first = cannon->consumerQueue.front().get();
    EXPECT_NEAR(glm::length(first->object().position() - eng::Vec3(5, 0, 8)), 0, 0.3f);
    EXPECT_EQ(first->state, State::GOINGTOSLIDE);

    // It walks to the line, climbs in, and the cannon gets ready: button up, pop-up shown.
    ASSERT_TRUE(park.runUntil([&] { return cannon->readyToShot; }, 20));
    EXPECT_EQ(first->state, State::INSIDECANNON);
    EXPECT_EQ(cannon->myConsumer.get(), first);
    EXPECT_NEAR(glm::length(first->object().position() - cannon->topPos->position()), 0, 0.05f);
    EXPECT_NEAR(cannon->cannonButton->localPosition().y, fp::CannonController::kButtonReady, 1e-3f);
    EXPECT_GT(cannon->readyPopup->localScale().x, 0.5f);

    // The press: paid once, even when the player steps off and on again during the shot.
    const int before = park.wallet();
    ASSERT_TRUE(park.walkTo("CannonButton"));
    ASSERT_TRUE(park.runUntil([&] { return first->state == State::SLIDE; }, 5));
    ASSERT_TRUE(park.walkTo("PlayerSpot"));
    float highest = -1, westmost = 100;
    bool sawFuseBurning = false;
    park.runUntil([&] {
        highest = std::max(highest, first->object().position().y);
        westmost = std::min(westmost, first->object().position().x);
        sawFuseBurning = sawFuseBurning || park.engine().tweens().isTweening(cannon->fire.get());
        return !park.walking();
    }, 3);
    ASSERT_TRUE(park.walkTo("CannonButton"));
    park.runUntil([&] {
        highest = std::max(highest, first->object().position().y);
        westmost = std::min(westmost, first->object().position().x);
        return !park.walking() && first->state == State::GOINGOUTSIDE;
    }, 6);
    park.runFor(1.0);
    EXPECT_EQ(park.wallet(), before + c.pickups);
    EXPECT_NEAR(cannon->cannonButton->localPosition().y, fp::CannonController::kButtonPressed, 1e-3f);
    EXPECT_TRUE(sawFuseBurning);

    // The flight: up to the top of the arc and down into the pool, then out of it.
    EXPECT_NEAR(highest, cannon->slidePos[1]->position().y, 0.05f);
    EXPECT_NEAR(westmost, cannon->slidePos[3]->position().x, 0.05f);
    EXPECT_EQ(first->state, State::GOINGOUTSIDE);
    EXPECT_EQ(cannon->IndexOf(first), -1);

    // It leaves through the exit and goes back to the pool; the pool does not grow.
    ASSERT_TRUE(park.runUntil([&] { return !first->object().activeSelf(); }, 20));
    EXPECT_EQ(fp::ObjectPool::SharedInstance->lists[fp::ObjectPool::kCannonCustomer].size(), 4u);

    // The next rider climbs in and a new press pays again.
    ASSERT_TRUE(park.runUntil([&] { return cannon->readyToShot; }, 15));
    const int second = park.wallet();
    ASSERT_TRUE(park.walkTo("PlayerSpot"));
    park.runUntil([&] { return !park.walking(); }, 3);
    ASSERT_TRUE(park.walkTo("CannonButton"));
    park.runFor(4);
    EXPECT_EQ(park.wallet(), second + c.pickups);
}

INSTANTIATE_TEST_SUITE_P(Payouts, CannonShot,
                         ::testing::Values(PayoutCase{"DefaultRewards", 100, 24},
                                           PayoutCase{"MultiplierFromTask150", 150, 36}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CannonSlide, PressWithNoRiderReadyPaysNothing) {
    scenario::RunFolder folder;
    presetPrefs(folder, {{"CannonSold-1", 1}});
    CannonPark park(folder);
    ASSERT_TRUE(park.ok());
    park.runFor(3);  // the start money has come in
    const int before = park.wallet();
    ASSERT_TRUE(park.walkTo("CannonButton"));
    park.runFor(4);
    EXPECT_EQ(park.wallet(), before);
    EXPECT_FALSE(park.cannon()->readyToShot);
    EXPECT_NEAR(park.cannon()->cannonButton->localPosition().y, fp::CannonController::kButtonPressed, 1e-3f);
}

TEST(CannonSlide, LineNeverHoldsMoreThanMaxCustomerAndRefillsAFullIntervalAfterAShot) {
    scenario::RunFolder folder;
    presetPrefs(folder, {{"CannonSold-1", 1}});
    CannonPark park(folder);
    ASSERT_TRUE(park.ok());
    fp::CannonController* cannon = nullptr;
    ASSERT_TRUE(park.runUntil([&] { return (cannon = park.cannon()) != nullptr; }, 1));
    std::size_t most = 0;
    ASSERT_TRUE(park.runUntil([&] {
        most = std::max(most, cannon->consumerQueue.size());
        return cannon->consumerQueue.size() == 4;
    }, 45));
    park.runFor(15);
    EXPECT_EQ(cannon->consumerQueue.size(), 4u);
    EXPECT_EQ(most, 4u);
    ASSERT_TRUE(cannon->readyToShot);
    ASSERT_TRUE(park.walkTo("CannonButton"));
    ASSERT_TRUE(park.runUntil([&] { return cannon->consumerQueue.size() == 3; }, 5));
    const double freed = park.clock();
    ASSERT_TRUE(park.runUntil([&] { return cannon->consumerQueue.size() == 4; }, 12));
    EXPECT_NEAR(park.clock() - freed, 10.0, 0.1);
}

TEST(CannonSlide, StateDumpListsTheCannonWithItsWaitingRiders) {
    scenario::RunFolder folder;
    presetPrefs(folder, {{"CannonSold-1", 1}});
    CannonPark park(folder);
    ASSERT_TRUE(park.ok());
    ASSERT_TRUE(park.runUntil([&] { return park.cannon() && park.cannon()->consumerQueue.size() == 2; }, 25));
    const nlohmann::json dump = app::StateDump::snapshot(park.engine());
    int cannons = 0;
    for (const auto& a : dump["attractions"])
        if (a["kind"] == "cannon") {
            ++cannons;
            EXPECT_EQ(a["name"], "Controller");
            EXPECT_EQ(a["active"], true);
            EXPECT_EQ(a["waiting"], 2);
            EXPECT_EQ(a["pile"], 0);
        }
    EXPECT_EQ(cannons, 1);
}

TEST(CannonSlide, TheBotFiresTheCannonWhenARiderIsReadyAndIsPaid) {
    scenario::RunFolder folder;
    presetPrefs(folder, {{"CannonSold-1", 1}});
    CannonPark park(folder, "bot", true);
    ASSERT_TRUE(park.ok());
    fp::CannonController* cannon = nullptr;
    ASSERT_TRUE(park.runUntil([&] { return (cannon = park.cannon()) != nullptr && cannon->readyToShot; }, 30));
    // The bot may buy the other cannon zones (50 each) meanwhile: what they took is counted back.
    auto bought = [&] { return (zone(park, 2)->isFinish ? 50 : 0) + (zone(park, 3)->isFinish ? 50 : 0); };
    const int before = park.wallet() + bought();
    fp::CannonConsumer* rider = cannon->myConsumer.get();
    ASSERT_NE(rider, nullptr);
    ASSERT_TRUE(park.runUntil([&] { return rider->state == State::SLIDE; }, 10)) << "the bot did not fire";
    park.runFor(3);
    EXPECT_EQ(park.wallet() + bought() - before, cannon->Payout());
}

// ---- restore ------------------------------------------------------------------------------------

TEST(CannonSlide, ReloadWithTheCannonBoughtBringsItBackWithoutTheUnlockEvent) {
    scenario::RunFolder folder;
    {
        CannonPark park(folder, "first");
        ASSERT_TRUE(park.ok());
        ASSERT_NO_FATAL_FAILURE(buyFirstCannon(park));
        park.runFor(1);
        park.quit();
    }
    ASSERT_EQ(eventsNamed(folder, "level1-Unlock-Cannon1"), 1);
    CannonPark park(folder, "second");
    ASSERT_TRUE(park.ok());
    park.runFor(1);
    ASSERT_NE(park.cannon(), nullptr);
    EXPECT_EQ(park.cannon()->object().parent()->parent(), nullptr);
    EXPECT_EQ(eventsNamed(folder, "level1-Unlock-Cannon1"), 1);
    EXPECT_TRUE(zone(park, 1)->isFinish);
    EXPECT_FALSE(zone(park, 1)->object().activeSelf());
    // Customers come again.
    ASSERT_TRUE(park.runUntil([&] { return !park.cannon()->consumerQueue.empty(); }, 11));
}

// Only the first zone of the chain not bought is open after a restart, whatever was bought before.
struct ChainCase {
    const char* name;
    std::vector<int> bought;  // zone ids stored as bought
    int open;                 // the only zone open (0: none)
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class CannonChainRestore : public ::testing::TestWithParam<ChainCase> {};

TEST_P(CannonChainRestore, OpensOnlyTheZoneAfterTheLastBought) {
    const ChainCase& c = GetParam();
    scenario::RunFolder folder;
    std::vector<std::pair<std::string, int>> prefs;
    for (int id : c.bought) prefs.emplace_back("CannonSold-" + std::to_string(id), 1);
    presetPrefs(folder, prefs);
    CannonPark park(folder);
    ASSERT_TRUE(park.ok());
    park.runFor(1);
    for (int k = 1; k <= 3; ++k) {
        fp::Purchase* z = zone(park, k);
        const bool bought = std::find(c.bought.begin(), c.bought.end(), k) != c.bought.end();
        EXPECT_EQ(z->isFinish, bought) << "zone " << k;
        EXPECT_EQ(listed(z), k == c.open) << "zone " << k;
        EXPECT_EQ(z->object().activeSelf(), k == c.open) << "zone " << k;
    }
    EXPECT_EQ(eventsNamed(folder, "level1-Unlock-Cannon1") + eventsNamed(folder, "level1-Unlock-Cannon2") +
                  eventsNamed(folder, "level1-Unlock-Cannon3"),
              0);
}

INSTANTIATE_TEST_SUITE_P(Chains, CannonChainRestore,
                         ::testing::Values(ChainCase{"NothingBought", {}, 1}, ChainCase{"FirstBought", {1}, 2},
                                           ChainCase{"TwoBought", {1, 2}, 3}, ChainCase{"AllBought", {1, 2, 3}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
