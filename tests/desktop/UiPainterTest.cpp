// What a press lands on: buttons, other UI that takes the press, or the world (the joystick).
#include "app/desktop/UiPainter.h"
#include "engine/UIScroll.h"
#include "tests/desktop/DesktopFixture.h"

using namespace desktest;

namespace {

// A 1080 × 1920 canvas on a screen of the same size, so screen and canvas pixels agree
// (screen y runs down from the top, canvas y up from the bottom).
const eng::Vec2 kScreen(1080, 1920);

eng::Object& element(eng::World& w, const char* name, eng::Object* parent, eng::Vec2 centre, eng::Vec2 size) {
    eng::Object& o = w.create(name, parent);
    auto& r = o.add<eng::UIRect>();
    r.anchor = {0, 0};
    r.offset = centre;
    r.size = size;
    return o;
}

eng::Vec2 screenAt(eng::Vec2 canvas) { return {canvas.x, kScreen.y - canvas.y}; }

}  // namespace

TEST(UiPainterPick, FindsTheTopmostThingUnderAPress) {
    auto engine = makeEngine();
    eng::World& w = engine->world();
    eng::Object& canvas = w.create("Canvas");
    canvas.add<eng::Canvas>();
    eng::Object& hud = element(w, "Hud", &canvas, {540, 1800}, {600, 150});
    hud.add<eng::UIPanel>().color = eng::Color{0, 0, 0, 0.5f};
    eng::Object& play = element(w, "Play", &canvas, {540, 300}, {300, 200});
    play.add<eng::UIImage>();
    auto& playButton = play.add<eng::UIButton>();
    // An icon inside the button: pressing it presses the button.
    element(w, "Icon", &play, {150, 100}, {80, 80}).add<eng::UIImage>().sprite = "ad";
    eng::Object& ghost = element(w, "Ghost", &canvas, {200, 900}, {300, 300});
    ghost.add<eng::UIPanel>().color = eng::Color{1, 1, 1, 0};  // invisible: lets presses through
    eng::Object& off = element(w, "Off", &canvas, {900, 900}, {200, 200});
    off.add<eng::UIImage>();
    off.add<eng::UIButton>().interactable = false;

    struct Case {
        const char* what;
        eng::Vec2 at;
        bool onUi;
        eng::UIButton* button;
    };
    const Case cases[] = {
        {"the button", {540, 300}, true, &playButton},
        {"the icon on the button", {540, 300}, true, &playButton},
        {"the edge of the button", {395, 210}, true, &playButton},
        {"beside the button", {380, 300}, false, nullptr},
        {"the panel", {540, 1800}, true, nullptr},
        {"an invisible panel", {200, 900}, false, nullptr},
        {"a button that is not interactable", {900, 900}, true, nullptr},
        {"the open ground", {540, 1000}, false, nullptr},
    };
    for (const Case& c : cases) {
        const desk::UiHit hit = desk::UiPainter::pick(w, screenAt(c.at), kScreen);
        EXPECT_EQ(hit.onUi, c.onUi) << c.what;
        EXPECT_EQ(hit.button, c.button) << c.what;
    }

    // A canvas sorted on top covers the button.
    eng::Object& dialog = w.create("Dialog");
    dialog.add<eng::Canvas>().sortOrder = 5;
    element(w, "Dimmer", &dialog, {540, 960}, {1080, 1920}).add<eng::UIPanel>().color = eng::Color{0, 0, 0, 0.6f};
    EXPECT_EQ(desk::UiPainter::pick(w, screenAt({540, 300}), kScreen).button, nullptr);
    dialog.setActive(false);
    EXPECT_EQ(desk::UiPainter::pick(w, screenAt({540, 300}), kScreen).button, &playButton);
}

TEST(UiPainterPick, IgnoresContentScrolledOutOfItsView) {
    auto engine = makeEngine();
    eng::World& w = engine->world();
    eng::Object& canvas = w.create("Canvas");
    canvas.add<eng::Canvas>();
    eng::Object& view = element(w, "View", &canvas, {540, 960}, {400, 400});
    view.add<eng::UIScroll>();
    // A row 400 pixels below the view's bottom edge: scrolled out.
    eng::Object& row = element(w, "Row", &view, {200, -300}, {300, 100});
    row.add<eng::UIImage>();
    auto& button = row.add<eng::UIButton>();
    EXPECT_EQ(desk::UiPainter::pick(w, screenAt({540, 460}), kScreen).button, nullptr);
    view.get<eng::UIScroll>()->offset = {0, 500};  // scrolled into view
    EXPECT_EQ(desk::UiPainter::pick(w, screenAt({540, 960}), kScreen).button, &button);
}
