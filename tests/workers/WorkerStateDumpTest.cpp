/*
 * Checks the worker list of the headless state dump by bringing one worker of each kind into a
 * known state and comparing kind, state, carried items and order.
 */
#include <gtest/gtest.h>

#include "app/headless/StateDump.h"
#include "tests/workers/WorkerRig.h"

namespace {

using fp::BotTask;
using fp::Types;
using workertest::Options;
using workertest::Rig;

TEST(WorkerStateDump, ListsEveryWorkerInSceneOrderWithItsStateAndWhatItCarries) {
    Options o;
    // No boxes and one float in stock, so the carrier has something to fetch without waiting for
    // production.
    o.pumps = {{Types::SINGLERING, 0, 1}};
    o.strings["CarrierisSold"] = "1_1";
    Rig rig(o);
    rig.wish(0, {BotTask{Types::SINGLERING, 2, 0}});
    rig.hirePumper();
    ASSERT_TRUE(rig.runUntil([&] { return !rig.gm->carrierServer[0]->inventory->items.empty(); }, 30));
    rig.frames(2);  // full: on its way to the slide

    const nlohmann::json workers = app::StateDump::snapshot(*rig.engine)["workers"];
    ASSERT_EQ(workers.size(), 3u);
    // The cashier was placed before the zones made the workers.
    EXPECT_EQ(workers[0]["kind"], "cashier");
    // Nobody has hired the cashier in this level, yet it is listed because it stands in the scene.
    EXPECT_EQ(workers[0]["state"], "NOTHING");
    EXPECT_EQ(workers[0]["carried"], nlohmann::json::array());
    EXPECT_EQ(workers[1]["kind"], "carrier");
    EXPECT_EQ(workers[1]["state"], "SLIDE");
    EXPECT_EQ(workers[1]["carried"], nlohmann::json::array({"SINGLERING"}));
    EXPECT_EQ(workers[2]["kind"], "pumper");
    EXPECT_EQ(workers[2]["state"], "COLLECTDEFRING");
}

}  // namespace
