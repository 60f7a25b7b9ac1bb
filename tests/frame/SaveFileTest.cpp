/*
 * Pins down the save file from its text to the disk: the exact JSON of a record, what is kept of
 * incomplete or damaged text, and when AutoSave reads and writes. The text tests call toJson and
 * parseGameSave directly. The AutoSave tests add the component to a world with a data folder of
 * its own; adding it loads the file at once, so a test that needs a file writes it first. Going to
 * the background, quitting or SaveData then writes the live values back.
 */
#include <gtest/gtest.h>

#include "frame/AutoSave.h"
#include "frame/GameSave.h"
#include "frame/SaveManager.h"
#include "FrameTestSupport.h"

namespace {

using fp::AutoSave;
using fp::GameSave;
using fptest::FrameEngine;
namespace fs = std::filesystem;

// The last member of an untouched record, shared by two expected texts; each adds the closing
// brace itself.
const char* const kLastClaimDefault =
    R"("lastRewardedDayData":{"lastClaimTime":"","claimedDay":0,"rewardCountdown":0.0,"endOfRewardedDay":false})";

TEST(GameSaveText, ADefaultRecordIsEveryMemberInOrderWithoutWhiteSpace) {
    // Compared as a whole string, so adding, renaming or moving a member fails here even if
    // reading would still work.
    EXPECT_EQ(fp::toJson(GameSave{}),
              std::string(R"({"isGameSaved":false,"rewardedData":[],"progressGiftData":[],"playerSkins":[],)"
                          R"("floatSkins":[],"skateSkins":[],"pumperSkins":[],"carrierSkins":[],"cashierSkins":[],)"
                          R"("deletableItems":[],"dailyRewards":[],)") +
                  kLastClaimDefault + "}");
}

// Holds the values that are hard to write: quotes inside a text, empty texts, lists of several
// entries and a float without an exact binary form. Each call builds an equal record, so a test
// can compare a parsed one with a fresh one.
GameSave recordWithData() {
    GameSave s;
    s.isGameSaved = true;
    s.rewardedData = {{1, fp::DailyRewardState::CLAIMED}, {2, fp::DailyRewardState::PASSED}};
    s.progressGiftData = {{7, fp::ProgressItemState::claimWithAd}};
    s.playerSkins = {{0}, {9}};
    s.floatSkins = {{3}};
    s.skateSkins = {{6}, {8}};
    s.pumperSkins = {{1}};
    s.carrierSkins = {{1}};
    s.cashierSkins = {{0}, {1}};
    s.deletableItems = {"ConsumerCount", "Time", "(3.0, 0.0, -1.3)PaidCoin"};
    s.dailyRewards = {{1, "Day 1", "Say \"hi\"", 120.0f, "boxIcon", fp::RewardedItemState::current},
                      {2, "Day 2", "", 0.1f, "", fp::RewardedItemState::locked}};
    s.lastRewardedDayData = {"05/17/2024 09:30:00", 3, 2.5f, true};
    return s;
}

// Enums are stored as numbers, for example CLAIMED as 2 and PASSED as 3, so renumbering them would
// change the meaning of files already written. A float gets the fewest digits that give it back,
// 0.1 for 0.1f, and a whole one keeps its ".0", as in 120.0.
TEST(GameSaveText, ARecordWithDataKeepsOrderEnumsAsNumbersAndShortestFloats) {
    EXPECT_EQ(fp::toJson(recordWithData()),
              R"({"isGameSaved":true,)"
              R"("rewardedData":[{"day":1,"rewardState":2},{"day":2,"rewardState":3}],)"
              R"("progressGiftData":[{"progressID":7,"state":3}],)"
              R"("playerSkins":[{"skinType":0},{"skinType":9}],"floatSkins":[{"skinType":3}],)"
              R"("skateSkins":[{"skinType":6},{"skinType":8}],"pumperSkins":[{"skinType":1}],)"
              R"("carrierSkins":[{"skinType":1}],"cashierSkins":[{"skinType":0},{"skinType":1}],)"
              R"("deletableItems":["ConsumerCount","Time","(3.0, 0.0, -1.3)PaidCoin"],)"
              R"("dailyRewards":[{"day":1,"headerText":"Day 1","rewardDescription":"Say \"hi\"","time":120.0,)"
              R"("rewardedImage":"boxIcon","state":1},{"day":2,"headerText":"Day 2","rewardDescription":"",)"
              R"("time":0.1,"rewardedImage":"","state":0}],)"
              R"("lastRewardedDayData":{"lastClaimTime":"05/17/2024 09:30:00","claimedDay":3,)"
              R"("rewardCountdown":2.5,"endOfRewardedDay":true}})");
}

TEST(GameSaveText, ReadsBackWhatItWrites) {
    fp::LoadedSave loaded;
    std::string error;
    ASSERT_TRUE(fp::parseGameSave(fp::toJson(recordWithData()), loaded, &error)) << error;
    EXPECT_EQ(loaded.save, recordWithData());
    // These flags tell a list that is present from one that is missing; after parsing, both could
    // be empty.
    EXPECT_TRUE(loaded.hasPumperSkins && loaded.hasCarrierSkins && loaded.hasCashierSkins);
}

TEST(GameSaveText, MissingMembersAndMembersOfTheWrongTypeKeepTheirDefaults) {
    fp::LoadedSave loaded;
    std::vector<std::string> problems;
    ASSERT_TRUE(fp::parseGameSave(
        R"({"isGameSaved":true,"playerSkins":[{"skinType":2},{}],"floatSkins":"oops",)"
        R"("rewardedData":[{"day":"x","rewardState":1},5],"lastRewardedDayData":{"claimedDay":4}})",
        loaded, nullptr, &problems));
    const GameSave& s = loaded.save;
    EXPECT_TRUE(s.isGameSaved);
    // The empty object still takes its place in the list, with skinType at its default 0.
    EXPECT_EQ(s.playerSkins, (std::vector<fp::SkinData>{{2}, {0}}));
    EXPECT_TRUE(s.floatSkins.empty());
    ASSERT_EQ(s.rewardedData.size(), 2u);  // positions are kept
    // A bad day costs only that member: it falls back to 0, while the rewardState of 1 beside it
    // is still read.
    EXPECT_EQ(s.rewardedData[0], (fp::RewardedData{0, fp::DailyRewardState::UNCLAIMED_UNAVAILABLE}));
    EXPECT_EQ(s.rewardedData[1], fp::RewardedData{});
    EXPECT_EQ(s.lastRewardedDayData.claimedDay, 4);
    EXPECT_EQ(s.lastRewardedDayData.lastClaimTime, "");
    EXPECT_FALSE(loaded.hasPumperSkins);
    EXPECT_FALSE(loaded.hasCarrierSkins);
    // One note each for the text in place of floatSkins, the day "x" and the bare 5. Missing
    // members, such as the skinType of {}, give none.
    EXPECT_EQ(problems.size(), 3u);
    // floatSkins stands earlier in the text, yet the first note is about rewardedData: notes
    // follow the order of the record's members, not that of the text.
    EXPECT_EQ(problems[0].rfind("/rewardedData/0/day:", 0), 0u) << problems[0];
}

TEST(GameSaveText, TextThatIsNotAJsonObjectIsDamaged) {
    // "[1,2]" and "7" are valid JSON and still refused. A wrong type is forgiven in a member but
    // not at the top level.
    for (const char* text : {"", "{\"isGameSaved\":true,\"rewardedData\":[{\"day\":1", "hello", "[1,2]", "7"}) {
        fp::LoadedSave loaded;
        std::string error;
        EXPECT_FALSE(fp::parseGameSave(text, loaded, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// ---- AutoSave on a real data folder ----------------------------------------------------------

struct SaveFixture : FrameEngine {
    // The save is named "test", without an extension, and lies directly in the engine's data
    // folder.
    fs::path file() const { return dir.path / "test"; }
    // The component loads during this call, so the fields can be checked right after it, without
    // running a frame.
    AutoSave& addSave() { return world().create("Save").add<AutoSave>(); }
};

std::vector<fp::SkinData> skins(std::initializer_list<int> kinds) {
    std::vector<fp::SkinData> out;
    for (int k : kinds) out.push_back({k});
    return out;
}

TEST(AutoSave, AFirstRunOwnsTheDefaultSkinsAndFourteenEmptyRewardSlots) {
    SaveFixture f;
    AutoSave& save = f.addSave();
    EXPECT_EQ(AutoSave::instance, &save);
    EXPECT_FALSE(save._hasGameSave);
    EXPECT_EQ(save._playerSkins, skins({0, 9}));
    EXPECT_EQ(save._floatSkins, skins({3}));
    EXPECT_EQ(save._skateSkins, skins({6, 8}));
    EXPECT_EQ(save._pumperSkins, skins({1}));
    EXPECT_EQ(save._carrierSkins, skins({1}));
    EXPECT_EQ(save._cashierSkins, skins({1}));
    // Fourteen default slots, each with day 0 and state 0, as the written file shows further down.
    EXPECT_EQ(save._rewardedData, std::vector<fp::RewardedData>(14));
    EXPECT_TRUE(save._deletableItems.empty());
    EXPECT_FALSE(fs::exists(f.file()));  // nothing is written before a save moment
}

TEST(AutoSave, GoingToTheBackgroundWritesTheExactFileAndTheNextSceneReadsItBack) {
    SaveFixture f;
    AutoSave& save = f.addSave();
    // Changed after loading, so the file can hold these values only if saving reads the live
    // fields.
    save._deletableItems = {"Time"};
    save._progressGiftData = {{1, fp::ProgressItemState::completed}};
    f.engine->goToBackground();
    // The first write also marks the live component as having a save.
    EXPECT_TRUE(save._hasGameSave);
    std::string slots;
    // The comma goes before each slot but the first, as in the JSON list.
    for (int i = 0; i < 14; ++i) slots += std::string(i ? "," : "") + R"({"day":0,"rewardState":0})";
    EXPECT_EQ(fptest::readText(f.file()),
              R"({"isGameSaved":true,"rewardedData":[)" + slots +
                  R"(],"progressGiftData":[{"progressID":1,"state":1}],)"
                  R"("playerSkins":[{"skinType":0},{"skinType":9}],"floatSkins":[{"skinType":3}],)"
                  R"("skateSkins":[{"skinType":6},{"skinType":8}],"pumperSkins":[{"skinType":1}],)"
                  R"("carrierSkins":[{"skinType":1}],"cashierSkins":[{"skinType":1}],"deletableItems":["Time"],)"
                  R"("dailyRewards":[],)" +
                  kLastClaimDefault + "}\n");
    // No temporary file may stay beside the finished save.
    EXPECT_FALSE(fs::exists(f.dir.path / "test.tmp"));

    // Taken before the second component exists, to compare what was written with what that one
    // loads.
    const GameSave written = save.snapshot();
    eng::Object& next = f.world().create("NextSceneSave");
    // Plays the part of the next scene's component: it takes over the static instance although the
    // first one is still in the world.
    AutoSave& again = next.add<AutoSave>();
    EXPECT_EQ(AutoSave::instance, &again);
    EXPECT_TRUE(again._hasGameSave);
    EXPECT_EQ(again.snapshot(), written);
}

TEST(AutoSave, QuittingWritesTheFile) {
    SaveFixture f;
    f.addSave();
    f.engine->quit();
    EXPECT_TRUE(fs::exists(f.file()));
}

TEST(AutoSave, AFileNotMarkedSavedIsIgnoredAndTheFirstRunSkinsApply) {
    SaveFixture f;
    // This file parses without trouble; isGameSaved alone decides that its skin 2 is not used.
    fptest::writeText(f.file(), R"({"isGameSaved":false,"playerSkins":[{"skinType":2}]})");
    AutoSave& save = f.addSave();
    EXPECT_FALSE(save._hasGameSave);
    EXPECT_EQ(save._playerSkins, skins({0, 9}));  // not the file's, and never none
    EXPECT_EQ(save._floatSkins, skins({3}));
    EXPECT_EQ(save._skateSkins, skins({6, 8}));
    EXPECT_EQ(save._carrierSkins, skins({1}));
    EXPECT_EQ(save._rewardedData.size(), 14u);
}

TEST(AutoSave, WorkerSkinsMissingFromTheFileKeepTheLiveValue) {
    SaveFixture f;
    fptest::writeText(f.file(), R"({"isGameSaved":true,"playerSkins":[{"skinType":1}],"cashierSkins":[]})");
    AutoSave& save = f.addSave();
    EXPECT_TRUE(save._hasGameSave);
    EXPECT_EQ(save._playerSkins, skins({1}));
    // A file marked as saved replaces the fourteen first-run slots too, here with an empty list
    // because it has no rewardedData.
    EXPECT_TRUE(save._rewardedData.empty());  // taken from the file as it is
    // Live values are put in before a second load, so that a missing list (pumper) and a present
    // but empty one (cashier) give different results.
    save._pumperSkins = skins({1});
    save._cashierSkins = skins({1});
    save.LoadData();
    EXPECT_EQ(save._pumperSkins, skins({1}));  // absent from the file: kept
    EXPECT_TRUE(save._cashierSkins.empty());   // present: taken
}

struct DamagedContent {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique.
    const char* name;
    const char* text;
};

class DamagedSaveFile : public ::testing::TestWithParam<DamagedContent> {};

TEST_P(DamagedSaveFile, IsMovedAsideWithAWarningAndTheGameGoesOnWithDefaults) {
    SaveFixture f;
    const std::string damaged = GetParam().text;
    // Written before the component is added, since adding it is what reads the file and finds the
    // damage.
    fptest::writeText(f.file(), damaged);
    ::testing::internal::CaptureStderr();
    AutoSave& save = f.addSave();
    const std::string warning = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find(f.file().string()), std::string::npos) << warning;
    EXPECT_NE(warning.find("damaged"), std::string::npos) << warning;

    EXPECT_FALSE(save._hasGameSave);
    EXPECT_EQ(save._playerSkins, skins({0, 9}));
    const fs::path aside = f.dir.path / "test.damaged-1";
    ASSERT_TRUE(fs::exists(aside));
    // The damaged text is kept byte for byte, so it can still be looked at or repaired.
    EXPECT_EQ(fptest::readText(aside), damaged);
    EXPECT_FALSE(fs::exists(f.file()));

    save.SaveData();  // the next save writes a fresh file and leaves the damaged one alone
    EXPECT_EQ(fptest::readText(aside), damaged);
    fp::LoadedSave loaded;
    // A parse, not an exact comparison: the point is that the fresh file is whole again.
    EXPECT_TRUE(fp::parseGameSave(fptest::readText(f.file()), loaded, nullptr));
}

INSTANTIATE_TEST_SUITE_P(Contents, DamagedSaveFile,
                         ::testing::Values(DamagedContent{"CutShort",
                                                          R"({"isGameSaved":true,"rewardedData":[{"day":1)"},
                                           DamagedContent{"NotJson", "not json at all"}, DamagedContent{"Empty", ""},
                                           DamagedContent{"AnArray", "[]"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveManager, WithoutADataFolderNothingIsReadOrWritten) {
    // dataPath is static and shared by the whole process, so the old value is put back at the end.
    // The checks between are EXPECTs, which don't leave the test, so a failed one doesn't skip
    // that step.
    const fs::path before = fp::SaveManager::dataPath;
    fp::SaveManager::dataPath.clear();
    std::string error;
    // Having no folder counts as success, not as a failed save, so a caller sees no error.
    EXPECT_TRUE(fp::SaveManager::SaveToFileInPersistentDataPath(GameSave{}, "test", &error));
    EXPECT_FALSE(fp::SaveManager::LoadSaveFromFileInPersistentDataPath("test").has_value());
    fp::SaveManager::dataPath = before;
}

}  // namespace
