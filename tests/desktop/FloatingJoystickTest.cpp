#include <gtest/gtest.h>

#include "app/desktop/FloatingJoystick.h"
#include "engine/Input.h"

using desk::FloatingJoystick;
using desk::SteerKey;
using eng::Vec2;
using eng::Vec3;

TEST(FloatingJoystick, AppearsWherePressedAndSteersTowardTheDrag) {
    FloatingJoystick j(100);
    EXPECT_FALSE(j.steering());
    j.press({300, 500});
    EXPECT_EQ(j.origin(), Vec2(300, 500));
    j.drag({300, 450});  // half the radius up the screen
    EXPECT_NEAR(j.stick().x, 0, 1e-6f);
    EXPECT_NEAR(j.stick().y, 0.5f, 1e-6f);
    j.drag({500, 500});  // beyond the radius to the right: full deflection, knob at the rim
    EXPECT_NEAR(j.stick().x, 1, 1e-6f);
    EXPECT_EQ(j.knob(), Vec2(400, 500));
    j.release();
    EXPECT_FALSE(j.steering());
    EXPECT_EQ(j.stick(), Vec2(0));
}

TEST(FloatingJoystick, ReadsATinyDragAsNoInput) {
    FloatingJoystick j(100);
    j.press({10, 10});
    j.drag({10 + 100 * FloatingJoystick::kDeadZone * 0.9f, 10});
    EXPECT_EQ(j.stick(), Vec2(0));
    EXPECT_TRUE(j.steering());  // still held: the player stands rather than letting go
}

TEST(FloatingJoystick, SteersWithKeysWhenNoPressIsHeld) {
    FloatingJoystick j;
    j.setKey(SteerKey::Up, true);
    j.setKey(SteerKey::Right, true);
    EXPECT_NEAR(glm::length(j.stick()), 1, 1e-6f);
    EXPECT_NEAR(j.stick().x, j.stick().y, 1e-6f);
    j.setKey(SteerKey::Up, false);
    EXPECT_EQ(j.stick(), Vec2(1, 0));
    j.reset();
    EXPECT_FALSE(j.steering());
}

TEST(FloatingJoystick, TurnsScreenDirectionsIntoGroundDirectionsByTheCameraView) {
    struct Case {
        Vec3 cameraForward;
        Vec2 screen, ground;
    };
    const Case cases[] = {
        {{0, -0.7f, 0.7f}, {0, 1}, {0, 1}},   // looking along +z: up the screen is +z
        {{0, -0.7f, 0.7f}, {1, 0}, {1, 0}},   // and right is +x
        {{0.7f, -0.7f, 0}, {0, 1}, {1, 0}},   // looking along +x: up is +x
        {{0.7f, -0.7f, 0}, {1, 0}, {0, -1}},  // and right is −z
        {{0, 0, -1}, {0, 1}, {0, -1}},        // looking back along −z
    };
    for (const Case& c : cases) {
        Vec2 g = FloatingJoystick::toGround(c.screen, c.cameraForward);
        EXPECT_NEAR(g.x, c.ground.x, 1e-5f);
        EXPECT_NEAR(g.y, c.ground.y, 1e-5f);
    }
    // Straight down, the top of the screen is the camera's up.
    Vec2 g = FloatingJoystick::toGround({0, 1}, {0, -1, 0}, {0, 0, 1});
    EXPECT_NEAR(g.y, 1, 1e-5f);
}

// Another source (an input timeline, the autopilot) steers the same Input: the window must not
// reset it every frame while nobody touches the screen.
TEST(FloatingJoystick, LeavesTheInputAloneUntilThePlayerSteersAndReleasesItOnce) {
    eng::Input input;
    FloatingJoystick j(100);
    const Vec3 fwd(0, -1, 1);
    input.setJoystick({0.5f, 0});
    j.apply(input, fwd);
    EXPECT_EQ(input.joystick(), Vec2(0.5f, 0));

    j.press({0, 0});
    j.drag({0, -100});
    j.apply(input, fwd);
    EXPECT_NEAR(input.joystick().y, 1, 1e-5f);
    j.release();
    j.apply(input, fwd);
    EXPECT_FALSE(input.held());

    input.setJoystick({0, -1});
    j.apply(input, fwd);
    EXPECT_TRUE(input.held());
}
