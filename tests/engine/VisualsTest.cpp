/*
 * Checks buttons, the animator, the follow camera, vertical layout, mesh colours and UI rectangles
 * as components on objects in a running world. Each test builds its own engine, sets up a small
 * hierarchy, then calls the component directly or runs frames of 0.1 s and reads back the result.
 * Button clicks and animation events end in a receiver component that logs method and argument, so
 * delivery, order and repetition can be compared as strings. Several tests copy a template object
 * to show what a copy takes along and what stays separate.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Canvas.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/FollowCamera.h"
#include "engine/MeshRenderer.h"
#include "engine/UIButton.h"
#include "engine/UIRect.h"
#include "engine/UIText.h"
#include "engine/SceneLoader.h"
#include "engine/VerticalLayout.h"
#include "engine/VisualComponents.h"
#include "engine/World.h"

namespace {

using namespace eng;

// Records the messages it receives; answers only to the methods it is told it has.
class Receiver : public ComponentOf<Receiver> {
public:
    // The names it accepts by default; a test that sends other events replaces the list.
    std::vector<std::string> methods{"Jump", "Ring"};
    std::vector<std::string> log;
    // The result tells the caller whether the method exists here; an unknown name returns false
    // and leaves the log untouched.
    bool receiveMessage(const std::string& method, const std::string& arg) override {
        for (const auto& m : methods)
            if (m == method) {
                log.push_back(method + "(" + arg + ")");
                return true;
            }
        return false;
    }
};

struct Fixture {
    // Called while engine, the first member, is being initialised, so it must not read the members
    // declared after it.
    EngineConfig config() {
        EngineConfig c;
        c.memoryPrefs = true;
        return c;
    }
    Engine engine{config()};
    World& world = engine.world();
    // At 0.1 s a frame, ten frames play one second of a clip.
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine.runFrame(dt);
    }
};

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(UIButton, ClickReachesListenersOnlyWhileInteractableEnabledAndActive) {
    struct Case {
        bool interactable, enabled, selfActive, parentActive, reaches;
    };
    // The first row meets all the conditions and each other row switches off a single one, so a
    // failure names the condition that was ignored.
    const Case cases[] = {
        {true, true, true, true, true},    {false, true, true, true, false}, {true, false, true, true, false},
        {true, true, false, true, false},  {true, true, true, false, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        Object& panel = f.world.create("Panel");
        Object& o = f.world.create("Play", &panel);
        auto& button = o.add<UIButton>();
        auto& wired = panel.add<Receiver>();
        button.clickTarget = &wired;
        button.method = "Ring";
        button.argument = "true";
        int heard = 0;
        button.onClick.add([&] { ++heard; });
        // Adds 10 where the first listener adds 1, so a sum of 11 proves that both ran, and ran
        // once.
        button.onClick.add([&] { heard += 10; });
        button.interactable = c.interactable;
        button.setEnabled(c.enabled);
        o.setActive(c.selfActive);
        panel.setActive(c.parentActive);

        // The return value must agree with what was delivered: a blocked click reports false and
        // reaches neither the listeners nor the wired target.
        EXPECT_EQ(button.click(), c.reaches);
        EXPECT_EQ(heard, c.reaches ? 11 : 0);
        EXPECT_EQ(wired.log, c.reaches ? std::vector<std::string>{"Ring(true)"} : std::vector<std::string>{});
    }
}

TEST(UIButton, ACopyKeepsTheSceneWiringButNotTheListenersAddedByCode) {
    Fixture f;
    Object& templ = f.world.create("Row");
    auto& wired = templ.add<Receiver>();
    auto& button = templ.add<UIButton>();
    button.clickTarget = &wired;
    button.method = "Ring";
    int heard = 0;
    // Added at run time and capturing a local of this test; it belongs to the template's button
    // and must not fire for the copy.
    button.onClick.add([&] { ++heard; });

    Object& copy = f.world.instantiate(templ);
    ASSERT_TRUE(copy.get<UIButton>()->click());
    EXPECT_EQ(heard, 0);
    // The template's target pointed at a receiver on the template itself. In the copy that
    // reference has to lead to the copy's own receiver, so the template's log stays empty.
    EXPECT_TRUE(wired.log.empty());
    EXPECT_EQ(copy.get<Receiver>()->log, std::vector<std::string>{"Ring()"});
}

TEST(Animator, KeepsParametersSetWhileInactiveAndAcrossADeactivation) {
    Fixture f;
    // Created inactive, so the parameters are set before the object has run a single frame.
    Object& o = f.world.create("Customer", nullptr, /*active=*/false);
    auto& anim = o.add<Animator>();
    anim.setBool("hasRollerBlade", true);
    anim.setFloat("Speed", 50);
    anim.setInteger("Pose", 3);
    anim.setTrigger("Jumping");

    o.setActive(true);
    f.frames(2);
    o.setActive(false);
    f.frames(1);
    o.setActive(true);

    EXPECT_TRUE(anim.getBool("hasRollerBlade"));
    EXPECT_FALSE(anim.getBool("hasrollerblade"));  // names are case-sensitive
    EXPECT_FLOAT_EQ(anim.getFloat("Speed"), 50);
    EXPECT_EQ(anim.getInteger("Pose"), 3);
    // Nothing in this test consumes the trigger, so it is still set after the frames and the
    // switch off and on, and it was counted once for the one call.
    EXPECT_TRUE(anim.getTrigger("Jumping"));
    EXPECT_EQ(anim.triggerCount("Jumping"), 1);
}

// A clip of 1 s moving the child "Body" from 0 to (0, 2, 0), with an event at 0.45 s.
AnimationClip swimClip(bool loop) {
    AnimationClip c;
    c.name = "Swim";
    c.length = 1;
    c.loop = loop;
    AnimationTrack t;
    // Names the child to move, so tests that check the movement create a child called Body under
    // the animated object.
    t.path = "Body";
    t.property = "localPosition";
    t.keys = {{0, Vec3(0)}, {1, Vec3(0, 2, 0)}};
    c.tracks.push_back(t);
    // 0.45 lies between two steps of 0.1 s, so rounding in the summed time cannot decide which
    // frame crosses it.
    c.events.push_back({0.45f, "Jump", "high"});
    return c;
}

TEST(Animator, AClipFiresItsEventOnceWithItsArgumentWhenCrossedAndMovesTheChildTrack) {
    Fixture f;
    Object& o = f.world.create("Dolphin");
    Object& body = f.world.create("Body", &o);
    auto& rx = o.add<Receiver>();
    auto& anim = o.add<Animator>();
    anim.clips.push_back(swimClip(false));
    ASSERT_TRUE(anim.play("Swim"));

    // The track runs linearly from 0 to 2 in one second, so 0.4 s gives y = 0.8.
    f.frames(4);  // 0.4 s: not yet at the event
    EXPECT_TRUE(rx.log.empty());
    expectNear(body.localPosition(), Vec3(0, 0.8f, 0));
    f.frames(1);  // 0.5 s: crossed
    EXPECT_EQ(rx.log, std::vector<std::string>{"Jump(high)"});
    // 1.5 s in total on a clip of 1 s that does not loop: the pose holds the last key, the event
    // does not repeat, and the state keeps its name although playing has stopped.
    f.frames(10);  // well past the end
    EXPECT_EQ(rx.log.size(), 1u);
    expectNear(body.localPosition(), Vec3(0, 2, 0));
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(anim.currentState(), "Swim");
    EXPECT_FLOAT_EQ(anim.normalizedTime(), 1);
}

// Events listed out of order, two at one time, with names longer than a short string holds: each
// pass fires them by time, a tie in list order, with their own names and arguments every time.
TEST(Animator, FiresTheEventsOfAPassInTimeOrderTiesInListOrder) {
    Fixture f;
    Object& o = f.world.create("Effect");
    f.world.create("Body", &o);
    auto& rx = o.add<Receiver>();
    // The default list would refuse two of these names, and their events would leave no trace in
    // the log.
    rx.methods = {"AnimParticleClose", "AnimParticleOpen", "Jump"};
    auto& anim = o.add<Animator>();
    AnimationClip c = swimClip(true);
    c.events = {{0.7f, "AnimParticleClose", "second puff of the pass"},
                {0.2f, "AnimParticleOpen", "first puff of the pass"},
                {0.7f, "Jump", "after the close"}};
    anim.clips.push_back(c);
    anim.play("Swim");
    // The events fall at 0.2 and 0.7 s of each pass, so the last ones come at 1.7 s, well clear of
    // the end at 2 s.
    f.frames(20);  // two passes of 1 s
    const std::vector<std::string> pass{"AnimParticleOpen(first puff of the pass)",
                                        "AnimParticleClose(second puff of the pass)", "Jump(after the close)"};
    std::vector<std::string> twice = pass;
    twice.insert(twice.end(), pass.begin(), pass.end());
    EXPECT_EQ(rx.log, twice);
}

TEST(Animator, ALoopFiresItsEventOncePerPassFromWhereItWasStarted) {
    struct Case {
        float startAt;  // normalised time
        float speed;
        int frames;     // of 0.1 s
        int expected;
    };
    // The expected count is the number of 0.45 marks crossed. Starting at 0.5, 2.5 s of play leads
    // to 3.0 and crosses 1.45 and 2.45. At speed 25 a single step of 0.1 s covers 2.5 s of the
    // clip and crosses 0.45, 1.45 and 2.45, so marks skipped within one frame must still fire.
    const Case cases[] = {
        {0.0f, 1, 25, 3},   // passes its 0.45 mark at 0.45, 1.45, 2.45
        {0.5f, 1, 25, 2},   // starts past the mark: 0.95 and 1.95 s in
        {0.0f, 2, 10, 2},   // double speed: 2 passes in 1 s
        {0.0f, 0, 10, 0},   // stopped animator
        {0.0f, 25, 1, 3},   // one step over 2.5 passes still fires every pass
    };
    for (const Case& c : cases) {
        Fixture f;
        Object& o = f.world.create("Canoe");
        f.world.create("Body", &o);
        auto& rx = o.add<Receiver>();
        auto& anim = o.add<Animator>();
        anim.clips.push_back(swimClip(true));
        anim.speed = c.speed;
        anim.play("Swim", 0, c.startAt);
        f.frames(c.frames);
        EXPECT_EQ(static_cast<int>(rx.log.size()), c.expected) << "start " << c.startAt << " speed " << c.speed;
        // A looping clip counts as playing even at speed 0, where its time stands still.
        EXPECT_TRUE(anim.isPlaying());
    }
}

TEST(Animator, PlaysItsDefaultStateFromAClipWrittenInlineInASceneFile) {
    Fixture f;
    // The loader creates components from the type names in the file, so they must be registered
    // before loading. Receiver exists in this test alone and is added by hand below.
    registerVisualComponents(f.engine.registry());
    f.engine.registry().add<Receiver>("Receiver");
    auto file = std::filesystem::temp_directory_path() / "floatpark_visuals_canoe.json";
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the loader opens it.
    std::ofstream(file) << R"({"objects": [{"name": "Canoe", "children": [{"name": "Seat"}], "components": [
        {"type": "Receiver"},
        {"type": "Animator", "defaultState": "Loop", "clips": [{
            "name": "Loop", "length": 1, "loop": true,
            "tracks": [{"path": "Seat", "property": "localEuler",
                        "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 360, 0]}]}],
            "events": [{"time": 0.25, "method": "Ring", "argument": "boarding"}]}]}]}]})";
    SceneLoader loader(f.world, f.engine.registry(), file.parent_path());
    std::vector<Object*> roots = loader.loadFile(file);
    // Removed before the assertion, which leaves the test at once on failure and would otherwise
    // leave the file behind.
    std::filesystem::remove(file);
    ASSERT_EQ(roots.size(), 1u);

    // Nothing calls play: the default state has to start by itself. 0.3 s passes the event at
    // 0.25.
    f.frames(3);  // 0.3 s
    EXPECT_EQ(roots[0]->get<Receiver>()->log, std::vector<std::string>{"Ring(boarding)"});
    EXPECT_EQ(roots[0]->get<Animator>()->currentState(), "Loop");
    // 0.3 of 360 is 108. The keys are blended as angles; as orientations 0 and 360 are the same
    // and the seat would not turn.
    EXPECT_NEAR(roots[0]->find("Seat")->localEuler().y, 108, 1e-2);
}

TEST(FollowCamera, KeepsTheOffsetOfItsScenePlacementAndEasesTowardIt) {
    Fixture f;
    Object& player = f.world.create("Player");
    player.setPosition({1, 0, 2});
    Object& cam = f.world.create("Camera");
    cam.setPosition({1, 10, -6});
    auto& follow = cam.add<FollowCamera>();
    follow.target = &player;
    follow.speed = 2;
    // The first frame takes the offset from the placement: (1, 10, -6) - (1, 0, 2) = (0, 10, -8).
    f.frames(1);
    expectNear(follow.offset(), Vec3(0, 10, -8));

    // The camera now aims for (6, 10, -6), 5 units away in x, and a fifth of that takes it from 1
    // to 2.
    player.setPosition({6, 0, 2});
    f.frames(1, 0.1f);  // moves min(1, 2 × 0.1) = 20 % of the way
    expectNear(cam.position(), Vec3(2, 10, -6));

    Object& box = f.world.create("Box");
    box.setPosition({-4, 0, 0});
    // Changing the target keeps the offset, so the goal is (-4, 10, -8). Measuring it afresh from
    // the new target would leave the camera where it is.
    follow.setTarget(&box);
    follow.setSpeed(50);
    f.frames(1, 0.1f);  // a factor above 1 arrives at once
    expectNear(cam.position(), Vec3(-4, 10, -8));
}

TEST(VerticalLayout, CopiesRowsFromATemplateInOrderTopToBottom) {
    Fixture f;
    Object& templ = f.world.create("RowTemplate");
    templ.add<UIRect>().size = {400, 50};
    templ.add<UIText>().text = "template";
    Object& list = f.world.create("List");
    list.add<UIRect>().size = {400, 0};
    auto& layout = list.add<VerticalLayout>();
    layout.spacing = 10;
    layout.padding = 5;
    layout.fitContent = true;

    // Each row is placed as soon as it is added, since the positions below are read before any
    // frame has run. Changing the label of a copy must not reach the template or the rows that
    // follow.
    for (const char* label : {"first", "second", "third"}) {
        Object& row = layout.addRowFrom(templ);
        EXPECT_EQ(row.get<UIText>()->text, "template");
        row.get<UIText>()->text = label;
    }

    ASSERT_EQ(list.childCount(), 3u);
    const char* expected[] = {"first", "second", "third"};
    for (std::size_t i = 0; i < 3; ++i) {
        Object* row = list.child(i);
        EXPECT_EQ(row->get<UIText>()->text, expected[i]);
        // Rows are 50 high with a gap of 10, so their tops lie 60 apart after the padding of 5: at
        // 5, 65 and 125. The offsets are negative because y points up.
        EXPECT_EQ(row->get<UIRect>()->offset, Vec2(0, -(5.0f + 60.0f * i)));
    }
    EXPECT_FLOAT_EQ(list.get<UIRect>()->size.y, 5 + 3 * 50 + 2 * 10);
    EXPECT_EQ(templ.get<UIText>()->text, "template");

    // The third row moves from -125 to -65, the place of the hidden one.
    list.child(1)->setActive(false);  // a hidden row closes its gap on the next frame
    f.frames(1);
    EXPECT_EQ(list.child(2)->get<UIRect>()->offset, Vec2(0, -65));
}

TEST(MeshRenderer, EachCopyFromATemplateOwnsItsColours) {
    Fixture f;
    Object& templ = f.world.create("Rider");
    auto& r = templ.add<MeshRenderer>();
    r.mesh = "capsule";
    r.color = {1, 0, 0, 1};
    r.setColor("_EmissionColor", {0, 0, 0, 1});

    Object& a = f.world.instantiate(templ);
    Object& b = f.world.instantiate(templ);
    // Changed after both copies exist, so a colour table shared between them would show up in the
    // template or in the second copy.
    a.get<MeshRenderer>()->setColor("_Color", {2, 2, 2, 1});  // a flash, left above 1
    a.get<MeshRenderer>()->setColor("_EmissionColor", {0, 1, 0, 1});

    EXPECT_EQ(a.get<MeshRenderer>()->colorOf("_Color"), (Color{2, 2, 2, 1}));
    EXPECT_EQ(a.get<MeshRenderer>()->colorOf("_EmissionColor"), (Color{0, 1, 0, 1}));
    for (Object* o : {&templ, &b}) {
        EXPECT_EQ(o->get<MeshRenderer>()->color, (Color{1, 0, 0, 1}));
        EXPECT_EQ(o->get<MeshRenderer>()->colorOf("_EmissionColor"), (Color{0, 0, 0, 1}));
        EXPECT_EQ(o->get<MeshRenderer>()->primitive(), Primitive::Capsule);
    }
}

TEST(UIRect, PlacesAnchoredScaledRectsInCanvasPixelsForHitTests) {
    Fixture f;
    Object& canvasObj = f.world.create("Canvas");
    auto& canvas = canvasObj.add<Canvas>();
    Object& panel = f.world.create("Panel", &canvasObj);
    auto& pr = panel.add<UIRect>();
    pr.stretch = true;
    // With stretch on, size is added to that of the parent: a canvas of 1080 × 1920 less 80 each
    // way gives 1000 × 1840.
    pr.size = {-80, -80};  // 40 px margin all round
    pr.scale = {0.5f, 0.5f};
    Object& button = f.world.create("Close", &panel);
    auto& br = button.add<UIRect>();
    // Anchor and pivot both at the top-right corner, so the offset holds the button 10 px inside
    // that corner of the panel, before the panel's scale is applied.
    br.anchor = {1, 1};
    br.pivot = {1, 1};
    br.offset = {-10, -10};
    br.size = {100, 50};

    Vec2 size = canvas.referenceSize();
    UIFrame pf = pr.frame(size);
    EXPECT_EQ(pf.size, Vec2(1000, 1840));
    // The panel is halved about its centre (540, 960): its top-right corner moves to (790, 1420).
    UIFrame bf = br.frame(size);
    Vec2 c = bf.center();
    // The scale of the panel shrinks the margin and the button alike: the centre lies at 790 - 60
    // · 0.5 = 760 and 1420 - 35 · 0.5 = 1402.5.
    EXPECT_NEAR(c.x, 790 - (10 + 50) * 0.5f, 1e-3f);
    EXPECT_NEAR(c.y, 1420 - (10 + 25) * 0.5f, 1e-3f);
    // Halved, the button is 50 × 25, so it reaches 25 and 12.5 from its centre, and this point
    // lies just inside both limits.
    EXPECT_TRUE(bf.contains(c + Vec2(24, 12)));
    EXPECT_FALSE(bf.contains(c + Vec2(26, 0)));  // beyond the halved half-width of 25
    // Half the reference width and half its height give a factor of 0.5.
    EXPECT_FLOAT_EQ(canvas.scaleFactor({540, 960}), 0.5f);
}

}  // namespace
