/*
 * Closes the front-most open screen on a back press. A depth-first walk from the world's roots
 * carries one running best, and press returns false when it finds none.
 */
#include "frame/BackButton.h"

#include "engine/Object.h"
#include "engine/World.h"
#include "frame/ClosableScreen.h"

namespace fp {

namespace {

void findTop(const eng::Object& o, ClosableScreen*& top) {
    if (!o.activeInHierarchy()) return;
    // Equal orders go to the screen visited later: with 5, 7, 7 the second 7 wins.
    for (const auto& c : o.components())
        if (auto* s = dynamic_cast<ClosableScreen*>(c.get()); s && s->screenOpen())
            if (!top || s->screenOrder() >= top->screenOrder()) top = s;
    for (const eng::Object* child : o.children()) findTop(*child, top);
}

}  // namespace

ClosableScreen* BackButton::topOpenScreen(const eng::World& world) {
    ClosableScreen* top = nullptr;
    for (const eng::Object* root : world.roots()) findTop(*root, top);
    return top;
}

bool BackButton::press(const eng::World& world) {
    ClosableScreen* top = topOpenScreen(world);
    if (!top) return false;
    top->closeScreen();
    return true;
}

}  // namespace fp
