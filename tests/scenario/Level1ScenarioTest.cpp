// Level scene 1 played through the input timeline as a player walks it: boxes from the box area,
// the pump, floats to the slide the waiting group wants, the ride, the payment, the register, the
// wallet; and what a restart of the game brings back.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "customers/CashRegister.h"
#include "customers/Consumer.h"
#include "customers/ConsumerGroup.h"
#include "customers/SlideController.h"
#include "economy/Purchase.h"
#include "frame/Keys.h"
#include "frame/ObjectType.h"
#include "player/PlayerInventory.h"
#include "production/Producer.h"
#include "tests/cli/CliRun.h"
#include "tests/scenario/ParkSession.h"

namespace {

using fp::Types;
using scenario::ParkSession;
using scenario::RunFolder;
using clitest::RunResult;

constexpr int kStartMoney = 75;  // the three start piles of level scene 1
constexpr int kSingleRingPay = 12;  // 120 % × (10 × 100 % ÷ 100) ÷ 100

// The first part of the road, the same in both scenarios: collect the start money, fill the stack at
// the box area, feed the pump, take the floats and stand in the slide's delivery zone.
constexpr const char* kToTheSlide =
    "3 walkto StartMoneySpot\n"
    "7 walkto BoxArea\n"
    "20 walkto Pump1Input\n"
    "40 walkto Pump1Output\n"
    "52 walkto Slide1Delivery\n";

// The level's parts, looked up once the level scene runs.
struct Park {
    fp::PlayerInventory* inv = nullptr;
    fp::Producer* pump = nullptr;
    fp::SlideController* slide = nullptr;
    fp::CashRegister* reg = nullptr;

    static Park of(ParkSession& s) {
        Park p;
        if (eng::Object* o = s.find("Player")) p.inv = o->get<fp::PlayerInventory>();
        if (eng::Object* o = s.find("Pump1")) p.pump = o->get<fp::Producer>();
        if (eng::Object* o = s.find("Slide1")) p.slide = o->get<fp::SlideController>();
        if (eng::Object* o = s.find("CashRegister")) p.reg = o->get<fp::CashRegister>();
        return p;
    }
    bool complete() const { return inv && pump && slide && reg; }
};

// The road starts at the pump and the first slide, which level 1 sells for its start money; these
// scenarios begin with both already bought, as a restart after buying them would.
void boughtPumpAndFirstSlide(eng::PreferenceStore& prefs) {
    prefs.setInt(fp::keys::SinglePumpisSold.name, 1);
    prefs.setInt(fp::keys::compose("1", fp::keys::SlideisSold.name), 1);
}

// Runs until level scene 1 is up (the first scene loads it) and its parts are there.
Park enterLevel1(ParkSession& s) {
    EXPECT_TRUE(s.runUntil([&] { return s.sceneName() == "Level1" && Park::of(s).complete(); }, 10))
        << "level scene 1 did not come up; scene " << s.sceneName();
    return Park::of(s);
}

std::vector<Types::Type> kinds(const std::vector<eng::Ref<fp::ObjectType>>& items) {
    std::vector<Types::Type> out;
    for (const auto& it : items) out.push_back(it ? it->type : Types::DEFLATED_pink);
    return out;
}

std::vector<Types::Type> times(int n, Types::Type t) { return std::vector<Types::Type>(static_cast<std::size_t>(n), t); }

int wanted(const std::vector<fp::BotTask>& tasks) {
    int n = 0;
    for (const auto& t : tasks) n += t.total;
    return n;
}

// Watches every customer each frame and adds up what each one pays when it starts paying.
struct Payments {
    int total = 0;
    std::vector<int> each;
    std::map<const fp::Consumer*, bool> paying;

    void watch(ParkSession& s) {
        s.onFrame = [this, &s] {
            for (const fp::Consumer* c : s.world().findObjectsOfType<fp::Consumer>()) {
                bool& was = paying[c];
                if (c->isPaid && !was) {
                    total += c->goldAwardValue;
                    each.push_back(c->goldAwardValue);
                }
                was = c->isPaid;
            }
        };
    }
};

TEST(Level1Scenario, BoxesBecomeFloatsRidesAndExactlyTheCustomersGoldReachesTheWallet) {
    RunFolder folder;
    int wallet = 0;
    {
        ParkSession s(folder, std::string(kToTheSlide) + "60 walkto CashRegisterZone\n");
        ASSERT_TRUE(s.ok());
        boughtPumpAndFirstSlide(s.prefs());
        Payments pay;
        pay.watch(s);
        Park park = enterLevel1(s);
        ASSERT_TRUE(park.complete());

        s.runTo(6.9);
        EXPECT_EQ(park.inv->coin, kStartMoney) << "the start piles hold the level's start money";

        // Box area: five boxes, one every 1.5 s; standing there two intervals longer gives no sixth.
        s.runTo(16.9);
        EXPECT_EQ(park.inv->maxItem, 5);
        EXPECT_EQ(kinds(park.inv->items), times(5, Types::BOX));
        s.runTo(19.9);
        EXPECT_EQ(kinds(park.inv->items), times(5, Types::BOX)) << "a sixth box is not handed over";

        // The pump takes every box (three at once, the others as unboxing makes room) and stops with
        // its output full.
        s.runTo(39.9);
        EXPECT_TRUE(park.inv->items.empty());
        EXPECT_EQ(park.pump->outputObjects.size(), 3u);
        EXPECT_TRUE(park.pump->isOutputCapacityFull);
        EXPECT_EQ(park.pump->inputObjects.size(), 2u);

        // The output zone: the floats of all five boxes.
        s.runTo(51.9);
        EXPECT_EQ(kinds(park.inv->items), times(5, Types::SINGLERING));
        EXPECT_TRUE(park.pump->inputObjects.empty());
        EXPECT_TRUE(park.pump->outputObjects.empty());

        // The first group stands at the slide wishing for single rings.
        fp::ConsumerGroup* group = park.slide->group.get();
        ASSERT_NE(group, nullptr) << "a customer group waits at the slide";
        EXPECT_EQ(group->state, fp::ConsumerGroup::State::READY);
        const int wishes = wanted(group->wishList());
        EXPECT_GE(wishes, 1);
        for (const auto& t : group->wishList()) EXPECT_EQ(t.type, Types::SINGLERING);

        // Delivery: the wished floats are taken; the rest are stocked on the slide for later groups.
        ASSERT_TRUE(s.runUntil([&] { return wanted(group->wishList()) == 0; }, 58)) << "the group got its floats";
        s.runTo(59.9);
        EXPECT_TRUE(park.inv->items.empty());
        EXPECT_EQ(park.inv->coin, kStartMoney) << "nobody pays while the player is away from the register";
        EXPECT_GE(park.reg->consumerList.size(), 1u) << "riders queue at the register";

        // The register: customers pay while the player is near; the pile flies to the wallet.
        const int before = park.inv->coin;
        s.runTo(100);
        ASSERT_GE(pay.each.size(), static_cast<std::size_t>(wishes)) << "every rider of the first group paid";
        for (int g : pay.each) EXPECT_EQ(g, kSingleRingPay);
        EXPECT_EQ(park.reg->PileValue(), 0) << "the player collected the whole pile";
        EXPECT_EQ(s.prefs().getInt(fp::keys::RegisterMoney.name, -1), 0);
        EXPECT_EQ(park.inv->coin, before + pay.total);
        EXPECT_EQ(s.prefs().getInt(fp::keys::PlayerMoney.name, -1), park.inv->coin);
        wallet = park.inv->coin;
        s.quit();
    }
    // A restart of the game: the wallet comes back from "playerMoney".
    ParkSession again(folder, "", "restart");
    ASSERT_TRUE(again.ok());
    Park park = enterLevel1(again);
    ASSERT_TRUE(park.complete());
    again.runTo(again.clock() + 0.5);
    EXPECT_EQ(park.inv->coin, wallet);
    EXPECT_EQ(again.prefs().getInt(fp::keys::PlayerMoney.name, -1), wallet);
}

TEST(Level1Scenario, ARestartMidUnboxingReturnsTheBoxAndBringsBackStacksPileAndWallet) {
    RunFolder folder;
    // After the delivery the player walks to the register's side, inside the area where customers
    // pay but outside the zone where the pile is collected, so the pile stays; then it fetches more
    // boxes for the pump.
    const std::string timeline = std::string(kToTheSlide) +
                                 "58 move 0.4386 -0.8985\n"
                                 "59.56 move 0 0\n"
                                 "72 move -1 0\n"
                                 "72.5 walkto BoxArea\n"
                                 "85 walkto Pump1Input\n";
    struct Stored {
        std::size_t input = 0, output = 0;
        int pile = 0, wallet = 0;
        std::string inputKey, outputKey;
    } at;
    {
        ParkSession s(folder, timeline);
        ASSERT_TRUE(s.ok());
        boughtPumpAndFirstSlide(s.prefs());
        Park park = enterLevel1(s);
        ASSERT_TRUE(park.complete());

        s.runTo(71.9);
        EXPECT_TRUE(park.reg->isPlayerNearby);
        ASSERT_GT(park.reg->PileValue(), 0) << "customers paid while the player stood near the register";
        EXPECT_EQ(park.inv->coin, kStartMoney) << "the pile was not collected";

        // Quit once the pump is unboxing a box of the second load and has a float of it on its output.
        const std::string inWork = park.pump->Key("Proccessing");
        ASSERT_TRUE(s.runUntil(
            [&] {
                return s.clock() > 86 && park.pump->isMachineActive && !park.pump->outputObjects.empty() &&
                       s.prefs().getInt(inWork, 0) == 1;
            },
            130))
            << "the pump unboxed the second load";
        at.input = park.pump->inputObjects.size();
        at.output = park.pump->outputObjects.size();
        at.pile = park.reg->PileValue();
        at.wallet = park.inv->coin;
        at.inputKey = park.pump->Key("OldInput");
        at.outputKey = park.pump->Key("OldOutput");
        EXPECT_EQ(s.prefs().getInt(at.inputKey, -1), static_cast<int>(at.input));
        EXPECT_EQ(s.prefs().getInt(at.outputKey, -1), static_cast<int>(at.output));
        EXPECT_EQ(s.prefs().getInt(fp::keys::RegisterMoney.name, -1), at.pile);
        EXPECT_EQ(s.prefs().getInt(fp::keys::PlayerMoney.name, -1), at.wallet);
        s.quit();
    }
    ParkSession again(folder, "", "restart");
    ASSERT_TRUE(again.ok());
    Park park = enterLevel1(again);
    ASSERT_TRUE(park.complete());
    again.runTo(again.clock() + 0.25);  // before the pump, working from 0.5 s after start-up, takes a box
    EXPECT_EQ(park.pump->inputObjects.size(), at.input + 1) << "the box in work is back on the input stack";
    for (const auto& b : park.pump->inputObjects) EXPECT_EQ(b->type, Types::BOX);
    EXPECT_EQ(park.pump->outputObjects.size(), at.output);
    for (const auto& f : park.pump->outputObjects) EXPECT_EQ(f->type, Types::SINGLERING);
    EXPECT_EQ(park.reg->PileValue(), at.pile) << "the register pile is rebuilt for the stored total";
    EXPECT_EQ(park.reg->currentMoney, std::min(at.pile, park.reg->maxVisibleMoney))
        << "notes of one coin, at most the pile's visible count";
    EXPECT_EQ(park.inv->coin, at.wallet);
}


// A new player who buys both slides before the pump would have sunk the start money into a park
// that never earns: the slide zones leave the pump's price in the wallet until a pump is bought.
TEST(Level1Scenario, TheStartMoneyKeepsThePumpsPriceUntilAPumpIsBought) {
    RunFolder folder;
    ParkSession s(folder,
                  "3 walkto StartMoneySpot\n"
                  "8 walkto BuySlide1\n"
                  "16 walkto BuySlide2\n"
                  "26 walkto BuySinglePump\n");
    ASSERT_TRUE(s.ok());
    ASSERT_TRUE(s.runUntil([&] { return s.sceneName() == "Level1" && s.find("Player"); }, 10));
    auto zone = [&](const char* name) {
        eng::Object* o = s.world().findByName(name, true);
        return o ? o->get<fp::Purchase>() : nullptr;
    };
    fp::Purchase* slide1 = zone("BuySlide1");
    fp::Purchase* slide2 = zone("BuySlide2");
    fp::Purchase* pump = zone("BuySinglePump");
    ASSERT_TRUE(slide1 && slide2 && pump);
    fp::PlayerInventory* inv = s.find("Player")->get<fp::PlayerInventory>();

    s.runTo(15.5);
    EXPECT_TRUE(slide1->isFinish) << "the first slide costs 25 of the 75";
    EXPECT_EQ(inv->coin, 50);
    s.runTo(25.5);
    EXPECT_FALSE(slide2->isFinish);
    EXPECT_EQ(slide2->price, 50) << "standing on the second slide's zone took nothing";
    EXPECT_EQ(inv->coin, 50);
    ASSERT_TRUE(s.runUntil([&] { return pump->isFinish; }, 40)) << "the pump is bought with what was kept";
    EXPECT_EQ(inv->coin, 0);
}

// The executable on its own, as the command line runs it: the same road, then a second run on the
// same data folder, read back through the state dump.
class Level1Executable : public clitest::CliFixture {};

TEST_F(Level1Executable, TheLoopPaysWholeSingleRingsIntoTheWalletAndASecondRunKeepsIt) {
    ASSERT_EQ(run({"prefs", "set", "PlayerLevel", "int", "1", "--data-dir", data.string()}).status, 0);
    // The pump and the first slide already bought (level 1 sells them for its start money).
    ASSERT_EQ(run({"prefs", "set", "SinglePumpisSold", "int", "1", "--data-dir", data.string()}).status, 0);
    ASSERT_EQ(run({"prefs", "set", "1SlideisSold", "int", "1", "--data-dir", data.string()}).status, 0);
    clitest::writeText(root / "loop.timeline", std::string(kToTheSlide) + "60 walkto CashRegisterZone\n100 quit\n");
    const RunResult first = run({"--headless", "--data-dir", data.string(), "--input", (root / "loop.timeline").string(),
                                 "--dump-state", (root / "first.json").string()});
    ASSERT_EQ(first.status, 0) << first.err;
    const auto dump = nlohmann::json::parse(clitest::readText(root / "first.json"));
    EXPECT_EQ(dump["scene"]["name"], "Level1");
    const int wallet = dump["wallet"].get<int>();
    EXPECT_GT(wallet, kStartMoney) << "customers paid";
    EXPECT_EQ((wallet - kStartMoney) % kSingleRingPay, 0) << "whole single-ring payments only";
    EXPECT_EQ(dump["register"].value("pile", -1), 0) << "the pile was collected";

    const RunResult second = run({"--headless", "--seconds", "3", "--data-dir", data.string(), "--dump-state",
                                  (root / "second.json").string()});
    ASSERT_EQ(second.status, 0) << second.err;
    const auto again = nlohmann::json::parse(clitest::readText(root / "second.json"));
    EXPECT_EQ(again["scene"]["name"], "Level1");
    EXPECT_EQ(again["wallet"].get<int>(), wallet);
}

}  // namespace
