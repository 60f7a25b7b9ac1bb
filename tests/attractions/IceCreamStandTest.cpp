/*
 * Runs an ice cream stand inside a built shop and checks the loop that feeds it: visitors are sent
 * on a timer, each pays notes onto a pile, the pile's limit stops new visitors, and the player's
 * collecting makes room again. Most tests seed the preference store with a bought stand and its
 * stored notes, build the scene, then step game time and compare the live pile, the running total
 * and the stored number. The unlock test starts unbought and carries its state through a reload.
 * The last test uses no rig: it writes a small scene to disk and runs the command line program on
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PreferenceStore.h"
#include "frame/Timeslice.h"
#include "tests/attractions/AttractionRig.h"
#include "tests/cli/CliRun.h"

namespace {

using attrtest::IceCreamParts;
using attrtest::StandValues;
using paytest::PayInRig;

// A level whose ice cream stand was bought before (restored at scene start), with `storedNotes`
// on its pile as stored.
struct BoughtStand {
    PayInRig rig{{}};
    IceCreamParts parts;

    BoughtStand(const StandValues& values, int storedNotes, int coins = 0) {
        // The hook captures `this` to fill `parts`, so a BoughtStand has to stay where it was
        // constructed. The values are copied because the hook is kept in the rig beyond this
        // constructor's argument. The hook and both stored numbers must be in place before
        // build(), where the stand is restored.
        rig.extend = [this, values](PayInRig& r) { parts = attrtest::addIceCream(r, values); };
        rig.prefs().setInt("IceCreamStandSold", 1);
        rig.prefs().setInt("IceCreamMoney", storedNotes);
        rig.build(coins);
    }
    fp::IceCreamStand& stand() { return *parts.stand; }
    int pile() { return static_cast<int>(parts.stand->moneys.size()); }
    // The default of -1 keeps a number that was never stored apart from an empty pile stored as 0.
    int stored() { return rig.prefs().getInt("IceCreamMoney", -1); }
    // Seconds of game time at which visitors were sent (from the first) and at which they left,
    // watched for `seconds`.
    void watch(float seconds, std::vector<float>& sent, std::vector<float>& left, float t0 = 0) {
        // Starts from the present count, so visitors already on their way are not reported;
        // callers put the first one into `sent` themselves.
        int active = stand().activeCustomerCount;
        // Each pass compares the count with the one before the last step, so a change is stamped
        // with the time at which that step ended. Going from 3 to 1 adds the same time to `left`
        // twice. An arrival and a departure within one step cancel out and go unseen, and so does
        // a change in the very last step.
        for (float t = t0; t < t0 + seconds; t += PayInRig::kStep) {
            const int now = stand().activeCustomerCount;
            for (int i = active; i < now; ++i) sent.push_back(t);
            for (int i = now; i < active; ++i) left.push_back(t);
            active = now;
            rig.run(PayInRig::kStep);
        }
    }
};

// ---- the stream of visitors -------------------------------------------------------------------

constexpr float kLag = 0.07f;  // seconds a send may come after its delay: three physics steps

// `sentAt` includes the first visitor at 0 and ends where the stand is full: with a delay of 2 s
// and three at once it is 0, 2, 4, and nobody follows at 6.
struct StreamCase {
    std::string name;
    float delay;
    int maxActive;
    std::vector<float> sentAt;  // seconds, over the first 8 s (everyone still buying)
};

class IceCreamStream : public ::testing::TestWithParam<StreamCase> {};

TEST_P(IceCreamStream, VisitorsAreSentEveryDelayUpToTheMostAtOnce) {
    const StreamCase& c = GetParam();
    StandValues values;
    values.customerDelay = c.delay;
    values.maxActiveCustomer = c.maxActive;
    // Longer than the 8 s watched, so the count can only rise and no departure can hide a send
    // from watch().
    values.iceCreamBuyDuration = 30;  // nobody leaves while we watch
    BoughtStand s(values, 0);
    // The first visitor went on the stand's first frame, inside the build.
    std::vector<float> sent = {0}, left;
    s.watch(8.0f, sent, left, PayInRig::kStep);
    ASSERT_EQ(sent.size(), c.sentAt.size());
    // Never before the delay; at most a few physics steps after it (the frame that sends does not
    // count into the timer, and a frame of 0.02 s may leave it a hair short).
    for (std::size_t i = 1; i < sent.size(); ++i) {
        // Gaps are compared instead of absolute times, so the small lag of each send does not add
        // up. For a 2 s delay each gap must lie between 1.999 and 2.07 s.
        const float gap = sent[i] - sent[i - 1], want = c.sentAt[i] - c.sentAt[i - 1];
        EXPECT_GE(gap, want - 1e-3f) << "visitor " << i;
        EXPECT_LE(gap, want + kLag) << "visitor " << i;
    }
    EXPECT_TRUE(left.empty());
    // Every visitor on its way walks through the scheduler, one routine per frame.
    const fp::Timeslice::Job* job = fp::Timeslice::FindJob(fp::Timeslice::Method::Update, "IceCreamConsumer.Update");
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->budgetPerStep, 1);
    // One item per active visitor, so with the house full the job holds 3, 2 or 1 items, depending
    // on the case.
    EXPECT_EQ(static_cast<int>(job->items.size()), s.stand().activeCustomerCount);
}

INSTANTIATE_TEST_SUITE_P(Rates, IceCreamStream,
                         ::testing::Values(StreamCase{"TwoSecondsThreeAtOnce", 2.0f, 3, {0, 2, 4}},
                                           StreamCase{"OneSecondTwoAtOnce", 1.0f, 2, {0, 1}},
                                           StreamCase{"HalfSecondOneAtATime", 0.5f, 1, {0}}),
                         [](const auto& info) { return info.param.name; });

TEST(IceCreamStand, TheNextVisitorAfterAFullHouseComesWhenOneHasLeft) {
    StandValues values;
    values.customerDelay = 2.0f;
    values.maxActiveCustomer = 3;
    values.iceCreamBuyDuration = 3;
    BoughtStand s(values, 0);
    std::vector<float> sent = {0}, left;
    s.watch(25.0f, sent, left, PayInRig::kStep);
    ASSERT_GE(sent.size(), 4u);
    ASSERT_FALSE(left.empty());
    // Two gaps lie before the third visitor, so two lags are allowed: 4 s give or take 0.14 s.
    EXPECT_NEAR(sent[2], 4.0f, 2 * kLag);
    EXPECT_GT(left[0], 6.0f) << "the first visitor walks, buys for 3 s and walks out";
    EXPECT_GE(sent[3], left[0]);
    EXPECT_LE(sent[3], left[0] + 0.1f) << "the fourth goes as soon as there is room (2 s since the third have passed)";
}

// ---- paying -----------------------------------------------------------------------------------

struct PayCase {
    std::string name;
    int stored;
    int maxMoney;
    int moneyAmount;
    int pileAfter;
    bool popUpShown;
};

// The expected pile is the stored notes plus the visitor's, cut at maxMoney: 0 + 3 gives 3, 5 + 5
// is cut to 7, and 4 + 4 gives 8 of 20. The pop-up is expected only in the case that ends full.
class IceCreamPay : public ::testing::TestWithParam<PayCase> {};

TEST_P(IceCreamPay, AVisitorPaysItsNotesWhileThePileHasRoom) {
    const PayCase& c = GetParam();
    StandValues values;
    values.maxMoney = c.maxMoney;
    values.moneyAmount = c.moneyAmount;
    // A single visitor at a time, so the growth of the pile can be put down to the one followed
    // below.
    values.maxActiveCustomer = 1;
    BoughtStand s(values, c.stored);
    ASSERT_EQ(s.pile(), c.stored) << "the stored pile is rebuilt";
    auto* visitor = s.rig.pool->lists[fp::ObjectPool::kIceCreamCustomer].front().get();
    ASSERT_TRUE(visitor && visitor->activeSelf());
    auto* who = visitor->get<fp::IceCreamConsumer>();
    // Turning to leave marks the end of paying, so the pile, the total and the stored number must
    // already agree at this moment.
    ASSERT_TRUE(s.rig.runUntil([&] { return who->ConsumerState == fp::IceCreamConsumer::state::GOINGOUTSIDE; }, 15));
    EXPECT_EQ(s.pile(), c.pileAfter);
    EXPECT_EQ(s.stand().currentMoney, c.pileAfter);
    EXPECT_EQ(s.stored(), c.pileAfter) << "every paid note is stored";
    // Gives the pop-up time to finish growing before its scale is read.
    s.rig.run(0.5f);
    EXPECT_EQ(s.parts.popUp->activeSelf(), c.popUpShown);
    if (c.popUpShown) {
        EXPECT_NEAR(s.parts.popUp->localScale().x, 2.0f, 1e-3f) << "grown back to its scene scale";
    }
    // Every note lies in its slot, attached to the pile's origin.
    for (int k = 0; k < s.pile(); ++k) {
        eng::Object& note = s.stand().moneys[static_cast<std::size_t>(k)]->object();
        EXPECT_EQ(note.parent(), s.stand().moneySpawnPos.get());
        EXPECT_LT(glm::length(note.position() - s.stand().SlotOf(k)), 1e-3f) << "note " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Piles, IceCreamPay,
                         ::testing::Values(PayCase{"EmptyPileTakesAllThree", 0, 50, 3, 3, false},
                                           PayCase{"TwoPlacesLeftTakeTwoOfFive", 5, 7, 5, 7, true},
                                           PayCase{"SixthAndSeventhStartTheSecondLayer", 4, 20, 4, 8, false}),
                         [](const auto& info) { return info.param.name; });

// Slot numbers count from 0, so the seventh note is slot 6. It lies straight above slot 0, which
// means six notes to a layer, each layer 0.17 high.
TEST(IceCreamStand, TheSeventhNoteLiesOneLayerAboveTheFirst) {
    BoughtStand s(StandValues{}, 0);
    const eng::Vec3 first = s.stand().SlotOf(0), seventh = s.stand().SlotOf(6);
    EXPECT_NEAR(seventh.y - first.y, 0.17f, 1e-4f);
    EXPECT_NEAR(glm::length(eng::Vec3(seventh.x - first.x, 0, seventh.z - first.z)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(s.stand().SlotOf(1) - first), 0.85f, 1e-4f) << "the second row";
    EXPECT_NEAR(glm::length(s.stand().SlotOf(2) - first), 0.45f, 1e-4f) << "the next column";
}

TEST(IceCreamStand, AFullPileSendsNobodyAndShowsThePopUp) {
    StandValues values;
    values.maxMoney = 6;
    // Full from the start, so not even the visitor that otherwise goes on the first frame is sent.
    BoughtStand s(values, 6);
    s.rig.run(5.0f);
    EXPECT_EQ(s.stand().activeCustomerCount, 0);
    EXPECT_TRUE(s.parts.popUp->activeSelf());
}

TEST(IceCreamStand, AnEmptyStoredPileShowsNoPopUpAndTheFirstNoteCountsItHidden) {
    StandValues values;
    values.customerDelay = 100;  // one visitor only
    BoughtStand s(values, 0);
    EXPECT_FALSE(s.parts.popUp->activeSelf());
    // The flag is true here although the pop-up is hidden, so it cannot be read as "the pop-up is
    // visible"; the first note turns it false and the object stays hidden.
    EXPECT_TRUE(s.stand().popOpOpen);
    ASSERT_TRUE(s.rig.runUntil([&] { return s.pile() > 0; }, 10));
    EXPECT_FALSE(s.stand().popOpOpen);
    EXPECT_FALSE(s.parts.popUp->activeSelf());
}

// The stored number is brought into the range 0 to maxMoney: 100000 gives 9 notes and -4 gives
// none.
TEST(IceCreamStand, ADamagedStoredPileIsRebuiltAtMostFull) {
    StandValues values;
    values.maxMoney = 9;
    BoughtStand s(values, 100000);
    EXPECT_EQ(s.pile(), 9);
    BoughtStand t(values, -4);
    EXPECT_EQ(t.pile(), 0);
}

// ---- collecting the pile ----------------------------------------------------------------------

TEST(IceCreamStand, ThePlayerCollectsThePileInTheStandsZoneOneNoteEveryTenthOfASecond) {
    StandValues values;
    values.maxMoney = 7;
    // Seven notes on a pile of seven keep visitors away, so nothing is added while notes are
    // counted, and 10 coins must end as 17.
    BoughtStand s(values, 7, 10);
    ASSERT_EQ(s.stand().activeCustomerCount, 0) << "full: nobody comes";
    // Toward the stand's money zone until the first note leaves the pile.
    s.rig.input().setJoystick(eng::Vec2(0, -1));
    ASSERT_TRUE(s.rig.runUntil([&] { return s.pile() < 7; }, 3.0f)) << "standing in the zone collects";
    EXPECT_EQ(s.pile(), 6);
    // After 0.06 s the 0.1 s interval is still running and 6 notes remain; after 0.12 s it has
    // passed and the pile is at 5.
    s.rig.run(0.06f);
    EXPECT_EQ(s.pile(), 6) << "one note every 0.1 s, however often the zone asks";
    s.rig.run(0.06f);
    EXPECT_EQ(s.pile(), 5);
    s.rig.walkTo(-6.0f);
    ASSERT_TRUE(s.rig.runUntil([&] { return s.rig.inv->GetCoin() == 17; }, 5.0f)) << s.rig.inv->GetCoin();
    EXPECT_EQ(s.pile(), 0);
    EXPECT_EQ(s.stand().currentMoney, 0);
    EXPECT_EQ(s.stored(), 0);
    s.rig.run(0.3f);
    EXPECT_FALSE(s.parts.popUp->activeSelf());
    EXPECT_EQ(s.stand().activeCustomerCount, 1) << "with room on the pile the visitors come again";
    EXPECT_EQ(s.rig.inv->GetCoin(), 17) << "each note is credited once";
}

// ---- the unlock -------------------------------------------------------------------------------

TEST(BuyIceCream, BuyingShowsTheStandAndAReloadRestoresItAndItsPileWithoutTheEvent) {
    PayInRig rig{{}};
    IceCreamParts parts;
    rig.extend = [&](PayInRig& r) { parts = attrtest::addIceCream(r, StandValues{}); };
    rig.build(100);
    EXPECT_FALSE(parts.stand->object().activeInHierarchy());
    EXPECT_EQ(parts.stand->activeCustomerCount, 0);
    rig.walkTo(4);
    // `purchase` is tested first because it may still be null while the loop polls.
    ASSERT_TRUE(rig.runUntil([&] { return parts.action->purchase && parts.action->purchase->isFinish; }, 8.0f));
    rig.run(0.1f);
    EXPECT_TRUE(parts.stand->object().activeSelf());
    EXPECT_EQ(parts.stand->object().parent(), nullptr) << "detached from its zone";
    EXPECT_FALSE(parts.action->object().activeSelf()) << "the zone is hidden";
    EXPECT_EQ(rig.prefs().getInt("IceCreamStandSold", 0), 1);
    EXPECT_EQ(attrtest::countOf(rig.eventNames(), "level1-UnlockIceCreamStand"), 1);
    rig.run(2.0f);
    EXPECT_NEAR(parts.body->localScale().x, 1.5f, 0.05f) << "popped in to the scale it had";
    EXPECT_EQ(rig.inv->GetCoin(), 70);
    // The reload needs a pile to bring back, so this waits until a visitor has laid down its three
    // notes.
    ASSERT_TRUE(rig.runUntil([&] { return parts.stand->moneys.size() == 3; }, 15.0f));
    rig.walkTo(0);

    rig.reload();
    rig.run(0.5f);
    EXPECT_TRUE(parts.stand->object().activeSelf());
    EXPECT_TRUE(parts.action->purchase->isFinish);
    EXPECT_FALSE(parts.action->object().activeSelf());
    EXPECT_EQ(parts.stand->moneys.size(), 3u) << "the pile is back";
    EXPECT_EQ(parts.stand->activeCustomerCount, 1) << "and the visitors come again";
    // The count covers the events from before the reload too, so it stays at 1 instead of falling
    // to 0.
    EXPECT_EQ(attrtest::countOf(rig.eventNames(), "level1-UnlockIceCreamStand"), 1) << "no event on a restore";
    // Still 70: the restore does not charge for the stand again, and the three notes are on the
    // pile, not in the wallet.
    EXPECT_EQ(rig.inv->GetCoin(), 70);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

struct LimitCase {
    std::string name;
    int maxMoney;
    int status;
};

// The parameter comes in through WithParamInterface because CliFixture already supplies the test
// base class; TestWithParam would bring in a second one.
class IceCreamStandScene : public clitest::CliFixture, public ::testing::WithParamInterface<LimitCase> {
protected:
    // Writes the least content the program is given here: a build list naming one scene, and that
    // scene with the stand nested under Shop, which yields the path /Shop/Stand looked for in the
    // error.
    fs::path content(int maxMoney) const {
        const fs::path dir = root / "content";
        fs::create_directories(dir / "scenes");
        clitest::writeText(dir / "buildlist.json", R"(["Intro"])");
        clitest::writeText(dir / "scenes/Intro.json", R"({"objects": [
            {"name": "Shop", "children": [
                {"name": "Stand", "components": [{"type": "IceCreamStand", "maxMoney": )" +
                                                      std::to_string(maxMoney) + R"(}]}]}]})");
        return dir;
    }
};

// A limit of 1 loads, while 0 and -3 end with status 1. The message must then name the scene file,
// the object's path and the value as written, such as "maxMoney -3", so that the faulty entry can
// be found.
TEST_P(IceCreamStandScene, AStandWhosePileHoldsNothingIsRefusedAtLoad) {
    const LimitCase& c = GetParam();
    auto r = run({"--headless", "--seconds", "1", "--data-dir", data.string(), "--content",
                  content(c.maxMoney).string()});
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status == 0) return;
    EXPECT_NE(r.err.find("Intro.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("/Shop/Stand"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("maxMoney " + std::to_string(c.maxMoney)), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Limits, IceCreamStandScene,
                         ::testing::Values(LimitCase{"OneNoteLoads", 1, 0}, LimitCase{"ZeroIsRefused", 0, 1},
                                           LimitCase{"NegativeIsRefused", -3, 1}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
