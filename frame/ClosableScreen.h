#pragma once
// ClosableScreen: a screen that Escape on a keyboard, or a phone's back button, can close.
//
// A component that opens over the park (the rewards window, a gift's choice, the settings, a story,
// a task's completion pop-up) also derives from this. The back key closes the open one with the
// highest screenOrder() (its canvas's sort order, so the screen drawn on top goes first) through the
// same operation as its own close button, so that closing by key pays, pauses and saves exactly as
// closing by hand does. When no screen is open the key does what it did before (a window quits).
namespace fp {

class ClosableScreen {
public:
    virtual ~ClosableScreen() = default;
    virtual bool screenOpen() const = 0;  // shown and closable right now
    virtual void closeScreen() = 0;       // what its close button does
    virtual int screenOrder() const = 0;  // higher is drawn above
};

}  // namespace fp
