/*
 * Parses two comma-separated tables into row vectors and answers queries in two steps: the first
 * table turns the player's situation into a case number and a group size, the second turns that
 * pair into a wish list. Loading runs from ReadTables through readTable, which checks the column
 * names, puts each row's cells in a fixed order and hands them to a per-table lambda that either
 * stores a record or returns an error text. Queries read the stored rows and overwrite tempTask,
 * so a reference to one answer shows the next one after another query. The tables must be read
 * before a query can match; wake does that and then makes a query of its own.
 */
#include "customers/ConsumerDatabase.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/DataFolder.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "frame/TableText.h"

namespace fp {

namespace {

// These names are compared byte for byte with the first row of a table, so letter case and blanks
// count. They also appear in the error messages.
constexpr std::string_view kCase = "Case";
constexpr std::string_view kLevel = "Level";
constexpr std::string_view kSinglePump = "TEKLI POMPA";
constexpr std::string_view kDoublePump = "CIFT POMPA";
constexpr std::string_view kWatermelonPump = "KARPUZ POMPASI";
constexpr std::string_view kBananaPump = "MUZ POMPASI";
constexpr std::string_view kOnboardingStage = "Onboarding Stage";
constexpr std::string_view kCustomerOutput = "Customer Output";
constexpr std::string_view kCustomerGroup = "Customer Group";
constexpr std::string_view kDemand = "Demand";
constexpr std::string_view kRate = "Rate";

// Folds only the letters A to Z, whatever the locale; other bytes must be equal as they stand. The
// length test comes first so that one index can serve both views.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// ---- records ----

void ConsumerDatas::fields(eng::FieldVisitor& v) {
    v.field("level", level);
    v.field("caseNumber", caseNumber);
    v.field("has1ring", has1ring);
    v.field("has2ring", has2ring);
    v.field("has3ring", has3ring);
    v.field("has4ring", has4ring);
    v.field("outputString", outputString);
    v.field("onboardingNumber", onboardingNumber);
    v.field("outputs", outputs);
}

void ConsumerTasks::fields(eng::FieldVisitor& v) {
    v.field("type", type);
    v.field("amount", amount);
}

void ConsumerDemandData::fields(eng::FieldVisitor& v) {
    v.field("caseNumber", caseNumber);
    v.field("customerCount", customerCount);
    v.field("outputStringArray", outputStringArray);
    v.field("demandRatio", demandRatio);
    v.field("outputString", outputString);
    v.field("tasks", tasks);
}

// ---- component ----

void ConsumerDatabase::fields(eng::FieldVisitor& v) {
    v.field("level", level);
    v.field("onboarding", onboarding);
    v.field("has1", has1);
    v.field("has2", has2);
    v.field("has3", has3);
    v.field("has4", has4);
    v.field("tasks", tasks);
}

void ConsumerDatabase::wake() {
    // ReadTables must run before loadErrors is looked at, because it empties and refills that
    // list. Only the first message goes to the scene manager, and the rows that did load stay in
    // use.
    if (!ReadTables(contentFolder(engine()) / kTablesFolder) && !loadErrors.empty())
        engine().scenes().reportContentError(loadErrors.front());
    // On a match this sample uses up random draws like any other query, and it leaves its answer
    // in tempTask.
    ReturnTask sample = GetCustomerData(level, onboarding, has1, has2, has3, has4);
    tasks = sample.testTasks ? *sample.testTasks : std::vector<BotTask>{};
}

// ---- queries ----

ReturnTask ConsumerDatabase::GetCustomerData(int queryLevel, int queryOnboarding, bool isSinlePumpOn,
                                             bool isDoublePumpOn, bool isTriplePumpOn, bool isQuadPumpOn) {
    // Returning by value copies tempTask, so the caller's answer outlives the next query.
    return QueryCustomerData(queryLevel, queryOnboarding, isSinlePumpOn, isDoublePumpOn, isTriplePumpOn, isQuadPumpOn);
}

const ReturnTask& ConsumerDatabase::QueryCustomerData(int queryLevel, int queryOnboarding, bool isSinlePumpOn,
                                                      bool isDoublePumpOn, bool isTriplePumpOn, bool isQuadPumpOn) {
    // 1. Size 0; the list stays absent unless a row gives one below.
    tempTask.totalCustomerCount = 0;
    // 2. The first row on which all six match exactly: a row for more pumps does not match fewer.
    for (const ConsumerDatas& row : consumerNumberData) {
        // Once a row matches, the search is over: a later row with the same six values is never
        // reached.
        if (row.level != queryLevel || row.has1ring != isSinlePumpOn || row.has2ring != isDoublePumpOn ||
            row.has3ring != isTriplePumpOn || row.has4ring != isQuadPumpOn || row.onboardingNumber != queryOnboarding)
            continue;
        // 3. Every listed size is equally likely.
        if (row.outputs.empty()) break;
        // The upper bound is exclusive. For sizes 2-2-4 the pick is 0, 1 or 2, so a group of 2
        // comes up two times in three.
        const int pick = engine().random().range(0, static_cast<int>(row.outputs.size()));
        const int size = row.outputs[static_cast<std::size_t>(pick)];
        // The room is reserved only when no list is held. A query without a match drops the list,
        // so the next match reserves again.
        if (!tempTask.testTasks) tempTask.testTasks.emplace().reserve(longestWishList_);
        // The case number and the drawn size together are the key into the demand rows. If none
        // fits, the list is present but empty, which ConsumerGroup::CreateConsumer does not treat
        // as a missing row.
        GetTask(row.caseNumber, size, *tempTask.testTasks);
        tempTask.totalCustomerCount = size;
        // 4.
        return tempTask;
    }
    // The list is made absent rather than emptied: CreateConsumer tests for absence to decide
    // whether to ask again for stage 0.
    tempTask.testTasks.reset();
    return tempTask;
}

std::vector<BotTask> ConsumerDatabase::GetTask(int caseID, int customerCount) {
    std::vector<BotTask> out;
    GetTask(caseID, customerCount, out);
    return out;
}

void ConsumerDatabase::GetTask(int caseID, int customerCount, std::vector<BotTask>& into) {
    // The random draw is kept apart from the choice of row, so DemandForDraw gives the same list
    // for the same r and the same tables.
    const int r = engine().random().range(0, 100);
    DemandForDraw(caseID, customerCount, r, into);
}

std::vector<BotTask> ConsumerDatabase::DemandForDraw(int caseID, int customerCount, int r) const {
    std::vector<BotTask> out;
    DemandForDraw(caseID, customerCount, r, out);
    return out;
}

void ConsumerDatabase::DemandForDraw(int caseID, int customerCount, int r, std::vector<BotTask>& into) const {
    into.clear();
    int runningSum = 0;
    for (const ConsumerDemandData& row : consumerDemandData) {
        if (row.caseNumber != caseID || row.customerCount != customerCount) continue;
        // Only rows that passed the test above add to the sum. With ratios 60 and 40, r = 60 stops
        // at the first row because 60 < 60 is false; r = 61 goes on to the second, where the sum
        // is 100.
        runningSum += row.demandRatio;
        if (runningSum < r) continue;
        for (const ConsumerTasks& t : row.tasks) into.push_back(BotTask{t.type, t.amount, 0});
        // Without this, later fitting rows would append their wishes to the same list.
        break;
    }
}

Types::Type ConsumerDatabase::TypeOfFloatWord(std::string_view word) {
    if (equalsIgnoringCase(word, "Kirmizi")) return Types::SINGLERING;
    if (equalsIgnoringCase(word, "Mavi")) return Types::MULTIPLERING;
    if (equalsIgnoringCase(word, "Karpuz")) return Types::TRIPLERING;
    if (equalsIgnoringCase(word, "Muz")) return Types::QUADROLING;
    return Types::DEFLATED_pink;
}

std::vector<ConsumerTasks> ConsumerDatabase::ConvertStringToType(std::string_view inputString, std::string* error) {
    std::vector<ConsumerTasks> out;
    bool reported = false;
    // Writes to the caller's string at most once and leaves it untouched when every entry parses.
    // ReadConsumerDemandData depends on this: it passes an empty string and takes any text in it
    // as failure.
    auto fail = [&](std::string why) {
        if (error && !reported) *error = std::move(why);
        reported = true;
    };
    for (std::string_view entry : split(inputString, '-')) {
        // An amount, one blank, a word: the word runs to the end of the entry.
        const std::size_t blank = entry.find(' ');
        if (blank == std::string_view::npos) {
            fail("wish entry " + quoted(entry) + " is not an amount, a blank and a float word");
            continue;
        }
        const std::optional<int> amount = parseInt(entry.substr(0, blank));
        if (!amount) {
            fail("wish entry " + quoted(entry) + " does not start with a decimal amount");
            continue;
        }
        // The word starts right after the first blank, so a second blank becomes part of it: "2
        // Kirmizi" gives " Kirmizi", which matches no known word and becomes DEFLATED_pink without
        // an error.
        out.push_back(ConsumerTasks{TypeOfFloatWord(entry.substr(blank + 1)), *amount});
    }
    return out;
}

// ---- reading ----

void ConsumerDatabase::report(const std::string& source, int line, const std::string& what) {
    std::string message = source + ": line " + std::to_string(line) + ": " + what;
    std::fprintf(stderr, "floatpark: error: %s\n", message.c_str());
    // The move comes last because the print above still reads the message.
    loadErrors.push_back(std::move(message));
}

bool ConsumerDatabase::ReadTables(const std::filesystem::path& folder) {
    consumerNumberData.clear();
    consumerDemandData.clear();
    loadErrors.clear();
    // Goes back to the minimum along with the cleared rows, so that the longest list of an earlier
    // load does not linger.
    longestWishList_ = 1;
    bool ok = true;
    struct Table {
        std::string_view name;
        bool (ConsumerDatabase::*read)(std::string_view, const std::string&);
    };
    for (const Table& t : {Table{kConsumerData, &ConsumerDatabase::ReadConsumerData},
                           Table{kConsumerDemandData, &ConsumerDatabase::ReadConsumerDemandData}}) {
        const std::filesystem::path file = folder / (std::string(t.name) + std::string(kTableExtension));
        std::string why;
        const std::optional<std::string> text = eng::readFile(file, &why);
        if (!text) {
            // An unreadable file has no line to name, so this message is built here instead of in
            // report.
            std::string message = why.empty() ? file.string() + ": cannot read the table" : why;
            std::fprintf(stderr, "floatpark: error: %s\n", message.c_str());
            loadErrors.push_back(std::move(message));
            ok = false;
            continue;
        }
        // The read call stands left of && on purpose: with ok first, a failure in the first table
        // would keep the second from being read.
        ok = (this->*t.read)(*text, file.string()) && ok;
    }
    return ok;
}

// Fills `columns` with one index per required name, in the order of `required`, and goes on after
// a missing name so that each one is reported.
bool ConsumerDatabase::readHeaders(std::string_view line, const std::string& source,
                                   const std::vector<std::string_view>& required, std::vector<int>& columns) {
    headers.clear();
    for (std::string_view name : split(line, ',')) headers.emplace_back(name);
    columns.clear();
    bool ok = true;
    for (std::string_view want : required) {
        int found = -1;
        // The search stops at the first hit, so a repeated column name means its leftmost column.
        for (std::size_t i = 0; i < headers.size() && found < 0; ++i)
            if (headers[i] == want) found = static_cast<int>(i);
        if (found < 0) {
            std::string what = "no column " + quoted(want);
            // With carriage returns in the text, the last column name would end in one and fail
            // the exact comparison, which is hard to see in a printed message.
            if (line.find('\r') != std::string_view::npos)
                what += " (a carriage return ends the row: rows must end with a bare line feed)";
            report(source, 1, what);
            ok = false;
        }
        // A missing column is stored as -1 to keep the positions aligned; readTable returns before
        // using such an index.
        columns.push_back(found);
    }
    return ok;
}

bool ConsumerDatabase::readTable(std::string_view text, const std::string& source,
                                 const std::vector<std::string_view>& required, const RowReader& readRow) {
    // The lines and cells are views into `text`, so it must stay alive until the last row is read.
    // Records copy what they keep.
    const std::vector<std::string_view> lines = split(text, '\n');
    std::vector<int> col;
    const bool headerOk = readHeaders(lines[0], source, required, col);
    // The width is taken before the scratch names are cleared, and it counts columns that
    // `required` does not ask for; these may exist and are ignored.
    const std::size_t width = headers.size();
    headers.clear();
    if (!headerOk) return false;

    bool ok = true;
    std::vector<std::string_view> cells(required.size());
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const int lineNo = static_cast<int>(n) + 1;
        if (lines[n].empty()) {
            report(source, lineNo, "empty row (the table must end with its last row, without a line feed)");
            ok = false;
            continue;
        }
        const std::vector<std::string_view> f = split(lines[n], ',');
        // Besides catching malformed rows, this keeps each index in `col` within `f` below, since
        // those indices were found among `width` names.
        if (f.size() != width) {
            report(source, lineNo, "the row has " + std::to_string(f.size()) + " fields, the column names " +
                                       std::to_string(width));
            ok = false;
            continue;
        }
        // Reorders the cells from file order to the order of `required`, so the row readers can
        // use fixed positions. Every slot is overwritten for each row, which lets `cells` be
        // reused.
        for (std::size_t k = 0; k < required.size(); ++k) cells[k] = f[static_cast<std::size_t>(col[k])];
        const std::string bad = readRow(cells);
        if (!bad.empty()) {
            report(source, lineNo, bad);
            ok = false;
        }
    }
    return ok;
}

namespace {
// Reads one integer cell; the error text is kept only for the first bad cell of a row.
void readNumber(std::string_view cell, std::string_view column, int& into, std::string& bad) {
    // On failure `into` keeps its earlier value, so callers must look at `bad` before relying on
    // the number.
    if (const std::optional<int> v = parseInt(cell)) {
        into = *v;
    } else if (bad.empty()) {
        bad = "column " + quoted(column) + ": expected a decimal integer, got " + quoted(cell);
    }
}
}  // namespace

bool ConsumerDatabase::ReadConsumerData(std::string_view text, const std::string& source) {
    // The cell numbers in the lambda follow this list of names, not the file, so the two must be
    // changed together.
    return readTable(text, source,
                     {kCase, kLevel, kSinglePump, kDoublePump, kWatermelonPump, kBananaPump, kOnboardingStage,
                      kCustomerOutput},
                     [&](const std::vector<std::string_view>& cell) {
                         ConsumerDatas row;
                         std::string bad;
                         readNumber(cell[0], kCase, row.caseNumber, bad);
                         readNumber(cell[1], kLevel, row.level, bad);
                         row.has1ring = cell[2] == "TRUE";
                         row.has2ring = cell[3] == "TRUE";
                         row.has3ring = cell[4] == "TRUE";
                         row.has4ring = cell[5] == "TRUE";
                         readNumber(cell[6], kOnboardingStage, row.onboardingNumber, bad);
                         row.outputString = std::string(cell[7]);
                         for (std::string_view size : split(cell[7], '-')) {
                             const std::optional<int> v = parseInt(size);
                             if (!v) {
                                 if (bad.empty())
                                     bad = "column " + quoted(kCustomerOutput) +
                                           ": expected decimal integers joined by \"-\", got " + quoted(cell[7]);
                                 break;
                             }
                             if ((*v < 1 || *v > kMaxGroup) && bad.empty()) {
                                 bad = "column " + quoted(kCustomerOutput) + ": a group of " + std::to_string(*v) +
                                       " (a group has 1 to " + std::to_string(kMaxGroup) + " people)";
                                 break;
                             }
                             row.outputs.push_back(*v);
                         }
                         // A row is stored only when all of its cells were good; sizes gathered
                         // before an error are dropped with it.
                         if (bad.empty()) consumerNumberData.push_back(std::move(row));
                         return bad;
                     });
}

bool ConsumerDatabase::ReadConsumerDemandData(std::string_view text, const std::string& source) {
    return readTable(text, source, {kCase, kCustomerGroup, kDemand, kRate},
                     [&](const std::vector<std::string_view>& cell) {
                         ConsumerDemandData row;
                         std::string bad;
                         readNumber(cell[0], kCase, row.caseNumber, bad);
                         readNumber(cell[1], kCustomerGroup, row.customerCount, bad);
                         // Read ahead of the demand text, so when both are bad the message names
                         // the rate.
                         readNumber(cell[3], kRate, row.demandRatio, bad);
                         std::string why;
                         // Returns the entries that did parse even when others failed, so `why`
                         // has to be checked before the list is used.
                         row.tasks = ConvertStringToType(cell[2], &why);
                         if (bad.empty() && !why.empty()) bad = "column " + quoted(kDemand) + ": " + why;
                         // The test on `bad` keeps a group size that failed to parse, and is still
                         // 0, from being reported as a group of 0.
                         if (bad.empty() && (row.customerCount < 1 || row.customerCount > kMaxGroup))
                             bad = "column " + quoted(kCustomerGroup) + ": a group of " +
                                   std::to_string(row.customerCount) + " (a group has 1 to " +
                                   std::to_string(kMaxGroup) + " people)";
                         for (const ConsumerTasks& t : row.tasks)
                             if (bad.empty() && (t.amount < 1 || t.amount > kMaxGroup))
                                 bad = "column " + quoted(kDemand) + ": a wish for " + std::to_string(t.amount) +
                                       " floats of one kind (1 to " + std::to_string(kMaxGroup) + ")";
                         if (bad.empty()) {
                             // The size must be read before the row is moved away on the next
                             // line. Skipped rows do not count towards the longest list.
                             longestWishList_ = std::max(longestWishList_, row.tasks.size());
                             consumerDemandData.push_back(std::move(row));
                         }
                         return bad;
                     });
}

}  // namespace fp
