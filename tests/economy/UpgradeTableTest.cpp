/*
 * Checks two kinds of upgrade data: a table of comma-separated whole numbers looked up by level,
 * and a record of numbers joined by underscores and kept under a preference key. The table and
 * formatting tests work on plain values. The record tests store a text in a fresh engine's
 * preferences, load it back, and compare the fields, the damaged flag and what was written to
 * stderr.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/UpgradeTable.h"
#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "tests/CaseName.h"
#include "tests/frame/FrameTestSupport.h"

namespace {

using fp::LoadRecord;
using fp::RecordScope;
using fp::UpgradeTable;

TEST(UpgradeTable, ReadsItsEntriesByLevelIgnoringSpacesAroundThem) {
    const UpgradeTable t("100, 200 ,400");
    EXPECT_TRUE(t.valid());
    EXPECT_EQ(t.values(), (std::vector<int>{100, 200, 400}));
    EXPECT_TRUE(t.has(2));
    // Levels count from 0, so three entries give levels 0 to 2.
    EXPECT_FALSE(t.has(3));
    EXPECT_FALSE(t.has(-1));
    EXPECT_EQ(UpgradeTable(" 50").values(), (std::vector<int>{50})) << "a tutorial's one-entry table";
    EXPECT_EQ(UpgradeTable("-10,-19").at(1), -19);
}

TEST(UpgradeTable, ALookupOutsideTheTableReadsTheNearestEnd) {
    const UpgradeTable t("3,4,5");
    EXPECT_EQ(t.at(7), 5);
    EXPECT_EQ(t.at(-1), 3);
    EXPECT_EQ(UpgradeTable("").at(0), 0);
}

TEST(UpgradeTable, AnEntryThatIsNoWholeNumberMakesTheTableInvalid) {
    for (const char* text : {"", "1,,2", "1,x", "1.5", "2,3,"}) EXPECT_FALSE(UpgradeTable(text).valid()) << text;
}

TEST(UpgradeRecord, JoinsFieldsAndWritesWholeNumbersWithoutAFraction) {
    EXPECT_EQ(fp::JoinRecord({0, 3}), "0_3");
    EXPECT_EQ(fp::RecordNumber(35.0f), "35");
    EXPECT_EQ(fp::RecordNumber(150.0f), "150");
    EXPECT_EQ(fp::RecordNumber(17.5f), "17.5");
}

// What is stored under a key, and what LoadRecord makes of it for a table of 11 levels.
struct StoredCase {
    std::string stored;  // "" : absent
    std::vector<float> fields;
    bool damaged;
};
class UpgradeRecordLoad : public ::testing::TestWithParam<StoredCase> {};

TEST_P(UpgradeRecordLoad, AcceptsAUsableRecordAndReadsAnyOtherAsTheDefault) {
    const StoredCase c = GetParam();
    fptest::TempDir dir;
    eng::Engine e(fptest::configFor(dir));
    // The empty case leaves the key unset, so it tests a missing key and not an empty value.
    if (!c.stored.empty()) e.prefs().setString("Key", c.stored);
    testing::internal::CaptureStderr();
    // "0_3" is the default, 2 the least number of fields ("4" fails, "2_3_9" keeps all three) and
    // 11 the number of levels. Only the first field is held to the levels, 0 to 10: "10_13" loads
    // although 13 is above them.
    const fp::UpgradeRecord r = LoadRecord(e, RecordScope::Plain, "Key", "0_3", 2, 11);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.fields, c.fields);
    EXPECT_EQ(r.damaged, c.damaged);
    // A missing key also reads as the default, but it is no damage and must log nothing.
    EXPECT_EQ(log.empty(), !c.damaged) << log;
    if (c.damaged) {
        EXPECT_NE(log.find("\"Key\""), std::string::npos) << "the warning names the key";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stored, UpgradeRecordLoad,
    ::testing::Values(StoredCase{"", {0, 3}, false}, StoredCase{"4_7", {4, 7}, false},
                      StoredCase{"10_13", {10, 13}, false}, StoredCase{"2_3_9", {2, 3, 9}, false},
                      StoredCase{"x_3", {0, 3}, true}, StoredCase{"11_14", {0, 3}, true},
                      StoredCase{"-1_3", {0, 3}, true}, StoredCase{"2.5_3", {0, 3}, true},
                      StoredCase{"4", {0, 3}, true}, StoredCase{"4_", {0, 3}, true}, StoredCase{"junk", {0, 3}, true}),
    [](const auto& info) {
        std::string spelled;  // "4_" and "4" must not both read "4"
        // Spelling the signs out keeps the names distinct: "2.5_3" becomes "2 point 5 under 3".
        for (char ch : info.param.stored) spelled += ch == '_' ? " under " : ch == '.' ? " point " : std::string(1, ch);
        return fptest::caseName("stored " + spelled + (info.param.stored.empty() ? " nothing" : ""));
    });

}  // namespace
