// The first level's guide on the shipped level scene, from a fresh data folder: the player walked
// through the input timeline (or the bot through the joystick) sees every step in order with its
// title and arrow; a restart resumes where the resume table says; the indicator and the camera pan
// follow the arrow's distance; paying the level zone ends the guide with the level.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "customers/ConsumerManager.h"
#include "engine/CharacterMover.h"
#include "engine/Math.h"
#include "frame/GameManager.h"
#include "tests/CaseName.h"
#include "tests/tutorials/GuideSession.h"
#include "tutorials/EndLevelTut.h"
#include "progression/BuyLevel.h"

namespace {

using guide::GuideSession;
using guide::RunFolder;
using guide::State;

// What the player saw when a step began: its title, whether arrow and bubble showed, the spot.
struct Seen {
    State step;
    std::string title;
    bool shown;
    // The name of the spot the arrow stands on. It stays empty for a step that was over before its
    // screen could be read.
    std::string spot;
};

// Records every change of step (a GARBAGE detour too) as the frame ends, and what the screen
// shows one frame later, once the step's entry ran (a step gone by then shows nothing of its own).
struct StepLog {
    std::vector<Seen> seen;
    // True only from the frame in which a step was added until the next one, when its screen is
    // filled in.
    bool fresh = false;
    // Takes over the session's onFrame and keeps references to both this log and the session, so
    // both must stay alive for as long as frames are run.
    void watch(GuideSession& s) {
        s.onFrame = [this, &s] {
            fp::Tutorial* t = s.tutorial();
            if (!t || !t->started()) return;
            // Fills in the screen only if the same step is still running. If the guide has moved
            // on, the entry keeps its empty title, hidden state and empty spot, which is what the
            // test of the first float expects for WAITMONEY.
            if (fresh && seen.back().step == t->state) seen.back() = {t->state, s.title(), s.showing(), s.arrowSpot()};
            fresh = false;
            // Only the last entry is compared, so a step that comes back after a detour is logged
            // again: COLLECTRING, GARBAGE, COLLECTRING gives three entries.
            if (seen.empty() || seen.back().step != t->state) {
                seen.push_back({t->state, "", false, ""});
                fresh = true;
            }
        };
    }
    std::vector<State> steps() const {
        std::vector<State> out;
        for (const Seen& x : seen) out.push_back(x.step);
        return out;
    }
};

// Tests compare and print steps through this text, so that a failure shows step names rather than
// enum numbers.
std::string names(const std::vector<State>& v) {
    std::string out;
    for (State s : v) out += std::string(fp::Tutorial::StateName(s)) + " ";
    return out;
}

std::vector<std::string> guideEvents(const RunFolder& folder) {
    std::ifstream in(folder.data() / "events.jsonl");
    std::vector<std::string> out;
    const std::vector<std::string> known = {
        "CollectedStartMoney", "CollectedBoxes", "PuttedBoxesOnPump", "PickedUpFloats", "FloatsDeliveredToSlide",
        "PickupRewardedMoney", "DeliveredFloatToBigGroup"};
    // The names come back in the order they were sent, and an event sent twice appears twice, so
    // comparing the whole list also catches repeats. The quotes on both sides of the name keep it
    // from matching inside a longer one.
    for (std::string line; std::getline(in, line);)
        for (const std::string& k : known)
            if (line.find("\"level1-" + k + "\"") != std::string::npos) out.push_back(k);
    return out;
}

// ---- the first steps, walked through the input timeline --------------------------------------------

// The road of the first float, as a new player walks it: the start money, both zones, boxes, the
// pump, the floats, the slide, the register, then back to the box area.
constexpr const char* kFirstFloats =
    "3 walkto StartMoneySpot\n"
    "8 walkto BuySlide1\n"
    "14 walkto BuySinglePump\n"
    "20 walkto BoxArea\n"
    "30 walkto Pump1Input\n"
    "46 walkto Pump1Output\n"
    "56 walkto Slide1Delivery\n"
    "70 walkto CashRegisterZone\n"
    "95 walkto BoxArea\n";

// Plays the timeline up to WAITBIGGROUP and then compares the log with the table step by step. The
// log is attached before the guide is entered, so that MONEY is recorded as well.
TEST(Tutorial, AFreshLevelWalksEveryStepOfTheFirstFloatWithItsTitleAndArrow) {
    RunFolder folder;
    GuideSession s(folder, kFirstFloats);
    ASSERT_TRUE(s.ok());
    StepLog log;
    log.watch(s);
    ASSERT_NE(s.enterGuide(), nullptr);
    // The last walk of the timeline starts at 95 s, and the limit of 110 s on the session's clock
    // leaves it time to arrive.
    ASSERT_TRUE(s.runUntil([&] { return s.tutorial()->state == State::WAITBIGGROUP; }, 110))
        << "steps seen: " << names(log.steps());

    struct Want {
        State step;
        const char* title;
        bool shown;
        const char* spot;
    };
    const std::vector<Want> want = {
        {State::MONEY, "Your money is waiting for you", true, "StartMoneySpot"},
        {State::BUYSLIDE, "Unlock slide", true, "BuySlide1"},
        {State::BUYPUMP, "Unlock pump", true, "BuySinglePump"},
        {State::DEFRING, "Collect boxes", true, "BoxArea"},
        {State::RING, "Put boxes on pump ", true, "Pump1Input"},
        {State::COLLECTRING, "Pick up floats", true, "Pump1Output"},
        {State::SLIDE, "Deliver floats", true, "Slide1Delivery"},
        {State::WAITMONEY, "", false, ""},  // hides arrow and bubble and moves on in one frame
        {State::COLLECTMONEY, "Go & Wait customers to pay money", true, "CashRegisterZone"},
        {State::DEFRING2, "Deliver new floats to customer", true, "BoxArea"},
    };
    // Stops the test when too few steps were logged, because the loop below reads log.seen at
    // every index of want. The log also holds WAITBIGGROUP after these ten, so the sizes are not
    // expected to be equal.
    ASSERT_GE(log.seen.size(), want.size()) << names(log.steps());
    for (std::size_t i = 0; i < want.size(); ++i) {
        // Adds the step's name to each failure inside the loop, where the line number alone would
        // not tell which row was wrong.
        SCOPED_TRACE(fp::Tutorial::StateName(want[i].step));
        EXPECT_EQ(log.seen[i].step, want[i].step) << names(log.steps());
        EXPECT_EQ(log.seen[i].title, want[i].title);
        EXPECT_EQ(log.seen[i].shown, want[i].shown);
        EXPECT_EQ(log.seen[i].spot, want[i].spot);
    }
    EXPECT_EQ(s.storedStep(), static_cast<int>(State::WAITBIGGROUP));
    EXPECT_EQ(s.prefs().getInt(fp::keys::WillMoneySpawn.name, 0), 1) << "the start piles stay collected";
    // Six of the seven names guideEvents() knows: the run stops as WAITBIGGROUP begins, before the
    // big group has been given its floats.
    EXPECT_EQ(guideEvents(folder),
              (std::vector<std::string>{"CollectedStartMoney", "CollectedBoxes", "PuttedBoxesOnPump", "PickedUpFloats",
                                        "FloatsDeliveredToSlide", "PickupRewardedMoney"}));
}

// The indicator at the player's feet shows exactly while the arrow shows more than 5 units away, and
// then points at it.
TEST(Tutorial, TheIndicatorShowsAndPointsAtTheArrowOnlyBeyondFiveUnits) {
    RunFolder folder;
    GuideSession s(folder, "3 walkto StartMoneySpot\n8 walkto BuySlide1\n14 walkto BuySinglePump\n");
    ASSERT_TRUE(s.ok());
    ASSERT_NE(s.enterGuide(), nullptr);
    // Counts of the frames judged in each situation. They are checked at the end, because a run in
    // which no frame was judged would otherwise pass without having tested anything.
    int far = 0, near = 0, pointing = 0;
    // The clock time at which the current stretch beyond the range began, or -1 outside such a
    // stretch.
    double farSince = -1;
    bool arrowWasShown = false;
    eng::Vec3 arrowWas{0};
    s.onFrame = [&] {
        eng::Object* ind = s.indicator();
        eng::Object* a = s.arrow();
        if (!ind || !a) return;
        // The rule runs before the steps: a frame in which the arrow moved, or the player crossed
        // the range, is judged on the next one.
        const float d = guide::groundDistance(a->position(), ind->position());
        const bool beyond = a->activeSelf() && d > 5;
        // A frame is judged only if the arrow neither moved nor changed its visibility since the
        // last one and the distance is not close to the limit. At 5.1 units the difference of 0.1
        // is under 0.2 and the frame is skipped; at 5.3 it is judged.
        const bool settled = a->activeSelf() == arrowWasShown && guide::groundDistance(a->position(), arrowWas) < 0.01f &&
                             std::abs(d - 5) > 0.2f;
        // Remembered before the early return below, so that the next frame is compared with this
        // one even when this one is not judged.
        arrowWasShown = a->activeSelf();
        arrowWas = a->position();
        if (!settled) return;
        EXPECT_EQ(ind->activeSelf(), beyond) << "at " << s.clock() << " s";
        // This covers a hidden arrow as well as a near one. Clearing farSince makes the
        // indicator's turning time start again with the next far stretch.
        if (!beyond) {
            ++near;
            farSince = -1;
            return;
        }
        ++far;
        if (farSince < 0) farSince = s.clock();
        // The direction is checked only after half a second in the far stretch, which gives the
        // indicator time to turn toward the arrow.
        if (s.clock() - farSince > 0.5) {
            // Its forward runs along the ground toward the arrow.
            const eng::Vec3 f = ind->forward();
            const eng::Vec3 to = a->position() - ind->position();
            const float len = std::hypot(to.x, to.z), flen = std::hypot(f.x, f.z);
            // The dot product divided by both lengths is the cosine of the angle between the two
            // directions; above 0.95 means less than about 18 degrees apart. The height is left
            // out because only the direction on the ground counts.
            EXPECT_GT((f.x * to.x + f.z * to.z) / (len * flen), 0.95f) << "at " << s.clock() << " s";
            ++pointing;
        }
    };
    s.runFor(20);
    // All three situations must have come up during the walk, or the checks inside onFrame would
    // prove nothing.
    EXPECT_GT(far, 0);
    EXPECT_GT(near, 0);
    EXPECT_GT(pointing, 0);
}

// A full load of boxes while the pump is full on both stacks: the guide sends the player to the
// trash, and one box thrown away brings the step back with its title and arrow.
TEST(Tutorial, AFullLoadOfBoxesAtAFullPumpDetoursToTheTrashAndBack) {
    RunFolder folder;
    // Two loads go to the pump and a third is picked up from 46 s on. The walk to the trash starts
    // only at 62 s, so the detour has to begin before it; the wait below therefore ends at 61 s.
    GuideSession s(folder,
                   "3 walkto BoxArea\n12 walkto Pump1Input\n32 walkto BoxArea\n40 walkto Pump1Input\n"
                   "46 walkto BoxArea\n62 walkto Trash\n");
    ASSERT_TRUE(s.ok());
    // Starting at DEFRING with the pump and the first slide bought leaves out the money and
    // purchase steps.
    s.prefs().setInt(fp::keys::Tutorial.name, static_cast<int>(State::DEFRING));
    guide::boughtPumpAndFirstSlide(s.prefs());
    fp::Tutorial* t = s.enterGuide();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(s.runUntil([&] { return t->state == State::GARBAGE; }, 61))
        << "no detour; step " << fp::Tutorial::StateName(t->state);
    EXPECT_TRUE(t->Stuck());
    s.runFor(0.1);
    // The guide had moved on from DEFRING to COLLECTRING by the time the pump was full, so that is
    // the step the detour must remember and come back to.
    EXPECT_EQ(t->oldState, State::COLLECTRING);
    EXPECT_EQ(s.title(), "Dispose unnecessary loads here");
    EXPECT_EQ(s.arrowSpot(), "Trash");
    EXPECT_TRUE(s.showing());
    EXPECT_EQ(s.storedStep(), static_cast<int>(State::COLLECTRING)) << "the detour is not stored";

    // The limit is again a clock time: the player sets out at 62 s and has until 80 s to throw a
    // box away.
    ASSERT_TRUE(s.runUntil([&] { return t->state != State::GARBAGE; }, 80)) << "still at the trash hint";
    EXPECT_EQ(t->state, State::COLLECTRING);
    // Gives the restored step time to run its entry again, which puts its own title and arrow back
    // in place of those of the trash.
    s.runFor(0.1);
    EXPECT_EQ(s.title(), "Pick up floats");
    EXPECT_EQ(s.arrowSpot(), "Pump1Output");
    EXPECT_EQ(s.storedStep(), static_cast<int>(State::COLLECTRING));
}

// ---- the resume table --------------------------------------------------------------------------------

struct ResumeCase {
    const char* name;
    int stored;          // "Tutorial" in storage at the start
    State resumes;       // the step the guide runs once the level started
    int storedAfter;     // "Tutorial" then
    int wallet;          // the money then ("playerMoney" 40 was stored)
    bool openZones;      // the zones the guide had not opened (the second slide's) are shown
};

class TutorialResume : public ::testing::TestWithParam<ResumeCase> {};

// Stores a step and some money, starts the level and looks at what half a second of play has made
// of them: the running step, the step in storage, the wallet and the second slide's zone.
TEST_P(TutorialResume, AStoredStepResumesWhereTheTableSays) {
    const ResumeCase& c = GetParam();
    RunFolder folder;
    GuideSession s(folder, "");
    ASSERT_TRUE(s.ok());
    s.prefs().setInt(fp::keys::Tutorial.name, c.stored);
    s.prefs().setInt(fp::keys::PlayerMoney.name, 40);
    // Any step other than 0 goes with a bought pump and first slide. With 0 nothing is bought, as
    // on a fresh level.
    if (c.stored != 0) guide::boughtPumpAndFirstSlide(s.prefs());
    fp::Tutorial* t = s.enterGuide();
    ASSERT_NE(t, nullptr);
    s.runFor(0.5);
    EXPECT_EQ(fp::Tutorial::StateName(t->state), std::string(fp::Tutorial::StateName(c.resumes)));
    EXPECT_EQ(s.storedStep(), c.storedAfter);
    // The stored 40 must survive every resume except MONEY, which starts the wallet again from 0.
    EXPECT_EQ(s.wallet()->coin, c.wallet);
    eng::Object* zone2 = s.find("BuySlide2");
    ASSERT_NE(zone2, nullptr);
    EXPECT_EQ(zone2->activeSelf(), c.openZones);
}

// The rows stored as 4 to 8 go back to collecting boxes, and the step in storage is set back to 3
// as well. Values that are no step to resume at (20, 99 and -4) end up there too, because the pump
// and the slide are already bought and the guide passes over buying them.
INSTANTIATE_TEST_SUITE_P(
    Tutorial, TutorialResume,
    ::testing::Values(
        ResumeCase{"money sets the wallet to 0", 0, State::MONEY, 0, 0, false},
        ResumeCase{"collect boxes", 3, State::DEFRING, 3, 40, false},
        ResumeCase{"ring resumes at collect boxes", 4, State::DEFRING, 3, 40, false},
        ResumeCase{"collect ring resumes at collect boxes", 5, State::DEFRING, 3, 40, false},
        ResumeCase{"slide resumes at collect boxes", 6, State::DEFRING, 3, 40, false},
        ResumeCase{"wait money resumes at collect boxes", 7, State::DEFRING, 3, 40, false},
        ResumeCase{"collect money resumes at collect boxes", 8, State::DEFRING, 3, 40, false},
        ResumeCase{"deliver new floats", 9, State::DEFRING2, 9, 40, false},
        ResumeCase{"wait slide shows the zones", 14, State::WAITSLIDE, 14, 40, true},
        ResumeCase{"final", 19, State::FINAL, 19, 40, true},
        ResumeCase{"a garbage step passes over what is bought", 20, State::DEFRING, 3, 40, false},
        ResumeCase{"a damaged step passes over what is bought", 99, State::DEFRING, 3, 40, false},
        ResumeCase{"a negative step passes over what is bought", -4, State::DEFRING, 3, 40, false}),
    [](const ::testing::TestParamInfo<ResumeCase>& i) { return fptest::caseName(i.param.name); });

// Steps the road never writes (a store from another version of the guide) lead on to the next step
// it writes, which then goes on as usual once the player can afford it.
struct UnwrittenCase {
    int stored;
    State resumes;
    int money;     // given to the player then
    State next;    // the step that follows
    const char* spot;
};

class TutorialUnwrittenStep : public ::testing::TestWithParam<UnwrittenCase> {};

// First checks that the stored step was replaced by the waiting step, on screen and in storage,
// then hands out the money and expects the guide to go on from there.
TEST_P(TutorialUnwrittenStep, MovesOnToTheNextStepTheRoadWrites) {
    const UnwrittenCase& c = GetParam();
    RunFolder folder;
    GuideSession s(folder, "");
    ASSERT_TRUE(s.ok());
    s.prefs().setInt(fp::keys::Tutorial.name, c.stored);
    guide::boughtPumpAndFirstSlide(s.prefs());
    fp::Tutorial* t = s.enterGuide();
    ASSERT_NE(t, nullptr);
    // No money has been stored, so the guide stays at its waiting step long enough to be looked at
    // before the wallet is filled.
    s.runFor(0.5);
    EXPECT_EQ(fp::Tutorial::StateName(t->state), std::string(fp::Tutorial::StateName(c.resumes)));
    EXPECT_EQ(s.storedStep(), static_cast<int>(c.resumes));
    s.wallet()->SetCoin(c.money);
    // Two seconds from now are enough, since only the amount in the wallet holds the guide back
    // and nobody has to walk anywhere.
    ASSERT_TRUE(s.runUntil([&] { return t->state == c.next; }, s.clock() + 2))
        << "the guide is stuck at " << fp::Tutorial::StateName(t->state);
    s.runFor(0.1);
    EXPECT_TRUE(s.showing());
    EXPECT_EQ(s.arrowSpot(), c.spot);
}

// Steps 11 to 13 lead to the wait for the second slide, and 16 and 17 to the wait for the level
// zone. The money differs to suit: 60 is enough for the slide, 500 for the level.
INSTANTIATE_TEST_SUITE_P(
    Tutorial, TutorialUnwrittenStep,
    ::testing::Values(UnwrittenCase{11, State::WAITSLIDE, 60, State::SECONDSLIDE, "BuySlide2"},
                      UnwrittenCase{12, State::WAITSLIDE, 60, State::SECONDSLIDE, "BuySlide2"},
                      UnwrittenCase{13, State::WAITSLIDE, 60, State::SECONDSLIDE, "BuySlide2"},
                      UnwrittenCase{16, State::WAITFINAL, 500, State::FINAL, "BuyLevel"},
                      UnwrittenCase{17, State::WAITFINAL, 500, State::FINAL, "BuyLevel"}),
    [](const ::testing::TestParamInfo<UnwrittenCase>& i) {
        // These cases have no name field, so the stored number serves as the name. gtest needs the
        // names in a suite to be unique, so a stored value may appear only once in the table.
        return fptest::caseName("stored " + std::to_string(i.param.stored));
    });

// ---- the cohort's level price --------------------------------------------------------------------------

struct PriceCase {
    const char* cohort;
    int price;
};

class TutorialLevelPrice : public ::testing::TestWithParam<PriceCase> {};

// Checks the price twice: as the number on the zone, and by giving the player exactly that amount,
// which must be enough to move the guide from WAITFINAL to FINAL.
TEST_P(TutorialLevelPrice, TheLevelZoneCostsWhatTheCohortSays) {
    RunFolder folder;
    GuideSession s(folder, "", {"--cohort", GetParam().cohort});
    ASSERT_TRUE(s.ok());
    // Starting at WAITFINAL means that nothing but the price of the level zone stands between the
    // guide and its last step.
    s.prefs().setInt(fp::keys::Tutorial.name, static_cast<int>(State::WAITFINAL));
    guide::boughtPumpAndFirstSlide(s.prefs());
    fp::Tutorial* t = s.enterGuide();
    ASSERT_NE(t, nullptr);
    s.runFor(0.5);
    ASSERT_NE(t->levelBuy.get(), nullptr);
    EXPECT_EQ(t->levelBuy->price, GetParam().price);
    s.wallet()->SetCoin(GetParam().price);
    s.runFor(0.1);
    EXPECT_EQ(t->state, State::FINAL) << "the guide points at the zone once its price is there";
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialLevelPrice,
                         ::testing::Values(PriceCase{"Level1Price200 - iOS", 200}, PriceCase{"Level1Price200 - Android", 200},
                                           PriceCase{"Level1Ad - iOS", 500}),
                         [](const ::testing::TestParamInfo<PriceCase>& i) { return fptest::caseName(i.param.cohort); });

// ---- the camera pan ------------------------------------------------------------------------------------

struct PanCase {
    const char* name;
    float away;   // world units east of the box area the player stands when the arrow lands there
    bool pans;
};

class TutorialCameraPan : public ::testing::TestWithParam<PanCase> {};

// Puts the player a set distance from the box area, moves the arrow there and follows the camera.
// Up to 20 units nothing may change; beyond that the whole pan is checked against its timing.
TEST_P(TutorialCameraPan, PansToTheArrowOnlyBeyondTwentyUnitsAndBack) {
    const PanCase& c = GetParam();
    RunFolder folder;
    GuideSession s(folder, "");
    ASSERT_TRUE(s.ok());
    fp::Tutorial* t = s.enterGuide();
    ASSERT_NE(t, nullptr);
    s.runFor(0.5);
    fp::Cam* cam = s.cam();
    eng::Object* player = s.find("Player");
    ASSERT_TRUE(cam && player);
    const eng::Vec3 spot = s.find("BoxArea")->position();
    player->get<eng::CharacterMover>()->warp(spot + eng::Vec3(c.away, 0, 0));
    // The speed is compared with this value rather than a fixed number, because without a pan it
    // must simply stay as it was.
    const float speedBefore = cam->speed;
    t->MoveArrow(3, "Collect boxes");
    if (!c.pans) {
        // Checked on every frame and not just at the end, so that a pan which starts late or lasts
        // only a short while is noticed too. ASSERT stops at the first bad frame instead of
        // reporting hundreds.
        for (int i = 0; i < 600; ++i) {
            s.frame();
            ASSERT_EQ(cam->player.get(), player);
            ASSERT_EQ(cam->speed, speedBefore);
        }
        return;
    }
    // No frame has run since MoveArrow, so the call itself must switch the camera over and lower
    // its speed.
    EXPECT_EQ(cam->player.get(), s.arrow()) << "the camera follows the arrow";
    EXPECT_EQ(cam->speed, 2);
    // The two waits lie on either side of the 1.5 s: after 1.4 s the camera is still on the arrow,
    // after 1.6 s it is back on the player.
    s.runFor(1.4);
    EXPECT_EQ(cam->player.get(), s.arrow());
    s.runFor(0.2);
    EXPECT_EQ(cam->player.get(), player) << "after 1.5 s it follows the player again";
    EXPECT_EQ(cam->speed, 2);
    // Now 3.2 s after the start. The speed starts to rise at 3.0 s, 1.5 s after the camera's
    // return, so it must be above 2 but still short of 50.
    s.runFor(1.6);
    EXPECT_GT(cam->speed, 2) << "1.5 s later the follow speed rises";
    EXPECT_LT(cam->speed, 50);
    // By 9.3 s after the start the rise is over, and the speed must have stopped at 50 with the
    // camera still on the player.
    s.runFor(6.1);
    EXPECT_FLOAT_EQ(cam->speed, 50);
    EXPECT_EQ(cam->player.get(), player);
}

// The middle cases stand half a unit to either side of the limit of 20, so a shift of the limit by
// more than that makes one of them fail.
INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialCameraPan,
                         ::testing::Values(PanCase{"ten units", 10, false}, PanCase{"nineteen and a half", 19.5f, false},
                                           PanCase{"twenty and a half", 20.5f, true},
                                           PanCase{"thirty units", 30, true}),
                         [](const ::testing::TestParamInfo<PanCase>& i) { return fptest::caseName(i.param.name); });

// The second arrow move comes 0.5 s into a pan of 1.5 s and from only 2 units away, so it starts
// no pan of its own. It must still end the running one at once, without the slow rise in speed.
TEST(Tutorial, ANewArrowMoveEndsARunningPanOnThePlayerAtFullSpeed) {
    RunFolder folder;
    GuideSession s(folder, "");
    ASSERT_TRUE(s.ok());
    fp::Tutorial* t = s.enterGuide();
    ASSERT_NE(t, nullptr);
    fp::Cam* cam = s.cam();
    eng::Object* player = s.find("Player");
    const eng::Vec3 box = s.find("BoxArea")->position();
    player->get<eng::CharacterMover>()->warp(box + eng::Vec3(25, 0, 0));
    t->MoveArrow(3);
    ASSERT_EQ(cam->player.get(), s.arrow());
    s.runFor(0.5);
    player->get<eng::CharacterMover>()->warp(box + eng::Vec3(2, 0, 0));
    t->MoveArrow(3);
    EXPECT_EQ(cam->player.get(), player);
    EXPECT_EQ(cam->speed, 50);
    // Longer than both waits of the first pan together. If any of it were still running, it would
    // change the camera's speed within this time.
    s.runFor(8);
    EXPECT_EQ(cam->player.get(), player) << "the stopped pan never comes back";
    EXPECT_EQ(cam->speed, 50);
}

// ---- the end of the guide ----------------------------------------------------------------------------

TEST(Tutorial, PayingTheLevelZoneEndsTheGuideWithTheLevel) {
    RunFolder folder;
    GuideSession s(folder, "3 walkto BuyLevel\n");
    ASSERT_TRUE(s.ok());
    s.prefs().setInt(fp::keys::Tutorial.name, static_cast<int>(State::WAITFINAL));
    // 500 is the price of the level zone in the default cohort, so the guide passes from WAITFINAL
    // to FINAL right after the start, before the walk at 3 s.
    s.prefs().setInt(fp::keys::PlayerMoney.name, 500);
    guide::boughtPumpAndFirstSlide(s.prefs());
    fp::Tutorial* t = s.enterGuide();
    ASSERT_NE(t, nullptr);
    s.runFor(0.2);
    ASSERT_EQ(t->state, State::FINAL) << "the money for the level zone is there";
    EXPECT_TRUE(s.showing());
    EXPECT_EQ(s.title(), "You can unlock the next level");
    EXPECT_EQ(s.arrowSpot(), "BuyLevel");
    ASSERT_TRUE(s.runUntil([&] { return s.sceneName() == "Level2"; }, 60)) << "the level zone was not paid";
    EXPECT_FALSE(s.prefs().hasKey(fp::keys::Tutorial.name)) << "the guide's step went with the level";
    // The world is asked again instead of using t, which belonged to the scene that has been left.
    EXPECT_EQ(s.world().findObjectOfType<fp::Tutorial>(), nullptr);
}

// ---- the whole level, played by the bot --------------------------------------------------------------

TEST(Tutorial, TheBotPlaysEveryStepOfTheGuideInOrderToTheNextLevel) {
    RunFolder folder;
    GuideSession s(folder, "", {"--autopilot"});
    ASSERT_TRUE(s.ok());
    StepLog log;
    log.watch(s);
    bool hiddenAtTheEnd = false;
    ASSERT_TRUE(s.runUntil(
        [&] {
            // Overwritten on each check while the step is FINAL, so what remains is the state on
            // the last such frame before the scene changed. It starts false at FINAL, when the
            // arrow shows, and turns true once paying has hidden both objects.
            if (fp::Tutorial* t = s.tutorial(); t && t->state == State::FINAL && s.arrow())
                hiddenAtTheEnd = !s.arrow()->activeSelf() && !s.bubble()->activeSelf();
            return s.sceneName() == "Level2";
        },
        600))
        << "steps seen: " << names(log.steps());
    std::vector<State> road;
    // Leaves out the detours and then joins the step before a detour with the same step after it:
    // RING, GARBAGE, RING becomes a single RING. How often the bot has to visit the trash
    // therefore does not matter.
    for (State st : log.steps())
        if (st != State::GARBAGE && (road.empty() || road.back() != st)) road.push_back(st);
    EXPECT_EQ(names(road), names({State::MONEY, State::BUYSLIDE, State::BUYPUMP, State::DEFRING, State::RING,
                                  State::COLLECTRING, State::SLIDE, State::WAITMONEY, State::COLLECTMONEY,
                                  State::DEFRING2, State::WAITBIGGROUP, State::WAITSLIDE, State::SECONDSLIDE,
                                  State::WAITFINAL, State::FINAL}));
    EXPECT_TRUE(hiddenAtTheEnd) << "paying the level zone put the arrow and the bubble away";
    // All seven events this time, each sent once and in order, since the bot also serves the big
    // group.
    EXPECT_EQ(guideEvents(folder),
              (std::vector<std::string>{"CollectedStartMoney", "CollectedBoxes", "PuttedBoxesOnPump", "PickedUpFloats",
                                        "FloatsDeliveredToSlide", "PickupRewardedMoney", "DeliveredFloatToBigGroup"}));
}


// ---- the end-of-level guide ---------------------------------------------------------------------------

namespace endlevel {

using fp::EndLevelTut;

// The end-of-level guide set up beside level 1's level zone (the first level's own guide switched
// off), with its own arrow and title, as another level scene would hold it.
struct EndRig {
    EndLevelTut* guide = nullptr;
    eng::Object* arrow = nullptr;
    eng::Object* canvas = nullptr;
    eng::UIText* title = nullptr;
    fp::BuyLevel* level = nullptr;

    // Needs a session whose guide has been entered, because it takes over the first level's scene.
    // The pointers it fills belong to that world and are good only while the scene is loaded.
    explicit EndRig(GuideSession& s, int cost) {
        fp::Tutorial* t = s.tutorial();
        // With the first level's guide still enabled, two guides would be working in the same
        // scene at once.
        t->setEnabled(false);
        s.arrow()->setActive(false);
        eng::World& w = s.world();
        arrow = &w.create("EndArrow");
        w.create("Base", arrow);
        canvas = &w.create("EndCanvas");
        title = &w.create("Title", canvas).add<eng::UIText>();
        eng::Object* zone = s.find("BuyLevel");
        level = zone->get<fp::BuyLevel>();
        // Created inactive so that the guide cannot start before its fields are set;
        // setActive(true) at the end lets it begin with everything in place.
        eng::Object& o = w.create("EndLevelTut", nullptr, false);
        guide = &o.add<EndLevelTut>();
        // The guide has a single spot, the level zone itself, so its arrow can point nowhere else.
        guide->pos = {eng::Ref<eng::Object>(zone)};
        guide->arrow = arrow;
        guide->titleText = title;
        guide->canvas = canvas;
        guide->buyLevel = level;
        guide->finaldoorCost = cost;
        o.setActive(true);
    }
};

// Takes the guide through all three of its states: waiting with too little money, pointing at the
// zone, and finished once the zone's component is off.
TEST(EndLevelTut, PointsAtTheLevelZoneOnceAffordableAndLeavesWithIt) {
    RunFolder folder;
    GuideSession s(folder, "");
    ASSERT_TRUE(s.ok());
    // At this step the first level's guide leaves the unfinished zones shown, so they are there
    // for the end guide to work with.
    s.prefs().setInt(fp::keys::Tutorial.name, static_cast<int>(State::WAITSLIDE));
    s.prefs().setInt(fp::keys::PlayerMoney.name, 40);
    guide::boughtPumpAndFirstSlide(s.prefs());
    ASSERT_NE(s.enterGuide(), nullptr);
    EndRig rig(s, 100);
    s.runFor(1);
    EXPECT_EQ(rig.guide->state, EndLevelTut::State::WAITFINALDOOR);
    EXPECT_FALSE(rig.arrow->activeSelf()) << "quiet while the level zone is out of reach";

    // Exactly the cost given to the rig: an equal amount already counts as affordable, where the
    // earlier 40 did not.
    s.wallet()->SetCoin(100);
    s.runFor(0.1);
    EXPECT_EQ(rig.guide->state, EndLevelTut::State::BUYFINALDOOR);
    EXPECT_TRUE(rig.arrow->activeSelf());
    EXPECT_TRUE(rig.canvas->activeSelf());
    EXPECT_EQ(rig.title->text, "You can unlock the next level");
    EXPECT_LT(guide::groundDistance(rig.arrow->position(), s.find("BuyLevel")->position()), 0.01f);
    EXPECT_TRUE(s.indicator()->activeSelf()) << "the level zone is far from the player";

    // Switching off the BuyLevel component is the guide's sign that the level has been bought.
    // Done by hand here, it avoids a real purchase, which would load the next level and take the
    // rig with it.
    rig.level->setEnabled(false);
    s.runFor(0.1);
    EXPECT_EQ(rig.guide->state, EndLevelTut::State::FINISH);
    EXPECT_FALSE(rig.arrow->activeSelf());
    EXPECT_FALSE(rig.canvas->activeSelf());
    // The indicator belongs to the player and not to the rig, so the end guide has to put it away
    // along with its own arrow and title.
    EXPECT_FALSE(s.indicator()->activeSelf());
}

struct StoredCase {
    const char* name;
    int stored;
    EndLevelTut::State state;
};

class EndLevelTutStored : public ::testing::TestWithParam<StoredCase> {};

TEST_P(EndLevelTutStored, ReadsItsStateFromLevelx) {
    const StoredCase& c = GetParam();
    RunFolder folder;
    GuideSession s(folder, "");
    ASSERT_TRUE(s.ok());
    s.prefs().setInt(fp::keys::Levelx.name, c.stored);
    guide::boughtPumpAndFirstSlide(s.prefs());
    ASSERT_NE(s.enterGuide(), nullptr);
    // A cost far beyond the wallet keeps a waiting guide waiting, so the state that is read comes
    // from storage and not from the money.
    EndRig rig(s, 1000000);
    s.runFor(0.1);
    EXPECT_EQ(rig.guide->state, c.state);
    EXPECT_FALSE(rig.arrow->activeSelf());
    // Finished, it shows every unfinished zone (the first level's guide had hidden them).
    EXPECT_EQ(s.find("BuySlide2")->activeSelf(), c.state == EndLevelTut::State::FINISH);
}

// 0 and 2 are states the guide takes as they are. 7 is none of its states, and the guide then
// starts from the beginning, at WAITFINALDOOR.
INSTANTIATE_TEST_SUITE_P(EndLevelTut, EndLevelTutStored,
                         ::testing::Values(StoredCase{"waiting", 0, EndLevelTut::State::WAITFINALDOOR},
                                           StoredCase{"finished", 2, EndLevelTut::State::FINISH},
                                           StoredCase{"damaged", 7, EndLevelTut::State::WAITFINALDOOR}),
                         [](const ::testing::TestParamInfo<StoredCase>& i) { return fptest::caseName(i.param.name); });

}  // namespace endlevel

}  // namespace
