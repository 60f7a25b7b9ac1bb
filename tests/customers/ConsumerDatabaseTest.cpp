/*
 * Checks the tables that decide how many customers come in a group and which floats they want. A
 * query finds the ConsumerData row for a level, stage and set of pumps, draws one of its group
 * sizes, then draws a wish list from the ConsumerDemandData rows of the same case and size. The
 * Database fixture wakes a real ConsumerDatabase on the shipped tables, and `use` swaps in small
 * ones whose outcome can be worked out by hand. Draws come from the engine's seeded random source,
 * so the number and order of queries affect later answers.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "customers/BotTask.h"
#include "customers/ConsumerDatabase.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "frame/Types.h"

namespace {

namespace fs = std::filesystem;
using fp::BotTask;
using fp::ConsumerDatabase;
using fp::Types;

constexpr const char* kDataHeader =
    "Case,Level,TEKLI POMPA,CIFT POMPA,KARPUZ POMPASI,MUZ POMPASI,Onboarding Stage,Customer Output";
// A demand is a list of "count word" entries joined by '-'. Kirmizi stands for SINGLERING, Mavi
// for MULTIPLERING, Karpuz for TRIPLERING and Muz for QUADROLING, so "1 Kirmizi-1 Mavi" asks for
// one single and one multiple ring.
constexpr const char* kDemandHeader = "Case,Customer Group,Demand,Rate";

// A database woken on the shipped tables (the source tree's content/), which a test may replace
// with tables of its own written to a folder of the test's own.
struct Database {
    fs::path dir;
    std::unique_ptr<eng::Engine> engine;
    ConsumerDatabase* db = nullptr;

    explicit Database(std::uint64_t seed = 7) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep test processes running side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("fp-customers-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        // Clears what an earlier run, or an earlier Database in the same test, left under this
        // name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        eng::EngineConfig cfg;
        cfg.dataDir = dir;
        cfg.memoryPrefs = true;
        cfg.seed = seed;
        engine = std::make_unique<eng::Engine>(std::move(cfg));
        // The component reads the shipped tables as it wakes, so `loadErrors` and the rows can be
        // checked as soon as the constructor returns.
        db = &engine->world().create("ConsumerDatabase").add<ConsumerDatabase>();
    }
    ~Database() {
        // The error_code form reports failure without throwing; an exception leaving a destructor
        // would end the whole test program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Writes both tables byte for byte and reads them instead of the shipped ones.
    bool use(const std::string& data, const std::string& demand) {
        write(dir / "tables" / "ConsumerData.csv", data);
        write(dir / "tables" / "ConsumerDemandData.csv", demand);
        // Reading again replaces the rows and errors of the read before, so tests can count just
        // what they wrote.
        return db->ReadTables(dir / "tables");
    }
    static void write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        // Binary mode keeps line ends as given, which the carriage return case relies on. The
        // temporary stream closes at the end of the statement, so the file is complete before it
        // is read.
        std::ofstream(p, std::ios::binary) << text;
    }
};

std::vector<BotTask> wishes(std::initializer_list<std::pair<Types::Type, int>> entries) {
    std::vector<BotTask> out;
    // The reward is 0 because the tables have no column for one.
    for (auto [t, n] : entries) out.push_back(BotTask{t, n, 0});
    return out;
}

// ---- the shipped tables ----

struct Query {
    int level;
    int stage;
    const char* flags;  // single, multiple, watermelon, banana: T or F
};

TEST(ConsumerDatabase, ShippedTablesAnswerEveryQueryTheLevelsMakeWithAFullWishList) {
    Database d;
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(d.db->loadErrors.empty()) << d.db->loadErrors.front();
    // The queries levels 1 to 6 and the bonus fallback can make (stage · pumps owned).
    const Query queries[] = {
        {1, 1, "TFFF"}, {1, 2, "TFFF"}, {1, 0, "TFFF"}, {2, 0, "TFFF"}, {2, 0, "TTFF"}, {3, 0, "TFFF"},
        {3, 0, "TTFF"}, {3, 0, "TTTF"}, {4, 0, "FFFT"}, {4, 0, "TFFT"}, {4, 0, "TTFT"}, {5, 0, "FFTF"},
        {5, 0, "TFTF"}, {5, 0, "TTTF"}, {5, 0, "TTTT"}, {6, 0, "TFFF"}, {6, 0, "TTFF"}, {6, 0, "TTTF"},
        {6, 0, "TTTT"},
    };
    for (const Query& q : queries) {
        auto on = [&](int i) { return q.flags[i] == 'T'; };
        // Each answer is random, so every query is repeated to reach more of the sizes and lists
        // its row can give.
        for (int draw = 0; draw < 40; ++draw) {
            fp::ReturnTask answer = d.db->GetCustomerData(q.level, q.stage, on(0), on(1), on(2), on(3));
            SCOPED_TRACE(::testing::Message() << "level " << q.level << " stage " << q.stage << " " << q.flags);
            ASSERT_TRUE(answer.testTasks.has_value());
            ASSERT_FALSE(answer.testTasks->empty());
            int people = 0;
            for (const BotTask& t : *answer.testTasks) {
                EXPECT_TRUE(t.type == Types::SINGLERING || (t.type == Types::MULTIPLERING && on(1)) ||
                            (t.type == Types::TRIPLERING && on(2)) || (t.type == Types::QUADROLING && on(3)))
                    << "a wish for a float no owned pump makes: " << Types::name(t.type);
                EXPECT_GT(t.total, 0);
                EXPECT_EQ(t.reward, 0);
                // Counts the people a float carries, the wishing customer included. One multiple
                // and one quadro ring make 2 + 4 = 6 people, just within the limit checked below.
                const int riders = t.type == Types::MULTIPLERING ? 2 : t.type == Types::TRIPLERING ? 3
                                 : t.type == Types::QUADROLING   ? 4 : 1;
                people += t.total * riders;
            }
            EXPECT_LE(people, 6);
        }
    }
    // A bonus level asks level 1 with no pump first; that has no row, so the group falls back.
    EXPECT_FALSE(d.db->GetCustomerData(1, 0, false, false, false, false).testTasks.has_value());
}

TEST(ConsumerDatabase, ShippedDemandRatesAddUpToOneHundredForEverySizeACaseCanDraw) {
    Database d;
    // Sums the rates by case and group size. Looking up a pair without any demand row yields 0, so
    // a size that can be drawn but has no wishes fails the comparison with 100.
    std::map<std::pair<int, int>, int> rates;
    for (const fp::ConsumerDemandData& row : d.db->consumerDemandData)
        rates[{row.caseNumber, row.customerCount}] += row.demandRatio;
    // Without rows the loop below would check nothing and the test would pass.
    ASSERT_FALSE(d.db->consumerNumberData.empty());
    for (const fp::ConsumerDatas& row : d.db->consumerNumberData)
        for (int size : row.outputs)
            EXPECT_EQ((rates[{row.caseNumber, size}]), 100) << "case " << row.caseNumber << " size " << size;
}

// The reader reports a final line feed as an empty row and refuses a table with carriage returns,
// as the malformed-table test shows, so an editor that adds either would break loading.
TEST(ConsumerDatabase, ShippedTablesEndWithoutALineFeedAndUseBareLineFeeds) {
    for (const char* name : {"ConsumerData.csv", "ConsumerDemandData.csv"}) {
        std::ifstream in(fs::path(FP_SOURCE_DIR) / "content" / "tables" / name, std::ios::binary);
        // The extra parentheses around the first iterator stop the line from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_NE(text.back(), '\n') << name;
        EXPECT_EQ(text.find('\r'), std::string::npos) << name;
    }
}

// ---- group size draw ----

TEST(ConsumerDatabase, DrawsEveryListedGroupSizeEquallyOftenDuplicatesCountingTwice) {
    Database d;
    // Level 1 leads to case 5 with the single size 3, level 2 to case 6 with the sizes 2, 2 and 4.
    // Each size has one demand row at rate 100, so the group size is the only thing left to
    // chance.
    ASSERT_TRUE(d.use(std::string(kDataHeader) + "\n5,1,TRUE,FALSE,FALSE,FALSE,0,3\n6,2,TRUE,FALSE,FALSE,FALSE,0,2-2-4",
                      std::string(kDemandHeader) + "\n5,3,3 Kirmizi,100\n6,2,2 Kirmizi,100\n6,4,4 Kirmizi,100"));
    for (int i = 0; i < 200; ++i) {
        fp::ReturnTask a = d.db->GetCustomerData(1, 0, true, false, false, false);
        ASSERT_EQ(a.totalCustomerCount, 3);
        EXPECT_EQ(*a.testTasks, wishes({{Types::SINGLERING, 3}}));
    }
    int twos = 0, fours = 0;
    // With 6000 draws the standard deviation of a share of 2/3 is about 0.006, so the tolerance of
    // 0.03 is nearly five times that.
    constexpr int kDraws = 6000;
    for (int i = 0; i < kDraws; ++i) {
        fp::ReturnTask a = d.db->GetCustomerData(2, 0, true, false, false, false);
        EXPECT_EQ(d.db->tempTask.totalCustomerCount, a.totalCustomerCount);
        (a.totalCustomerCount == 2 ? twos : fours)++;
        ASSERT_TRUE(a.totalCustomerCount == 2 || a.totalCustomerCount == 4);
        EXPECT_EQ(a.testTasks->front().total, a.totalCustomerCount);
    }
    EXPECT_NEAR(double(twos) / kDraws, 2.0 / 3.0, 0.03);
    EXPECT_NEAR(double(fours) / kDraws, 1.0 / 3.0, 0.03);
}

// ---- wish list draw ----

TEST(ConsumerDatabase, TheRunningSumOfRatesPicksTheRowForEachDraw) {
    Database d;
    ASSERT_TRUE(d.use(std::string(kDataHeader) + "\n1,1,TRUE,FALSE,FALSE,FALSE,0,2",
                      std::string(kDemandHeader) +
                          "\n1,2,2 Kirmizi,70\n"
                          "9,2,2 Muz,100\n"       // another case in between is not considered
                          "1,3,3 Muz,100\n"       // nor another size
                          "1,2,1 Mavi,30\n"
                          "2,2,1 Karpuz,50\n"
                          "2,2,1 Muz,30\n"
                          "3,1,1 Mavi,0\n"
                          "3,1,1 Kirmizi,100"));
    // Both ends of the range from `rFrom` to `rTo` are included.
    struct Case {
        int caseID, size, rFrom, rTo;
        std::vector<BotTask> expected;
    };
    // The rates of the rows for the case and size are added up in table order, and the first row
    // whose sum reaches r is taken. For case 1 the sums are 70 and 100, so r = 70 still takes the
    // first row and r = 71 the second.
    const Case cases[] = {
        {1, 2, 0, 70, wishes({{Types::SINGLERING, 2}})},
        {1, 2, 71, 99, wishes({{Types::MULTIPLERING, 1}})},
        {2, 2, 0, 50, wishes({{Types::TRIPLERING, 1}})},
        {2, 2, 51, 80, wishes({{Types::QUADROLING, 1}})},
        {2, 2, 81, 99, {}},                                 // the rates add up to 80 only
        {3, 1, 0, 0, wishes({{Types::MULTIPLERING, 1}})},   // r = 0 takes the first row, even of rate 0
        {3, 1, 1, 99, wishes({{Types::SINGLERING, 1}})},
        {4, 2, 0, 99, {}},                                  // no row for the case
    };
    for (const Case& c : cases)
        for (int r = c.rFrom; r <= c.rTo; ++r)
            EXPECT_EQ(d.db->DemandForDraw(c.caseID, c.size, r), c.expected)
                << "case " << c.caseID << " size " << c.size << " r " << r;
}

TEST(ConsumerDatabase, WishListsComeOutInTheRatiosOfTheirRates) {
    Database d;
    ASSERT_TRUE(d.use(std::string(kDataHeader) + "\n1,1,TRUE,FALSE,FALSE,FALSE,0,2",
                      std::string(kDemandHeader) + "\n1,2,2 Kirmizi,70\n1,2,1 Mavi,30\n2,2,2 Kirmizi,50\n2,2,1 Mavi,30"));
    constexpr int kDraws = 10000;
    int first = 0, second = 0, empty = 0;
    for (int i = 0; i < kDraws; ++i) {
        std::vector<BotTask> t = d.db->GetTask(1, 2);
        ASSERT_FALSE(t.empty());
        (t.front().type == Types::SINGLERING ? first : second)++;
        if (d.db->GetTask(2, 2).empty()) ++empty;
    }
    // r runs over 0..99: 71 of the 100 values take the first row, 29 the second.
    EXPECT_NEAR(double(first) / kDraws, 0.71, 0.02);
    // The last row has a rate of 30 but gets 29 values, 71 to 99, because r = 0 also falls to the
    // first row.
    EXPECT_NEAR(double(second) / kDraws, 0.29, 0.02);
    EXPECT_NEAR(double(empty) / kDraws, 0.19, 0.02);  // r from 81 to 99
}

// The answer kept in place draws exactly as the copying query does, seed for seed, and its list
// keeps its room: drawing a group's wishes again needs no new memory.
TEST(ConsumerDatabase, AnAnswerKeptInPlaceDrawsAsTheCopyingQueryAndKeepsItsListsRoom) {
    const std::string data = std::string(kDataHeader) + "\n1,1,TRUE,FALSE,FALSE,FALSE,0,1-2-3";
    const std::string demand = std::string(kDemandHeader) +
                               "\n1,1,1 Kirmizi,100\n"
                               "1,2,2 Kirmizi,40\n1,2,1 Kirmizi-1 Mavi,60\n"
                               "1,3,1 Kirmizi-1 Mavi-1 Muz,50\n1,3,3 Kirmizi,30";  // r above 80: empty
    // Equal seeds give both databases the same random sequence. Each query below must be made on
    // both, in the same order, or the answers drift apart.
    Database copying(5), inPlace(5);
    ASSERT_TRUE(copying.use(data, demand));
    ASSERT_TRUE(inPlace.use(data, demand));
    // Counts the entries of the longest list in the table, "1 Kirmizi-1 Mavi-1 Muz", and not the
    // floats: "3 Kirmizi" is a single entry.
    EXPECT_EQ(inPlace.db->LongestWishList(), 3u);

    // Address of the list's storage after the last answered query; null while there is nothing to
    // compare with.
    const BotTask* room = nullptr;
    for (int i = 0; i < 300; ++i) {
        const bool noRow = i % 50 == 49;  // now and then a query no row answers
        const int level = noRow ? 7 : 1;
        const fp::ReturnTask expected = copying.db->GetCustomerData(level, 0, true, false, false, false);
        const fp::ReturnTask& a = inPlace.db->QueryCustomerData(level, 0, true, false, false, false);
        // The answer is a reference to `tempTask`, so the next query overwrites it; a caller who
        // needs it longer must copy it.
        ASSERT_EQ(&a, &inPlace.db->tempTask);
        ASSERT_EQ(a.testTasks.has_value(), expected.testTasks.has_value()) << "query " << i;
        EXPECT_EQ(a.totalCustomerCount, expected.totalCustomerCount) << "query " << i;
        if (!a.testTasks) {
            // An unanswered query leaves no list in the optional, so its storage is gone and the
            // next answer may lie elsewhere.
            room = nullptr;
            continue;
        }
        EXPECT_EQ(*a.testTasks, *expected.testTasks) << "query " << i;
        // Room for the longest list is there even when this draw gave one entry or none, so a
        // later, longer draw need not grow it.
        EXPECT_GE(a.testTasks->capacity(), 3u);
        if (room) {
            EXPECT_EQ(a.testTasks->data(), room) << "query " << i << " moved the list";
        }
        room = a.testTasks->data();
    }
    // The random sources are still in step.
    EXPECT_EQ(copying.engine->random().range(0, 1000000), inPlace.engine->random().range(0, 1000000));

    // Drawing into a list of the caller's empties it first and draws as GetTask does.
    std::vector<BotTask> kept = wishes({{Types::QUADROLING, 9}, {Types::QUADROLING, 9}, {Types::QUADROLING, 9}});
    // The list starts with three entries that no draw can give, so any left over would break the
    // comparison.
    for (int i = 0; i < 50; ++i) {
        inPlace.db->GetTask(1, 2, kept);
        EXPECT_EQ(kept, copying.db->GetTask(1, 2));
    }
    // No row matches case 9, and the list must still be emptied instead of keeping the last draw.
    inPlace.db->DemandForDraw(9, 9, 0, kept);
    EXPECT_TRUE(kept.empty());
}

// ---- words and rows ----

TEST(ConsumerDatabase, FloatWordsMatchInAnyLetterCaseAndUnknownWordsAreAKindNoPumpMakes) {
    const std::pair<const char*, std::vector<fp::ConsumerTasks>> cases[] = {
        {"1 Mavi", {{Types::MULTIPLERING, 1}}},
        {"1 MAVI", {{Types::MULTIPLERING, 1}}},
        {"1 mavi", {{Types::MULTIPLERING, 1}}},
        {"3 kIRMIZI", {{Types::SINGLERING, 3}}},
        {"1 KARPUZ", {{Types::TRIPLERING, 1}}},
        {"2 muz", {{Types::QUADROLING, 2}}},
        {"1 Banana", {{Types::DEFLATED_pink, 1}}},
        {"1 Mavi ", {{Types::DEFLATED_pink, 1}}},  // no other blank belongs to the word
        {"2 Kirmizi-1 Mavi-1 Muz", {{Types::SINGLERING, 2}, {Types::MULTIPLERING, 1}, {Types::QUADROLING, 1}}},
    };
    for (const auto& [text, expected] : cases) {
        // An unknown word is not an error: it becomes DEFLATED_pink and the message stays empty. A
        // missing blank between count and word, by contrast, is reported when a table is read.
        std::string error;
        EXPECT_EQ(ConsumerDatabase::ConvertStringToType(text, &error), expected) << text;
        EXPECT_TRUE(error.empty()) << text << ": " << error;
    }
}

TEST(ConsumerDatabase, OnlyARowMatchingLevelStageAndAllFourPumpsExactlyAnswers) {
    Database d;
    // Each case asks for a different kind of float, so the kind in the answer tells which row was
    // matched. Case 2 ends up with the same key as case 1 and comes later, so its Mavi is never
    // expected.
    ASSERT_TRUE(d.use(std::string(kDataHeader) +
                          "\n1,1,TRUE,FALSE,FALSE,FALSE,0,1\n"
                          "2,1,TRUE,true,FALSE,FALSE,0,1\n"   // "true" is not TRUE: this row is single only
                          "3,1,TRUE,FALSE,FALSE,FALSE,1,1\n"
                          "4,1,TRUE,TRUE,FALSE,FALSE,0,1",
                      std::string(kDemandHeader) + "\n1,1,1 Kirmizi,100\n2,1,1 Mavi,100\n3,1,1 Karpuz,100\n4,1,1 Muz,100"));
    struct Case {
        int level, stage;
        bool p1, p2, p3, p4;
        std::optional<Types::Type> wish;  // none: no row matches
    };
    const Case cases[] = {
        {1, 0, true, false, false, false, Types::SINGLERING},  // the first of the two single-only rows
        {1, 1, true, false, false, false, Types::TRIPLERING},  // the opening stage picks its own row
        {1, 0, true, true, false, false, Types::QUADROLING},   // the single-only rows do not match two pumps
        {1, 0, false, true, false, false, std::nullopt},
        {1, 0, true, true, true, false, std::nullopt},          // a row for fewer pumps does not match more
        {2, 0, true, false, false, false, std::nullopt},
        {1, 2, true, false, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        fp::ReturnTask a = d.db->GetCustomerData(c.level, c.stage, c.p1, c.p2, c.p3, c.p4);
        // Must stop the test on a mismatch, since the list is dereferenced below.
        ASSERT_EQ(a.testTasks.has_value(), c.wish.has_value()) << c.level << " " << c.stage << " " << c.p2;
        // The fourth query follows three answered ones, so a list left over from them in
        // `tempTask` would show here.
        EXPECT_EQ(d.db->tempTask.testTasks.has_value(), c.wish.has_value());
        if (c.wish) {
            EXPECT_EQ(*a.testTasks, wishes({{*c.wish, 1}}));
        } else {
            EXPECT_EQ(a.totalCustomerCount, 0);
        }
    }
}

// ---- malformed tables ----

TEST(ConsumerDatabase, AMalformedLineIsReportedWithItsTableAndLineAndTheSoundRowsStillLoad) {
    const std::string goodData = std::string(kDataHeader) + "\n1,1,TRUE,FALSE,FALSE,FALSE,0,2";
    const std::string goodDemand = std::string(kDemandHeader) + "\n1,2,2 Kirmizi,100";
    struct Case {
        const char* what;
        std::string data, demand;
        const char* table;  // the file named in the message
        int line;
        const char* says;   // part of the message
        std::size_t dataRows, demandRows;
    };
    const Case cases[] = {
        {"rate not a number", goodData, goodDemand + "\n1,3,3 Kirmizi,lots", "ConsumerDemandData.csv", 3, "\"Rate\"", 1, 1},
        {"wish without a blank", goodData, goodDemand + "\n1,3,3Kirmizi,100", "ConsumerDemandData.csv", 3, "\"Demand\"", 1, 1},
        {"empty wish list", goodData, goodDemand + "\n1,3,,100", "ConsumerDemandData.csv", 3, "\"Demand\"", 1, 1},
        {"a final line feed", goodData + "\n", goodDemand, "ConsumerData.csv", 3, "empty row", 1, 1},
        {"an empty row inside", std::string(kDataHeader) + "\n\n1,1,TRUE,FALSE,FALSE,FALSE,0,2", goodDemand,
         "ConsumerData.csv", 2, "empty row", 1, 1},
        {"a field too few", goodData + "\n2,1,TRUE,FALSE,FALSE,FALSE,0", goodDemand, "ConsumerData.csv", 3,
         "7 fields", 1, 1},
        {"a bad group size", goodData + "\n2,1,TRUE,FALSE,FALSE,FALSE,0,2-x", goodDemand, "ConsumerData.csv", 3,
         "\"Customer Output\"", 1, 1},
        {"a bad level", goodData + "\n2,one,TRUE,FALSE,FALSE,FALSE,0,2", goodDemand, "ConsumerData.csv", 3,
         "\"Level\"", 1, 1},
        {"carriage returns", std::string(kDataHeader) + "\r\n1,1,TRUE,FALSE,FALSE,FALSE,0,2\r", goodDemand,
         "ConsumerData.csv", 1, "carriage return", 0, 1},
        {"a missing column", goodData, "Case,Customer Group,Demand\n1,2,2 Kirmizi", "ConsumerDemandData.csv", 1,
         "no column \"Rate\"", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Database d;
        EXPECT_FALSE(d.use(c.data, c.demand));
        // One message per fault, even for the carriage return case, where both lines carry one.
        ASSERT_EQ(d.db->loadErrors.size(), 1u);
        const std::string& message = d.db->loadErrors.front();
        EXPECT_NE(message.find(c.table), std::string::npos) << message;
        EXPECT_NE(message.find(": line " + std::to_string(c.line) + ":"), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_EQ(d.db->consumerNumberData.size(), c.dataRows);
        EXPECT_EQ(d.db->consumerDemandData.size(), c.demandRows);
        EXPECT_TRUE(d.db->headers.empty());
    }
}

TEST(ConsumerDatabase, AMissingTableIsReportedAndLeavesNothingToAnswer) {
    Database d;
    // Uses `write` and a folder of its own because `use` would create both tables.
    Database::write(d.dir / "only" / "ConsumerDemandData.csv", std::string(kDemandHeader) + "\n1,2,2 Kirmizi,100");
    EXPECT_FALSE(d.db->ReadTables(d.dir / "only"));
    ASSERT_EQ(d.db->loadErrors.size(), 1u);
    EXPECT_NE(d.db->loadErrors.front().find("ConsumerData.csv"), std::string::npos);
    EXPECT_TRUE(d.db->consumerNumberData.empty());
    // The two tables load independently: the demand rows are there although no query can reach
    // them without a case.
    EXPECT_EQ(d.db->consumerDemandData.size(), 1u);
    EXPECT_FALSE(d.db->GetCustomerData(1, 0, true, false, false, false).testTasks.has_value());
    EXPECT_TRUE(d.db->GetTask(7, 2).empty());
}

}  // namespace
