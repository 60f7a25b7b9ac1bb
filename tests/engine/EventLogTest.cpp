/*
 * Checks that the event log's two ways of writing a line, from name and text pairs and from a json
 * object, give identical files. Each case sends the same event through both forms into two files,
 * adds a second event, closes the logs and compares the bytes. Both logs read the same Time, which
 * the case sets, so their stamps cannot differ.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/EventLog.h"
#include "engine/Time.h"
#include "tests/CaseName.h"

namespace {

namespace fs = std::filesystem;
using Field = std::pair<std::string, std::string>;

struct LineCase {
    std::string name;
    double time;
    std::string type;
    std::vector<Field> fields;
};

// Binary mode keeps the comparison on the bytes as they lie on disk.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class EventLogText : public ::testing::TestWithParam<LineCase> {};

// The text form must write exactly what the json form writes: old logs, new logs and the tools that
// read them see the same bytes.
TEST_P(EventLogText, WritesTheSameBytesAsTheJsonForm) {
    const LineCase& c = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("fp-eventlog-" + std::to_string(::getpid()) + "-" + c.name);
    // The folder is cleared but not made here: opening a log has to make it, or the ok() check
    // fails.
    fs::remove_all(dir);
    eng::Time time;
    time.time = c.time;
    {
        // The inner block closes both logs before their files are read.
        eng::EventLog text(time, dir / "text.jsonl");
        eng::EventLog json(time, dir / "json.jsonl");
        ASSERT_TRUE(text.ok() && json.ok());
        nlohmann::json j = nlohmann::json::object();
        // Assignment keeps the last value of a repeated key, so "one" then "two" leaves only
        // "two", and the text form must match that.
        for (const auto& [k, v] : c.fields) j[k] = v;
        json.write(c.type, j);
        // A braced list has its length fixed in the source, so each field count needs a call of
        // its own.
        switch (c.fields.size()) {
        case 0: text.write(c.type, {}); break;
        case 1: text.write(c.type, {{c.fields[0].first, c.fields[0].second}}); break;
        case 2: text.write(c.type, {{c.fields[0].first, c.fields[0].second}, {c.fields[1].first, c.fields[1].second}}); break;
        default: FAIL() << "add a case for " << c.fields.size() << " fields";
        }
        // Twice: the kept buffer starts each line afresh.
        text.write(c.type, {{"clip", "again"}});
        json.write(c.type, nlohmann::json{{"clip", "again"}});
    }
    EXPECT_EQ(readText(dir / "text.jsonl"), readText(dir / "json.jsonl"));
    fs::remove_all(dir);
}

const LineCase kLines[] = {
    {"a sound", 2.983, "sound", {{"clip", "pickupMoney"}}},
    {"no fields at time zero", 0.0, "interstitial", {}},
    {"whole seconds", 12.0, "sound", {{"clip", "pump"}}},
    {"a long game", 123456.789, "sound", {{"clip", "a clip with a name well past the short string size"}}},
    {"time rounded to milliseconds", 1.23456, "sound", {{"clip", "x"}}},
    {"fields around the fixed keys", 3.5, "event", {{"zeta", "z"}, {"alpha", "a"}}},
    {"a field named t", 4.0, "event", {{"t", "shadowed"}}},
    {"a field named type", 4.0, "event", {{"type", "shadowed"}}},
    {"a repeated key", 4.0, "event", {{"clip", "one"}, {"clip", "two"}}},
    {"quotes and backslashes", 5.25, "sound", {{"clip", "say \"hi\" \\ there"}}},
    {"control characters", 5.25, "sound", {{"clip", "tab\there\nline"}}},
    {"UTF-8 text", 6.0, "sound", {{"clip", "caf\xc3\xa9"}}},
    {"an empty value", 7.0, "sound", {{"clip", ""}}},
};

// Test names may hold only letters, digits and underscores, so the spaced names go through
// caseName().
INSTANTIATE_TEST_SUITE_P(Lines, EventLogText, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<LineCase>& i) { return fptest::caseName(i.param.name); });

}  // namespace
