/*
 * Checks how the carried pile is laid out and how money moves between the wallet, the stored
 * preferences and the pile. A case builds its own rig, stores the preferences that waking reads,
 * spawns the player, appends items straight to the inventory's list and then calls the inventory
 * or runs frames. The order matters: a value stored after the spawn comes too late for the wake
 * step. Layout and flights run as tweens, so end positions are read only after enough frames have
 * passed, while reads made without running frames show what happens at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Tween.h"
#include "engine/UIText.h"
#include "frame/Keys.h"
#include "tests/player/PlayerRig.h"

namespace {

using fp::Types;
using fptest::PlayerRig;

// The tolerance absorbs float error from summed heights and finished tweens. The checks are
// non-fatal, so one wrong position reports all its bad axes together.
void expectNear(eng::Vec3 got, eng::Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// The pile is 3 wide and 2 high, so a block holds 6 notes. Index 6 gives block 6 / 6 = 1, layer 0,
// column 0, which is why the seventh note drops to the base height and only z changes. With
// itemPos.x at 1 the columns stand at 0.6, 1 and 1.4 upright, and at 0.2, 1 and 1.8 sideways.
TEST(PlayerInventory, LaysNotesInCentredRowsLayersAndBlocks) {
    struct Case {
        bool sideWayStack;
        float spacing;
    };
    for (Case c : {Case{false, 0.4f}, Case{true, 0.8f}}) {
        PlayerRig rig;
        rig.spawnPlayer(eng::Vec3(0), [&](fp::PlayerInventory& inv, fp::PlayerManager&) {
            inv.moneyStackWidth = 3;
            inv.moneyStackHeight = 2;
            inv.sideWayStack = c.sideWayStack;
            inv.itemPos = eng::Vec3(1, 0.5f, 2);
        });
        std::vector<fp::ObjectType*> notes;
        for (int i = 0; i < 7; ++i) notes.push_back(&rig.carry(Types::Money, 0.1f));
        // Only the middle note of the upper layer is turned, so the rotation check below can tell
        // a layout that resets rotations from one that leaves them alone.
        notes[4]->object().setLocalEuler(eng::Vec3(0, 90, 0));
        rig.inv->SortItems();
        // Ten frames let the placing tweens end; reading earlier would catch notes on their way.
        rig.run(0.2f);

        const float s = c.spacing;
        // Two layers of three, then the seventh note starts a block at the base height, 0.5 back.
        const eng::Vec3 want[7] = {{1 - s, 0.5f, 2.2f}, {1, 0.5f, 2.2f}, {1 + s, 0.5f, 2.2f},
                                   {1 - s, 0.6f, 2.2f}, {1, 0.6f, 2.2f}, {1 + s, 0.6f, 2.2f},
                                   {1 - s, 0.5f, 1.7f}};
        for (int i = 0; i < 7; ++i) expectNear(notes[i]->object().localPosition(), want[i], "note");
        // The angle is in radians: an untouched quarter turn reads about 1.57, well above the
        // limit of 1.
        const float turned = glm::angle(notes[4]->object().localRotation());
        if (c.sideWayStack)
            EXPECT_GT(turned, 1.0f) << "a sideways pile keeps each note's own rotation";
        else
            EXPECT_NEAR(turned, 0.0f, 1e-3f) << "an upright pile resets each note's rotation";
    }
}

// A single item sits at the running height with its own height included: the ring at 0.6, the box
// at 0.6 + 0.4 = 1.0. The shift to z -1 carries over from the ring to the box but not to the note,
// which takes its z from the money layout.
TEST(PlayerInventory, TripleRingMovesItAndTheItemsAboveOneUnitBackUntilANote) {
    PlayerRig rig;
    rig.spawnPlayer();
    auto& triple = rig.carry(Types::TRIPLERING, 0.6f);
    auto& box = rig.carry(Types::BOX, 0.4f);
    auto& note = rig.carry(Types::Money, 0.1f);
    rig.inv->SortItems();
    rig.run(0.2f);
    expectNear(triple.object().localPosition(), {0, 0.6f, -1}, "triple ring");
    expectNear(box.object().localPosition(), {0, 1.0f, -1}, "box above it");
    // Index 2 of a two-wide pile starts a layer: one note height up, back at the front.
    expectNear(note.object().localPosition(), {-0.4f, 1.1f, 0.2f}, "note above them");
}

// The limit is compared with the non-money count, not the list size: 4 floats and 20 notes make 24
// items and the sign stays hidden, while 5 floats alone show it.
TEST(PlayerInventory, FullSignCountsOnlyItemsThatAreNotMoney) {
    struct Case {
        int floats;
        int notes;
        bool shown;
    };
    for (Case c : {Case{5, 20, true}, Case{4, 20, false}, Case{5, 0, true}, Case{0, 30, false}}) {
        PlayerRig rig;
        eng::Object* sign = nullptr;
        rig.spawnPlayer(eng::Vec3(0), [&](fp::PlayerInventory& inv, fp::PlayerManager&) {
            sign = &rig.world().create("MaxSign", rig.holder, false);
            inv.maxItemSign = sign;
        });
        // The table is built around a capacity of 5, so another default would make its rows
        // meaningless; stop here in that case.
        ASSERT_EQ(rig.inv->maxItem, 5);
        for (int i = 0; i < c.floats; ++i) rig.carry(Types::SINGLERING, 0.5f);
        for (int i = 0; i < c.notes; ++i) rig.carry(Types::Money, 0.1f);
        rig.run(0.1f);  // the manager re-lays the pile on the count change
        EXPECT_EQ(rig.inv->nonMoneyItems, c.floats);
        EXPECT_EQ(sign->activeSelf(), c.shown) << c.floats << " floats, " << c.notes << " notes";
    }
}

// Once the number of running tweens reaches kTweenLimit, the layout writes the position directly
// instead of starting one more tween.
TEST(PlayerInventory, ItemsJumpIntoPlaceWhileThreeHundredTweensRun) {
    PlayerRig rig;
    rig.spawnPlayer();
    eng::TweenManager& tweens = rig.engine->tweens();
    // Each of these lasts 10 seconds and no frame runs afterwards, so none can finish and free a
    // slot before SortItems is called.
    for (int i = 0; i < fp::PlayerInventory::kTweenLimit; ++i) tweens.value(nullptr, 0, 1, 10, [](float) {});
    auto& box = rig.carry(Types::BOX, 0.5f);
    rig.inv->SortItems();
    expectNear(box.object().localPosition(), {0, 0.5f, 0}, "placed at once");
    EXPECT_FALSE(tweens.isTweening(&box.object()));
}

// ---- wallet ----

struct WalletRig : PlayerRig {
    eng::UIText* text = nullptr;
    // The default of -1 leaves the preference unstored, which keeps a stored 0 available as a real
    // case. The text must exist with its tag before the player spawns, because waking already
    // writes the balance to it.
    explicit WalletRig(int storedMoney = -1) {
        eng::Object& t = world().create("MoneyText");
        t.tag = "UIMoneyText";
        text = &t.add<eng::UIText>();
        if (storedMoney >= 0) prefs().setInt(fp::keys::PlayerMoney.name, storedMoney);
        spawnPlayer();
    }
};

TEST(PlayerInventory, SetCoinShowsPulsesAndStoresTheMoney) {
    WalletRig rig;
    // Lets a pulse left from start-up finish, so the tween seen below can only come from SetCoin.
    rig.run(0.3f);
    rig.inv->SetCoin(7);
    EXPECT_EQ(rig.text->text, "7");
    // The key is spelled out here, so changing the stored name fails the test. The fallback of -1
    // tells a missing entry from a stored 0.
    EXPECT_EQ(rig.prefs().getInt("playerMoney", -1), 7);
    EXPECT_TRUE(rig.engine->tweens().isTweening(&rig.text->object()));
    rig.run(0.3f);
    expectNear(rig.text->object().localScale(), {1, 1, 1}, "the pulse goes back to the text's scale");
}

TEST(PlayerInventory, WithdrawMoneyTakesOneCoinAndRefusesAtZero) {
    WalletRig rig(2);
    EXPECT_TRUE(rig.inv->WithdrawMoney());
    EXPECT_TRUE(rig.inv->WithdrawMoney());
    EXPECT_EQ(rig.prefs().getInt("playerMoney", -1), 0);
    rig.run(0.3f);
    // A marker text: a refused withdrawal must leave the display alone, and rewriting it even with
    // the same balance would show.
    rig.text->text = "untouched";
    EXPECT_FALSE(rig.inv->WithdrawMoney());
    EXPECT_EQ(rig.inv->GetCoin(), 0);
    EXPECT_EQ(rig.text->text, "untouched");
    EXPECT_FALSE(rig.engine->tweens().isTweening(&rig.text->object()));
}

// A flag that was never stored counts as a new level, so the first row clears the deposit just as
// the stored 1 does. Only an explicit 0 keeps the 99.
TEST(PlayerInventory, WakeRestoresTheStoredMoneyAndEmptiesTheMoneyBoxOnlyInANewLevel) {
    struct Case {
        int isNewLevel;  // -1: never stored
        int depositAfter;
    };
    for (Case c : {Case{-1, 0}, Case{1, 0}, Case{0, 99}}) {
        PlayerRig rig;
        eng::Object& t = rig.world().create("MoneyText");
        t.tag = "UIMoneyText";
        auto& text = t.add<eng::UIText>();
        rig.prefs().setInt("playerMoney", 42);
        rig.prefs().setInt("DepositMoney", 99);
        if (c.isNewLevel >= 0) rig.prefs().setInt("isNewLevel", c.isNewLevel);
        rig.spawnPlayer();
        EXPECT_EQ(rig.inv->coin, 42);
        EXPECT_EQ(text.text, "42");
        // Waking uses the flag up: it ends at 0 in every row, so the next wake in the same level
        // would keep the deposit.
        EXPECT_EQ(rig.prefs().getInt("isNewLevel", -1), 0);
        EXPECT_EQ(rig.prefs().getInt("DepositMoney", -1), c.depositAfter) << "isNewLevel " << c.isNewLevel;
    }
}

// ---- money leaving the pile ----

TEST(PlayerInventory, FindLastMoneyTakesTheHighestNoteOnly) {
    PlayerRig rig;
    rig.spawnPlayer();
    EXPECT_EQ(rig.inv->FindLastMoney(), nullptr);
    auto& low = rig.carry(Types::Money, 0.1f);
    auto& high = rig.carry(Types::Money, 0.1f);
    // The box goes on last, so the end of the list is not money and the search has to skip it. The
    // notes were never laid out and share one position, so list order decides which is the
    // highest.
    auto& box = rig.carry(Types::BOX, 0.5f);
    EXPECT_EQ(rig.inv->FindLastMoney(), &high.object());
    EXPECT_EQ(high.object().parent(), nullptr);
    ASSERT_EQ(rig.inv->items.size(), 2u);
    EXPECT_EQ(rig.inv->items[0].get(), &low);
    EXPECT_EQ(rig.inv->items[1].get(), &box);
}

// One box and ten notes make 11 items; sending 3 leaves 8 items, 7 of them notes. The box lies
// below the notes and is not counted.
TEST(PlayerInventory, MoveAllMoneySendsTheTopNotesAndCountsThemOffTheStack) {
    PlayerRig rig;
    rig.spawnPlayer();
    eng::Object& target = rig.world().create("Zone");
    target.setPosition(eng::Vec3(5, 0, 5));
    rig.carry(Types::BOX, 0.5f);
    std::vector<fp::ObjectType*> notes;
    for (int i = 0; i < 10; ++i) notes.push_back(&rig.carry(Types::Money, 0.1f));
    // The rig's carry only appends to the list, so the manager's own money counter has to be set
    // by hand to match.
    rig.pm->currentStackedMoney = 10;

    rig.inv->MoveAllMoney(&target, 3);
    EXPECT_EQ(rig.inv->items.size(), 8u);
    EXPECT_EQ(rig.inv->MoneyItemCount(), 7);
    EXPECT_EQ(rig.pm->currentStackedMoney, 7);
    // Departing notes leave the holder at once but stay visible for the flight; they are hidden
    // when they arrive.
    for (int i = 7; i < 10; ++i) {
        EXPECT_EQ(notes[i]->object().parent(), nullptr);
        EXPECT_TRUE(notes[i]->object().activeSelf()) << "flying";
    }
    rig.run(0.2f);
    for (int i = 7; i < 10; ++i) EXPECT_FALSE(notes[i]->object().activeSelf()) << "hidden on arrival";
    for (int i = 0; i < 7; ++i) EXPECT_EQ(notes[i]->object().parent(), rig.holder);
}

// An amount of 0 means every note. Of the 60, 51 get a flight and 60 - 51 = 9 are switched off
// immediately, yet all 60 leave the list and the counter in the same call.
TEST(PlayerInventory, MoveAllMoneyFliesFiftyOneNotesAndHidesTheRestAtOnce) {
    PlayerRig rig;
    rig.spawnPlayer();
    eng::Object& target = rig.world().create("Zone");
    std::vector<fp::ObjectType*> notes;
    for (int i = 0; i < 60; ++i) notes.push_back(&rig.carry(Types::Money, 0.1f));
    rig.pm->currentStackedMoney = 60;
    rig.inv->MoveAllMoney(&target, 0);
    EXPECT_TRUE(rig.inv->items.empty());
    EXPECT_EQ(rig.pm->currentStackedMoney, 0);
    int flying = 0;
    for (auto* n : notes) flying += n->object().activeSelf() ? 1 : 0;
    EXPECT_EQ(flying, 51);
    // The top of the pile is sent first, so the 9 lowest notes are the ones that vanish.
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(notes[i]->object().activeSelf());
    rig.run(0.2f);
    for (auto* n : notes) EXPECT_FALSE(n->object().activeSelf());
}

}  // namespace
