#pragma once
// Autopilot: the QA bot of `--autopilot`. It plays through the same joystick and UI buttons a player
// uses (engine Input, button clicks), never by calling game code directly, so that what it reaches
// a player can reach too.
//
// It is ticked once per frame in the engine's input phase, after the input timeline (a timeline line
// wins for the frame it runs in; the bot steers again on the next one). For now it does nothing:
// the playing strategy (which zone to walk to next, when to buy) is added by later work in tick().
namespace eng {
class Engine;
}

namespace app {

class Autopilot {
public:
    // One decision per frame: may set the joystick and press buttons.
    void tick(eng::Engine& engine);
};

}  // namespace app
