// The QA bot in the ticket economy: it fetches tickets at the dispenser, feeds the ride's stand and
// empties the ride's money pile, through the joystick only (TicketRig.h; a ride is stood in for by
// taking 5 tickets and paying 10 pickups whenever the stand holds 5).
#include <gtest/gtest.h>

#include "app/headless/Autopilot.h"
#include "tests/attractions/TicketRig.h"

TEST(TicketAutopilot, FeedsTheStandAndEmptiesThePileSoRidesKeepPaying) {
    tickettest::Rig rig;
    app::Autopilot bot;
    int rides = 0;
    double nextRide = 0;
    double t = 0;
    for (; t < 120; t += tickettest::Rig::kFrame) {
        bot.tick(*rig.engine);
        rig.engine->runFrame(tickettest::Rig::kFrame);
        if (t >= nextRide && rig.stand->Check(5)) {
            rig.stand->RemoveTicket(*rig.rider, 5);
            rig.pile->SpawnMoney(*rig.rider, 10);
            ++rides;
            nextRide = t + 2.0;
        }
    }
    const auto& started = bot.goalsStarted();
    EXPECT_GT(started[static_cast<int>(app::Autopilot::Goal::FetchTickets)], 0);
    EXPECT_GT(started[static_cast<int>(app::Autopilot::Goal::DeliverTickets)], 0);
    EXPECT_GT(started[static_cast<int>(app::Autopilot::Goal::EmptyPile)], 0);
    // A ride every 2 s at most: 60 in 120 s. The bot keeps the stand fed most of that time.
    EXPECT_GE(rides, 40);
    // Everything paid reached the wallet but what lies on the pile or is still on its way.
    EXPECT_GE(rig.inv->GetCoin(), rides * 10 - rig.pile->PileValue() - 60);
    EXPECT_GT(rig.inv->GetCoin(), 300);
}
