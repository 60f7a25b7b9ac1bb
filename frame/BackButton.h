#pragma once
// BackButton: what the back key does (Escape on a keyboard, a phone's back button, the input
// timeline's `back`). It closes the open screen drawn on top, through that screen's own close
// operation (ClosableScreen::closeScreen), so that closing by key does exactly what the screen's
// close button does. When no screen is open it does nothing and says so, and the front end does
// what the key did before (a window quits).
//
// "Open" is each screen's own answer (ClosableScreen::screenOpen) on the active objects of the
// world; the top one has the highest screenOrder, and of equal orders the later in scene order
// (drawn last, so on top). The walk allocates nothing, so pacing code may ask every second.
namespace eng {
class World;
}

namespace fp {

class ClosableScreen;

class BackButton {
public:
    // The open screen drawn on top, or nullptr when none is open.
    static ClosableScreen* topOpenScreen(const eng::World& world);
    static bool anyScreenOpen(const eng::World& world) { return topOpenScreen(world) != nullptr; }
    // Closes the top open screen; false (and nothing happens) when none is open.
    static bool press(const eng::World& world);
};

}  // namespace fp
