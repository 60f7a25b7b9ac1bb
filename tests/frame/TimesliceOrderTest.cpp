#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "frame/Timeslice.h"
#include "FrameTestSupport.h"

namespace {

using fp::Timeslice;
using fptest::FrameEngine;
using Method = Timeslice::Method;
using Names = std::vector<std::string>;

// A scene object with per-frame and late calls of its own, which also owns a sliced routine.
class Busy : public eng::ComponentOf<Busy> {
public:
    Names* log = nullptr;
    void update() override { log->push_back(object().name); }
    void lateUpdate() override { log->push_back(object().name + ".late"); }
};

// The driver's phases come after the scene's own calls in the scene where the first registration
// made the driver and in every scene loaded after it alike.
TEST(TimesliceOrder, ThePhasesRunAfterTheScenesCallsInTheFirstSceneAndInALaterOne) {
    FrameEngine f;
    Names log;
    auto scene = [&](const std::string& name) {
        Busy& b = f.world().create(name).add<Busy>();
        b.log = &log;
        Timeslice::Add(Method::Update, b, "Test.Update", [&log] { log.push_back("slice"); }, 1);
        Timeslice::Add(Method::LateUpdate, b, "Test.Late", [&log] { log.push_back("slice.late"); }, 1);
        return &b;
    };
    Busy* first = scene("first");  // its registration makes the driver
    f.engine->runFrame(1.0f / 60);
    EXPECT_EQ(log, (Names{"first", "slice", "first.late", "slice.late"}));

    Timeslice::Remove(Method::Update, *first, "Test.Update");
    Timeslice::Remove(Method::LateUpdate, *first, "Test.Late");
    f.world().destroyScene();  // the driver survives
    scene("second");
    log.clear();
    f.engine->runFrame(1.0f / 60);
    EXPECT_EQ(log, (Names{"second", "slice", "second.late", "slice.late"}));
}

}  // namespace
