/*
 * Checks how floats reach a slide's stack, how the stack is laid out, how the bubble shows the
 * group's wishes, and how the slide reads its stored record. Deliveries are driven two ways: by
 * calling AddObject on a plain list, and through PlayerAtSlide, whose player stands in a trigger
 * zone while frames run. A test calls groupAtSlide first when a delivery should meet a wish;
 * without it the slide wants nothing. Items move from the carrier's list to inputObjects, so tests
 * compare the kinds in both.
 */
#include <gtest/gtest.h>

#include "CustomerRig.h"
#include "engine/BoxCollider.h"
#include "engine/CharacterMover.h"
#include "engine/Input.h"
#include "engine/JoystickMovement.h"
#include "frame/Keys.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"

namespace {

using fp::BotTask;
using fp::ObjectType;
using fp::Types;
using fptest::CustomerRig;
using Items = std::vector<eng::Ref<ObjectType>>;

// Lists the kinds in stack order, bottom first, so one comparison checks both what is there and
// its order.
std::vector<Types::Type> kinds(const Items& items) {
    std::vector<Types::Type> out;
    for (auto& i : items) out.push_back(i->type);
    return out;
}

// The player standing in the slide's delivery zone ("InputFloatRing", a grandchild of the slide),
// carrying `carried` from the bottom up. The zone hands every physics step to the slide.
struct PlayerAtSlide {
    CustomerRig& rig;
    fp::PlayerInventory* inv = nullptr;
    fp::PlayerManager* pm = nullptr;

    PlayerAtSlide(CustomerRig& r, std::vector<Types::Type> carried) : rig(r) {
        eng::Object& holder = rig.world().create("Delivery", &rig.slide->object());
        eng::Object& zone = rig.world().create("InputFloatRing", &holder);
        zone.tag = "InputFloatRing";
        // Far from the slide itself, and 30 wide and deep, so x and z both run from -35 to -5 and
        // leave a walking player room.
        zone.setPosition(eng::Vec3(-20, 0, -20));
        auto& box = zone.add<eng::BoxCollider>();
        box.isTrigger = true;
        box.size = eng::Vec3(30, 4, 30);

        eng::Object& p = rig.world().create("Player", nullptr, false);
        p.tag = "Player";
        p.setPosition(eng::Vec3(-20, 0, -20));
        p.add<eng::CharacterMover>();
        p.add<eng::JoystickMovement>().turnSpeed = 0;
        inv = &p.add<fp::PlayerInventory>();
        pm = &p.add<fp::PlayerManager>();
        eng::Object& stack = rig.world().create("Stack", &p);
        inv->isPlayer = true;
        inv->item = &stack;
        p.setActive(true);
        for (Types::Type t : carried) {
            ObjectType& it = rig.item(t);
            it.object().setParent(&stack);
            inv->items.emplace_back(&it);
        }
        inv->maxItem = 10;
    }
    // The stick is held by a hair: enough to count as walking, with the player still in the zone.
    void walk() { rig.engine->input().setJoystick(eng::Vec2(0, 0.01f)); }
    void stand() { rig.engine->input().release(); }
};

TEST(SlideController, ACarrierSetsDownOnlyTheWantedKindEvenBelowTheTopAndNeverAnExtraFloat) {
    CustomerRig rig;
    rig.groupAtSlide({BotTask{Types::MULTIPLERING, 1, 0}});
    ObjectType& multi = rig.item(Types::MULTIPLERING);
    ObjectType& box = rig.item(Types::BOX);
    ObjectType& single = rig.item(Types::SINGLERING);
    Items carried{&multi, &box, &single};
    // One second of calls, twice the half-second spacing of a player's extra floats, so a wrongly
    // accepted extra would show.
    for (int i = 0; i < 60; ++i) {
        rig.slide->AddObject(carried, nullptr);
        rig.run(CustomerRig::kFrame);
    }
    EXPECT_EQ(kinds(rig.slide->inputObjects), std::vector<Types::Type>{Types::MULTIPLERING});
    EXPECT_EQ(kinds(carried), (std::vector<Types::Type>{Types::BOX, Types::SINGLERING}));
    EXPECT_EQ(multi.object().parent(), nullptr);
    EXPECT_FALSE(rig.slide->isFull) << "the group still wants its multiple ring";
}

TEST(SlideController, APlayerGivesTheWantedFloatFirstThenExtraFloatsOnlyWhileStandingStillNeverABox) {
    CustomerRig rig;
    rig.groupAtSlide({BotTask{Types::MULTIPLERING, 1, 0}});
    PlayerAtSlide p(rig, {Types::MULTIPLERING, Types::BOX, Types::SINGLERING});
    p.walk();
    rig.run(1.5f);
    EXPECT_EQ(kinds(rig.slide->inputObjects), std::vector<Types::Type>{Types::MULTIPLERING});
    EXPECT_EQ(kinds(p.inv->items), (std::vector<Types::Type>{Types::BOX, Types::SINGLERING}));
    p.stand();
    // The first extra float goes down without a wait of 0.5 s, so 0.4 s is enough.
    rig.run(0.4f);
    EXPECT_EQ(kinds(rig.slide->inputObjects), (std::vector<Types::Type>{Types::MULTIPLERING, Types::SINGLERING}));
    rig.run(3);
    EXPECT_EQ(kinds(p.inv->items), std::vector<Types::Type>{Types::BOX}) << "the box always stays";
}

TEST(SlideController, WithNothingWantedAStandingPlayerStocksOneFloatEveryHalfSecond) {
    CustomerRig rig;
    PlayerAtSlide p(rig, {Types::BOX, Types::SINGLERING, Types::SINGLERING, Types::MULTIPLERING});
    p.walk();
    rig.run(1);
    EXPECT_TRUE(rig.slide->inputObjects.empty()) << "walking through keeps everything";
    EXPECT_TRUE(rig.slide->isFull) << "no group: set at the player's next delivery";
    p.stand();
    // Frames until the three floats are down: the first at once, then one each 0.5 s.
    std::vector<float> at;
    float t = 0;
    while (t < 3 && rig.slide->inputObjects.size() < 3) {
        // The size is compared around each single frame, so a landing is timed to within 1/60 s,
        // and two landing in one frame would add one time and fail the count of three below.
        const std::size_t before = rig.slide->inputObjects.size();
        rig.run(CustomerRig::kFrame);
        t += CustomerRig::kFrame;
        if (rig.slide->inputObjects.size() > before) at.push_back(t);
    }
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[1] - at[0], 0.5f, 0.05f);
    EXPECT_NEAR(at[2] - at[1], 0.5f, 0.05f);
    // The reverse of the carried order: floats leave from the top, so the multiple ring goes first
    // and ends up at the bottom here.
    EXPECT_EQ(kinds(rig.slide->inputObjects),
              (std::vector<Types::Type>{Types::MULTIPLERING, Types::SINGLERING, Types::SINGLERING}));
    rig.run(2);
    EXPECT_EQ(kinds(p.inv->items), std::vector<Types::Type>{Types::BOX});
}

TEST(SlideController, TheStackGrowsStraightUpFromItsBaseWhateverTheSlidesTurn) {
    CustomerRig rig;
    // ringPos1 is a child of the slide, so the turn moves the base; the stack must still rise
    // along world y.
    rig.slide->object().setEuler(eng::Vec3(0, 90, 0));
    std::vector<ObjectType*> floats;
    for (int k = 0; k < 3; ++k) floats.push_back(&rig.onStack(Types::SINGLERING));
    // Moved away first, so the floats are in their slots at the end only if they were brought
    // back.
    for (ObjectType* f : floats) f->object().setPosition(eng::Vec3(30, 2, 30));
    rig.slide->SortItems();
    rig.run(0.3f);
    const eng::Vec3 base = rig.slide->ringPos1->position();
    for (int k = 0; k < 3; ++k) {
        // Slots are one objectHeight of 0.5 apart: k = 2 sits 1.0 above the base.
        const eng::Vec3 want = base + eng::Vec3(0, 0.5f * float(k), 0);
        EXPECT_LT(glm::length(floats[static_cast<std::size_t>(k)]->object().position() - want), 1e-3f) << k;
    }
}

TEST(SlideController, TheBubbleShowsOneIconAndCountPerWishAndDropsServedWishes) {
    CustomerRig rig;
    rig.groupAtSlide({BotTask{Types::SINGLERING, 2, 0}, BotTask{Types::MULTIPLERING, 1, 0}});
    fp::SlideController& s = *rig.slide;
    // The bubble is picked by the number of wishes: two show bubbles[1], and the one left later
    // shows bubbles[0].
    EXPECT_FALSE(s.bubbles[0]->activeSelf());
    EXPECT_TRUE(s.bubbles[1]->activeSelf());
    EXPECT_TRUE(s.singleSprite->activeSelf());
    EXPECT_TRUE(s.multiSprite->activeSelf());
    EXPECT_FALSE(s.unicornSprite->activeSelf());
    EXPECT_EQ(s.singleSprite->position(), s.spritePos[0]->position());
    EXPECT_EQ(s.multiSprite->position(), s.spritePos[1]->position());
    EXPECT_EQ(s.tasksText[0]->text, "2");
    EXPECT_EQ(s.tasksText[1]->text, "1");
    EXPECT_FALSE(s.tasksText[2]->object().activeSelf());

    rig.group->DecreaseTask(Types::SINGLERING);
    EXPECT_EQ(s.tasksText[0]->text, "1");
    rig.group->DecreaseTask(Types::SINGLERING);
    EXPECT_TRUE(s.bubbles[0]->activeSelf());
    EXPECT_FALSE(s.bubbles[1]->activeSelf());
    EXPECT_FALSE(s.singleSprite->activeSelf());
    EXPECT_TRUE(s.multiSprite->activeSelf());
    // With the single ring's wish gone, the multiple ring moves up from place 1 to place 0, so its
    // count is now in tasksText[0].
    EXPECT_EQ(s.multiSprite->position(), s.spritePos[0]->position());
    EXPECT_EQ(s.tasksText[0]->text, "1");
    ASSERT_EQ(rig.group->mission->tasks->size(), 1u) << "the group's own list loses the served wish too";

    // False hides the bubble, icon and count although one wish is still in the list.
    s.WriteTask(*s.mission->tasks, false);
    EXPECT_FALSE(s.bubbles[0]->activeSelf());
    EXPECT_FALSE(s.multiSprite->activeSelf());
    EXPECT_FALSE(s.tasksText[0]->object().activeSelf());
}

TEST(SlideController, ReadsItsLevelAndCapacityFromItsStoredRecord) {
    CustomerRig fresh;
    EXPECT_EQ(fresh.slide->level, 0);
    EXPECT_EQ(fresh.slide->inputCapacity, 55);
    EXPECT_EQ(fresh.slide->Key(), "Slide1Slide");

    // The callback runs before the slide is activated, so the record is in place when the slide
    // reads it: 3_7 gives level 3 and capacity 7.
    CustomerRig stored({}, [](CustomerRig& r) { r.prefs().setString("Slide1Slide", "3_7"); });
    EXPECT_EQ(stored.slide->level, 3);
    EXPECT_EQ(stored.slide->inputCapacity, 7);
    EXPECT_TRUE(stored.slide->isExtraPut);

    CustomerRig staged({}, [](CustomerRig& r) {
        r.prefs().setString("Slide1Slide", "3_7");
        r.gm->isAdScene = true;
    });
    EXPECT_EQ(staged.slide->level, 0) << "a staged scene keeps the scene's values";
}

}  // namespace
