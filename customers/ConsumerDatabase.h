#pragma once
// ConsumerDatabase: what customer groups want, read from two text tables when the level scene
// wakes, answering one query per new group (one per level scene).
//
// Sections: the tables' records · the component (fields, lifecycle, queries, reading).
//
// The tables ship as content/tables/ConsumerData.csv and content/tables/ConsumerDemandData.csv,
// read byte for byte. Rows are separated by a bare line feed, fields by a comma, with no quoting
// (a field may hold blanks); the first row names the columns, which are found by name, so their
// order is free. The text ends with the last data row (no line feed after it).
//
//   "ConsumerData":       Case, Level, TEKLI POMPA, CIFT POMPA, KARPUZ POMPASI, MUZ POMPASI,
//                         Onboarding Stage, Customer Output
//   "ConsumerDemandData": Case, Customer Group, Demand, Rate
//
// The pump flags are exactly "TRUE" for true (any other text, "true" included, is false). The
// group sizes are decimal integers joined by "-" (2-2-4). A wish list is entries joined by "-",
// each an amount, one blank and a float word: "Kirmizi" single ring, "Mavi" multiple ring,
// "Karpuz" triple (watermelon) ring, "Muz" quadro (banana) ring, in any letter case; any other word
// is DEFLATED_pink, a kind no pump makes.
//
// Malformed content (a missing file, a missing column, an empty row, a row with the wrong number of
// fields, a number that does not parse, a wish entry without its blank) is reported on standard
// error and kept in `loadErrors`, each message naming the table file and the line (1 is the
// column names). A bad row is skipped and the rest of its table still loads, so a level keeps
// playing on the rows that are sound (a query that no longer matches falls back as the groups
// do); a bad column-name row or an unreadable file leaves that table empty.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "customers/BotTask.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "frame/Types.h"

namespace fp {

// ---- the tables' records ----

// One row of "ConsumerData": for a level, an opening stage and the set of pumps owned, the
// possible group sizes.
struct ConsumerDatas {
    int level = 0;
    int caseNumber = 0;
    bool has1ring = false;         // the single pump is owned
    bool has2ring = false;         // the double pump
    bool has3ring = false;         // the watermelon pump
    bool has4ring = false;         // the banana pump
    std::string outputString;      // the raw "Customer Output" text
    int onboardingNumber = 0;      // stage of the opening sequence, 0 for normal play
    std::vector<int> outputs;      // the possible group sizes, each equally likely (duplicates count twice)

    void fields(eng::FieldVisitor& v);
};

// One entry of a table wish list.
struct ConsumerTasks {
    Types::Type type = Types::DEFLATED_pink;
    int amount = 0;  // floats of that kind

    void fields(eng::FieldVisitor& v);
    bool operator==(const ConsumerTasks&) const = default;
};

// One row of "ConsumerDemandData": for a case and a group size, a wish list and its chance.
struct ConsumerDemandData {
    int caseNumber = 0;
    int customerCount = 0;                       // group size
    std::vector<std::string> outputStringArray;  // not filled
    int demandRatio = 0;                         // chance in percent
    std::string outputString;                    // not filled
    std::vector<ConsumerTasks> tasks;            // the wish list, in table order

    void fields(eng::FieldVisitor& v);
};

// The answer to one query.
struct ReturnTask {
    std::optional<std::vector<BotTask>> testTasks;  // absent when no row matched
    int totalCustomerCount = 0;                     // the group size drawn
};

// ---- the component ----

class ConsumerDatabase : public eng::ComponentOf<ConsumerDatabase> {
public:
    static constexpr std::string_view kConsumerData = "ConsumerData";
    static constexpr std::string_view kConsumerDemandData = "ConsumerDemandData";
    static constexpr std::string_view kTableExtension = ".csv";
    static constexpr std::string_view kTablesFolder = "tables";  // under the content folder
    // A group is at most six people, and a wish never asks for more floats than its group holds: a
    // table beyond that is refused at load rather than filling a level with crowds no queue can take.
    static constexpr int kMaxGroup = 6;

    // Scene values of a sample query made at wake-up, and its result; the game reads none of them.
    int level = 0;
    int onboarding = 0;
    bool has1 = false;
    bool has2 = false;
    bool has3 = false;
    bool has4 = false;
    std::vector<BotTask> tasks;

    std::vector<ConsumerDatas> consumerNumberData;       // "ConsumerData", in file order
    std::vector<ConsumerDemandData> consumerDemandData;  // "ConsumerDemandData", in file order
    std::vector<std::string> headers;                    // column names of the table being read (scratch)
    ReturnTask tempTask;                                 // the answer of the last query

    std::vector<std::string> loadErrors;  // one message per malformed place, naming table file and line

    // "level", "onboarding", "has1", "has2", "has3", "has4", "tasks"
    void fields(eng::FieldVisitor& v) override;
    // Reads "ConsumerData", then "ConsumerDemandData", from the content folder's tables/, then
    // makes the sample query.
    void wake() override;

    // ---- queries ----
    // The first row (file order) whose level, opening stage and four pump flags all equal the
    // arguments; a group size drawn uniformly from its sizes and a wish list drawn for that size
    // (GetTask). No list when no row matches. The answer is also kept in tempTask.
    ReturnTask GetCustomerData(int level, int onboarding, bool isSinlePumpOn, bool isDoublePumpOn,
                               bool isTriplePumpOn, bool isQuadPumpOn);
    // The same query and the same draws, answered in tempTask itself: its list keeps its room from
    // query to query, so a group filled every few seconds costs no heap allocation. The reference
    // is tempTask (valid until the next query).
    const ReturnTask& QueryCustomerData(int level, int onboarding, bool isSinlePumpOn, bool isDoublePumpOn,
                                        bool isTriplePumpOn, bool isQuadPumpOn);
    // A wish list for the case and group size, drawn with r uniform in 0..99 (DemandForDraw);
    // reward 0 on every entry. Possibly empty, never absent.
    std::vector<BotTask> GetTask(int caseID, int customerCount);
    // The same draw into `into` (emptied first; its room is kept).
    void GetTask(int caseID, int customerCount, std::vector<BotTask>& into);
    // The wish list the draw `r` (0..99) picks: among the rows of that case and size, in file
    // order, the first at which the running sum of ratios reaches r. Empty when the ratios add up
    // to less than r or no row fits. r = 0 always takes the first fitting row, even of ratio 0.
    std::vector<BotTask> DemandForDraw(int caseID, int customerCount, int r) const;
    // The same list into `into` (emptied first; its room is kept).
    void DemandForDraw(int caseID, int customerCount, int r, std::vector<BotTask>& into) const;
    // Entries of the longest wish list in "ConsumerDemandData" (at least 1): the room a kept wish
    // list is given once so that no later draw has to grow it.
    std::size_t LongestWishList() const { return longestWishList_; }
    // A wish list text ("2 Kirmizi-1 Mavi") as its entries, in order. A malformed entry is left
    // out and, when `error` is given, described there (the first one only).
    static std::vector<ConsumerTasks> ConvertStringToType(std::string_view inputString, std::string* error = nullptr);
    // The item kind of a float word, letter case ignored; DEFLATED_pink for any other word.
    static Types::Type TypeOfFloatWord(std::string_view word);

    // ---- reading (wake-up does this; tests may call it on their own text) ----
    // Reads both tables from `folder` (ConsumerData.csv, ConsumerDemandData.csv), replacing what
    // was read before. False when anything was malformed (see loadErrors).
    bool ReadTables(const std::filesystem::path& folder);
    // Appends the rows of one table's text; `source` names it in messages (its file path).
    // False when anything was malformed.
    bool ReadConsumerData(std::string_view text, const std::string& source);
    bool ReadConsumerDemandData(std::string_view text, const std::string& source);

private:
    // Reads a table's data rows: `readRow` gets each row's cells in the order of `required` and
    // returns an error text, "" for a good row. Bad rows are reported with their line and skipped.
    using RowReader = std::function<std::string(const std::vector<std::string_view>& cells)>;
    bool readTable(std::string_view text, const std::string& source, const std::vector<std::string_view>& required,
                   const RowReader& readRow);
    bool readHeaders(std::string_view line, const std::string& source, const std::vector<std::string_view>& required,
                     std::vector<int>& columns);
    void report(const std::string& source, int line, const std::string& what);
    std::size_t longestWishList_ = 1;
};

}  // namespace fp
