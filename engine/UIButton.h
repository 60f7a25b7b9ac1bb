#pragma once
// UIButton: a pressable UI element. A click (a tap in the window, `press NAME` in the input
// timeline, the autopilot, a test) reaches the listeners only while the button is interactable,
// enabled and on an active object; otherwise it is ignored.
//
// Two ways to react: listeners added by code (`onClick.add(...)`), and a method wired in the scene
// (`clickTarget` + `method` + optional `argument`, delivered through Component::receiveMessage).
// Listeners are runtime state: a button copied from a template starts without them, while the
// scene wiring is copied (and points into the copy when its target is inside the copied subtree).
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Fresh.h"
#include "engine/Ref.h"

namespace eng {

class UIButton : public ComponentOf<UIButton> {
public:
    class ClickListeners {
    public:
        ClickListeners() = default;
        ClickListeners(const ClickListeners&) {}  // a copy starts empty (see above)
        ClickListeners& operator=(const ClickListeners&) { return *this; }

        // Adds a listener; returns its id for remove().
        int add(std::function<void()> f);
        void remove(int id);
        void clear() { list_.clear(); }
        std::size_t size() const { return list_.size(); }
        // Calls every listener in the order they were added. Listeners added or removed by a
        // listener take effect from the next click.
        void invoke() const;

    private:
        std::vector<std::pair<int, std::function<void()>>> list_;
        int nextId_ = 1;
    };

    bool interactable = true;    // false: clicks are ignored (the window greys it out)
    Ref<Component> clickTarget;  // optional scene wiring: receives `method` on click
    std::string method;
    std::string argument;        // text passed along with `method`, "" for none
    ClickListeners onClick;

    // Presses the button: runs the wired method, then the listeners. Returns false (and does
    // nothing) unless clickable().
    bool click();
    bool clickable() const { return interactable && isActiveAndEnabled(); }
    // Clicks that went through since the button was made (tests, the state dump).
    int clickCount() const { return *clicks_; }

    // "interactable", "clickTarget", "method", "argument"
    void fields(FieldVisitor& v) override;

private:
    Fresh<int> clicks_;
};

}  // namespace eng
