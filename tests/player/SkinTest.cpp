// Skins on the real first level: which player model and skate look show for the owned lists of the
// save file, how the player follows the shown model, what a won skin changes (and that it is on the
// disk at once), and the skate's sparks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "frame/GameSave.h"
#include "frame/Keys.h"
#include "frame/ObjectType.h"
#include "player/PlayerManager.h"
#include "player/SkateScript.h"
#include "player/SkinManager.h"
#include "production/Producer.h"
#include "tests/scenario/ParkSession.h"

namespace {

using scenario::ParkSession;
using scenario::RunFolder;

// These are the names of child objects under the player's Body. A model missing here would go
// unnoticed by shownModel even while it is visible.
const char* const kModels[] = {"Default", "Aquaman", "Pirate", "Astronaut"};
const char* const kSkateLooks[] = {"Classic", "Flame", "Golden"};

std::vector<fp::SkinData> skins(const std::vector<int>& kinds) {
    std::vector<fp::SkinData> out;
    for (int k : kinds) out.push_back(fp::SkinData{k});
    return out;
}

// The session loads this very file, so tests must write it before they create the ParkSession.
std::filesystem::path saveFile(const RunFolder& f) { return f.data() / "test"; }

// Replaces the whole file. The skin lists keep the given order, which matters because the choice
// of a skin can depend on which one was owned last.
void writeSave(const RunFolder& f, bool marked, const std::vector<int>& player, const std::vector<int>& skate,
               const std::vector<int>& floats = {3}) {
    fp::GameSave s;
    s.isGameSaved = marked;
    s.playerSkins = skins(player);
    s.skateSkins = skins(skate);
    s.floatSkins = skins(floats);
    std::ofstream(saveFile(f), std::ios::binary) << fp::toJson(s) << "\n";
}

// The save file as it is on the disk now.
fp::GameSave onDisk(const RunFolder& f) {
    // Reads the file afresh instead of asking the running game, so a skin held only in memory
    // fails the check. A parse error is recorded but does not stop the test; the caller then
    // compares whatever was loaded.
    std::ifstream in(saveFile(f), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    fp::LoadedSave loaded;
    std::string error;
    EXPECT_TRUE(fp::parseGameSave(text.str(), loaded, &error)) << error;
    return loaded.save;
}

// The pointers belong to the session's world, so a Level must not be used after its ParkSession is
// gone.
struct Level {
    eng::Object* player = nullptr;
    fp::PlayerManager* pm = nullptr;
    eng::Object* model(const std::string& name) const { return player->find("Body/" + name); }
    // The one shown model's name, or "" when none or several show.
    std::string shownModel() const {
        // A second visible model turns the name into "several", and a third leaves it so. The
        // result is then empty, which matches no expected name, so an overlap of two models fails
        // like no model at all.
        std::string shown;
        for (const char* m : kModels)
            if (model(m)->activeSelf()) shown = shown.empty() ? m : "several";
        return shown == "several" ? "" : shown;
    }
};

// Starts level 1 (with PlayerSkate 1 when `skating`) and runs until the player has started.
Level enterLevel1(ParkSession& s, bool skating) {
    // The skate is read when the player starts, so it has to be stored before the level runs.
    if (skating) s.prefs().setInt(fp::keys::PlayerSkate.name, 1);
    Level l;
    // The wait also covers objects that must exist before a test looks them up, and gives up after
    // 10 seconds. It has to be EXPECT, since a fatal assertion cannot be used in a function that
    // returns a value; callers that use the manager therefore check pm themselves.
    EXPECT_TRUE(s.runUntil([&] { return s.sceneName() == "Level1" && s.find("Player") && s.find("Pump1Footprint"); }, 10));
    // A little more time lets the start steps of the objects just found run, so the manager's
    // links are set.
    s.runTo(s.clock() + 0.1);
    l.player = s.find("Player");
    if (l.player) l.pm = l.player->get<fp::PlayerManager>();
    return l;
}

// Everything the manager drives must belong to the shown model: its animator, both skates and the
// hands that hold the dumbbells. A link left on a hidden model would animate or show something
// nobody sees. The fatal checks leave only this helper, so the calling test goes on.
void expectPlayerFollows(const Level& l, const std::string& name, bool skating) {
    eng::Object* m = l.model(name);
    ASSERT_TRUE(m);
    ASSERT_TRUE(l.pm->anim);
    EXPECT_EQ(&l.pm->anim->object(), m);
    EXPECT_EQ(l.pm->mySkate1.get(), m->find("SkateL"));
    EXPECT_EQ(l.pm->mySkate2.get(), m->find("SkateR"));
    EXPECT_EQ(l.player->find("Body/DumbbellL"), nullptr);  // moved into the hands
    EXPECT_EQ(l.pm->dumbleLeft->parent(), m->find("HandL"));
    EXPECT_EQ(l.pm->dumbleRight->parent(), m->find("HandR"));
    EXPECT_EQ(m->find("SkateL")->activeSelf(), skating);
    EXPECT_EQ(m->find("SkateR")->activeSelf(), skating);
    EXPECT_EQ(l.pm->anim->getBool("hasRollerBlade"), skating);
}

// Names are joined, so two visible looks give for example "FlameGolden" and fail the comparison,
// and none gives an empty string.
std::string shownLook(eng::Object& skate) {
    std::string shown;
    for (const char* look : kSkateLooks)
        if (skate.find(look)->activeSelf()) shown += look;
    return shown;
}

// One row of the choice table. The skin lists use the kind numbers of the save file, and they are
// not written at all when file is false.
struct ChoiceCase {
    const char* name;
    bool file, marked;             // a save file, and its isGameSaved
    std::vector<int> player, skate;
    const char* model;             // the model shown
    const char* look;              // the skate look shown
};

class SkinChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(SkinChoice, ShowsOneModelAndOneSkateLookThePlayerThenWears) {
    const ChoiceCase& c = GetParam();
    RunFolder folder;
    // Without this call the folder holds no save, which is the real first run; a file with marked
    // false must lead to the same result.
    if (c.file) writeSave(folder, c.marked, c.player, c.skate);
    ParkSession s(folder, "");
    Level l = enterLevel1(s, true);
    ASSERT_TRUE(l.pm);
    EXPECT_EQ(l.shownModel(), c.model);
    expectPlayerFollows(l, c.model, true);
    // Hidden models are checked too. The look is set on every model's skates, so changing the
    // model later shows the right one without choosing again.
    for (const char* m : kModels) {
        EXPECT_EQ(shownLook(*l.model(m)->find("SkateL")), c.look) << m;
        EXPECT_EQ(shownLook(*l.model(m)->find("SkateR")), c.look) << m;
    }
}

// Position does not matter for the special skins: 9 and 8 sit in the middle of their lists and
// still win. Without them the last entry decides, so {0, 2} shows kind 2 and {6, 7} shows kind 7.
// Kinds 5 and 3 match no model or skate look, so the defaults remain.
INSTANTIATE_TEST_SUITE_P(
    OwnedLists, SkinChoice,
    ::testing::Values(
        ChoiceCase{"TheSpecialSkinsAmongOthers", true, true, {0, 9, 2}, {6, 8, 7}, "Astronaut", "Golden"},
        ChoiceCase{"WithoutTheSpecialSkinsTheLastOwned", true, true, {0, 2}, {6, 7}, "Pirate", "Flame"},
        ChoiceCase{"AFirstRun", false, false, {}, {}, "Astronaut", "Golden"},
        ChoiceCase{"AFileNotMarkedSavedCountsAsAFirstRun", true, false, {}, {}, "Astronaut", "Golden"},
        ChoiceCase{"OwnedSkinsWithoutAModelKeepTheDefault", true, true, {5}, {3}, "Default", "Classic"}),
    [](const auto& info) { return std::string(info.param.name); });

// A reward has to do three things in one call: show the new model, move the manager's links to it
// with the skates still on, and write the list to disk. No frame runs between the call and the
// checks, so none of this may be put off.
TEST(SkinRewards, APlayerSkinWonWhileSkatingShowsOnTheNewModelsSkatesAndIsOnTheDiskAtOnce) {
    RunFolder folder;
    writeSave(folder, true, {0}, {6});
    ParkSession s(folder, "");
    Level l = enterLevel1(s, true);
    ASSERT_TRUE(l.pm && fp::SkinManager::instance);
    EXPECT_EQ(l.shownModel(), "Default");

    fp::SkinManager::instance->UpdateSkins(fp::SkinManager::kPlayer, fp::SkinDatabaseTypes::PLAYERAQUAMAN);
    EXPECT_EQ(l.shownModel(), "Aquaman");
    expectPlayerFollows(l, "Aquaman", true);
    EXPECT_TRUE(l.pm->holdItemInRightHand);  // the trident
    EXPECT_EQ(l.pm->rightItem.get(), l.model("Aquaman")->find("HandR/Trident"));
    // The new kind is added behind the old one, so the earlier skin stays owned.
    EXPECT_EQ(onDisk(folder).playerSkins, skins({0, 1}));

    fp::SkinManager::instance->UpdateSkins(fp::SkinManager::kSkate, fp::SkinDatabaseTypes::SKATEFLAME);
    EXPECT_EQ(shownLook(*l.model("Aquaman")->find("SkateL")), "Flame");
    EXPECT_EQ(onDisk(folder).skateSkins, skins({6, 7}));

    // Owned again: appended, and the choice stays.
    fp::SkinManager::instance->UpdateSkins(fp::SkinManager::kPlayer, fp::SkinDatabaseTypes::PLAYERAQUAMAN);
    EXPECT_EQ(l.shownModel(), "Aquaman");
    // The list is a plain sequence and not a set: winning the same skin twice leaves two entries,
    // and code that reads it must accept duplicates.
    EXPECT_EQ(onDisk(folder).playerSkins, skins({0, 1, 1}));
}

// The boost begins on the old model and ends on the new one. The swap must carry the running state
// over: dumbbells in the new hands, the pose weight on the new animator, and the new model's own
// hand item hidden until the boost stops.
TEST(SkinRewards, ASkinWonDuringACapacityBoostKeepsTheDumbbellPoseUntilTheBoostEnds) {
    RunFolder folder;
    writeSave(folder, true, {0}, {6});
    ParkSession s(folder, "");
    Level l = enterLevel1(s, false);
    ASSERT_TRUE(l.pm && fp::SkinManager::instance);
    l.pm->ChangeCapacityFx(true);

    fp::SkinManager::instance->UpdateSkins(fp::SkinManager::kPlayer, fp::SkinDatabaseTypes::PLAYERAQUAMAN);
    eng::Object* trident = l.model("Aquaman")->find("HandR/Trident");
    // Tested through the hierarchy, because the dumbbell is seen only if the hand and model it was
    // moved to are shown as well.
    EXPECT_TRUE(l.pm->dumbleRight->activeInHierarchy());
    EXPECT_FALSE(trident->activeSelf());
    EXPECT_EQ(l.pm->anim->getLayerWeight(1), 1.0f);

    l.pm->ChangeCapacityFx(false);
    EXPECT_FALSE(l.pm->dumbleRight->activeSelf());
    // Ending the boost brings back the item of the model worn now, so the manager's right-hand
    // item must have been replaced during the swap.
    EXPECT_TRUE(trident->activeSelf());
    EXPECT_EQ(l.pm->anim->getLayerWeight(1), 0.0f);
}

TEST(SkinRewards, AFloatSkinDressesTheNextFloatsOfAnUnlockedPump) {
    RunFolder folder;
    writeSave(folder, true, {0, 9}, {6, 8}, {3});
    ParkSession s(folder, "");
    // The pump has to be sold before the level starts, or there would be no unlocked producer to
    // dress.
    s.prefs().setInt(fp::keys::SinglePumpisSold.name, 1);
    enterLevel1(s, false);
    eng::Object* pumpObject = s.find("Pump1");
    ASSERT_TRUE(pumpObject && fp::SkinManager::instance);
    fp::Producer& pump = *pumpObject->get<fp::Producer>();
    ASSERT_TRUE(pump.product);
    EXPECT_EQ(pump.product->object().name, "FloatSingleRing");

    fp::SkinManager::instance->UpdateSkins(fp::SkinManager::kFloat, fp::SkinDatabaseTypes::FLOATDONUT);
    // The producer's template is exchanged, so floats made from now on have the new look. The type
    // stays the same, which keeps code that matches items by kind working.
    EXPECT_EQ(pump.product->object().name, "FloatSingleRingDonut");
    EXPECT_EQ(pump.product->type, fp::Types::SINGLERING);  // a look, not another kind
    // The deflated float on the pump is changed along with the product, so the two stages of one
    // float match.
    EXPECT_EQ(pump.deflatedObject.get(), pumpObject->find("DeflatedDonut"));
    EXPECT_EQ(onDisk(folder).floatSkins, skins({3, 4}));

    // An unknown reward kind must be ignored completely: neither the pump nor the stored list
    // changes.
    fp::SkinManager::instance->UpdateSkins(7, 5);  // no such reward kind
    EXPECT_EQ(pump.product->object().name, "FloatSingleRingDonut");
    EXPECT_EQ(onDisk(folder).floatSkins, skins({3, 4}));
}

// With no save the first-run model is worn, so the script is looked up on the Astronaut. The word
// is compared exactly: "Left" with a capital and the empty word both act on the right foot.
TEST(SkateScript, TheWordLeftActsOnTheLeftFootAndAnyOtherOnTheRight) {
    RunFolder folder;
    ParkSession s(folder, "");
    Level l = enterLevel1(s, true);
    ASSERT_TRUE(l.pm);
    eng::Object* model = l.model("Astronaut");
    auto* script = model->get<fp::SkateScript>();
    ASSERT_TRUE(script);
    eng::Object* left = model->find("SkateL/Spark");
    eng::Object* right = model->find("SkateR/Spark");
    for (const char* word : {"left", "right", "Left", ""}) {
        // Both sparks are closed first so that an earlier word or the running clip cannot affect
        // the result. No frame runs inside the loop, so the animation cannot interfere.
        script->AnimParticleClose("left");
        script->AnimParticleClose("right");
        script->AnimParticleOpen(word);
        const bool isLeft = std::string(word) == "left";
        EXPECT_EQ(left->activeSelf(), isLeft) << '"' << word << '"';
        EXPECT_EQ(right->activeSelf(), !isLeft) << '"' << word << '"';
        // Closing follows the same rule as opening: the word that lit a spark also puts it out,
        // even when it is neither of the two foot names.
        script->AnimParticleClose(word);
        EXPECT_FALSE(left->activeSelf() || right->activeSelf()) << '"' << word << '"';
    }

    // The stride: the left spark early in each second of the skating clip, the right one late.
    l.pm->anim->play("Skate", 0, 0);
    // The clip was just restarted at 0, so this looks at 0.25 s, when the left spark is lit, and
    // the next step at 0.75 s, when the right one is. Here the clip itself opens and closes the
    // sparks, with no direct call.
    s.runTo(s.clock() + 0.25);
    EXPECT_TRUE(left->activeInHierarchy());
    EXPECT_FALSE(right->activeInHierarchy());
    s.runTo(s.clock() + 0.5);
    EXPECT_FALSE(left->activeInHierarchy());
    EXPECT_TRUE(right->activeInHierarchy());
}

}  // namespace
