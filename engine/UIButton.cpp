/*
 * Carries a press from click() to its receivers: a press that clickable() lets through is counted,
 * then sent as a message to the wired component, then passed to the listeners. The listener list
 * is keyed by ids that only count up, so a removed listener's id is not handed out again by the
 * same list.
 */
#include "engine/UIButton.h"

#include <algorithm>
#include <cstdio>

#include "engine/Fields.h"
#include "engine/Object.h"

namespace eng {

int UIButton::ClickListeners::add(std::function<void()> f) {
    int id = nextId_++;
    list_.emplace_back(id, std::move(f));
    return id;
}

void UIButton::ClickListeners::remove(int id) {
    list_.erase(std::remove_if(list_.begin(), list_.end(), [id](const auto& e) { return e.first == id; }),
                list_.end());
}

void UIButton::ClickListeners::invoke() const {
    // A listener may add or remove listeners, or destroy the button: call a snapshot.
    auto snapshot = list_;
    for (auto& [id, f] : snapshot)
        if (f) f();
}

bool UIButton::click() {
    if (!clickable()) return false;
    // Counted before anything reacts, so a listener that reads clickCount() already sees this
    // click.
    ++*clicks_;
    if (Component* target = clickTarget.get(); target && !method.empty()) {
        if (!target->receiveMessage(method, argument))
            std::fprintf(stderr, "UIButton '%s': its click target has no method \"%s\"\n", object().name.c_str(),
                         method.c_str());
    }
    onClick.invoke();
    return true;
}

void UIButton::fields(FieldVisitor& v) {
    v.field("interactable", interactable);
    v.field("clickTarget", clickTarget);
    v.field("method", method);
    v.field("argument", argument);
}

}  // namespace eng
