// The ticket economy in a shipped amusement level, headless: the player, already inside the opened
// amusement park, takes tickets at the dispenser, drops them on a ride's stand, and a restart of
// the level finds them there.
#include <gtest/gtest.h>

#include "attractions/amusement/TicketControlPoint.h"
#include "engine/Input.h"
#include "engine/TextLabel.h"
#include "player/PlayerInventory.h"
#include "tests/scenario/ParkSession.h"

namespace {

using scenario::ParkSession;
using scenario::RunFolder;

const std::vector<std::string> kCohort = {"--cohort", "AmusementPark - iOS"};

// Stored level 6 plays scene 18 in the amusement cohort; the park was opened earlier in the level.
void storeAnOpenedPark(ParkSession& s) {
    s.prefs().setInt("PlayerLevel", 6);
    s.prefs().setInt("AmusementParkUnlocked", 1);
}

bool walkTo(ParkSession& s, const std::string& name, double limit = 15) {
    eng::Object* target = s.find(name);
    eng::Object* player = s.find("Player");
    if (!target || !player) return false;
    const double until = s.clock() + limit;
    const bool there = s.runUntil(
        [&] {
            eng::Vec3 d = target->position() - player->position();
            d.y = 0;
            if (glm::length(d) <= 0.4f) return true;
            const eng::Vec3 n = glm::normalize(d);
            s.engine().input().setJoystick(eng::Vec2(n.x, n.z));
            return false;
        },
        until);
    s.engine().input().release();
    s.frame();
    return there;
}

fp::TicketControlPoint* stand(ParkSession& s, const std::string& name) {
    eng::Object* o = s.world().findByName(name, true);
    return o ? o->get<fp::TicketControlPoint>() : nullptr;
}

}  // namespace

TEST(TicketPark, TicketsFromTheDispenserLandOnARideStandAndStayThereAfterARestart) {
    RunFolder folder;
    int onStand = 0;
    {
        ParkSession s(folder, "", "run", kCohort);
        ASSERT_TRUE(s.ok());
        storeAnOpenedPark(s);
        ASSERT_TRUE(s.runUntil([&] { return s.sceneName() == "Level18"; }, 10));
        s.frame();
        auto* inv = s.find("Player")->get<fp::PlayerInventory>();
        fp::TicketControlPoint* river = stand(s, "RiverStand");
        ASSERT_TRUE(inv && river);
        EXPECT_EQ(river->ticketText->text, "0/50");

        ASSERT_TRUE(walkTo(s, "TicketArea"));
        ASSERT_TRUE(s.runUntil([&] { return inv->tickets.size() >= 30; }, s.clock() + 3))
            << "about one ticket per 0.05 s plus a frame";
        EXPECT_TRUE(inv->items.empty()) << "tickets are not items";

        ASSERT_TRUE(walkTo(s, "SecondPos"));
        s.runTo(s.clock() + 0.2);  // the last ticket on its way arrives
        const int fetched = static_cast<int>(inv->tickets.size());
        ASSERT_TRUE(walkTo(s, "RiverStandZone", 30));
        ASSERT_TRUE(s.runUntil([&] { return inv->tickets.empty() && !river->addingObject; }, s.clock() + 10))
            << inv->tickets.size() << " carried, " << river->TicketCount() << " on the stand";
        // Riders may already have taken theirs, 5 at a time.
        const int n = river->TicketCount();
        EXPECT_GT(n, 0);
        EXPECT_EQ((fetched - n) % 5, 0) << fetched << " dropped, " << n << " on the stand";
        EXPECT_EQ(river->ticketText->text, std::to_string(n) + "/50");
        s.engine().input().release();
        onStand = n;
        s.quit();
    }
    ParkSession again(folder, "", "again", kCohort);
    ASSERT_TRUE(again.ok());
    ASSERT_TRUE(again.runUntil([&] { return again.sceneName() == "Level18"; }, 10));
    again.frame();
    fp::TicketControlPoint* river = stand(again, "RiverStand");
    ASSERT_TRUE(river);
    // The same count, unless a rider took 5 in the frame before the snapshot above.
    EXPECT_EQ(river->TicketCount() % 5, onStand % 5);
    EXPECT_LE(river->TicketCount(), onStand);
    EXPECT_GE(river->TicketCount(), onStand - 5);
    EXPECT_EQ(river->ticketText->text, std::to_string(river->TicketCount()) + "/50");
}
