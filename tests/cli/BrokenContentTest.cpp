// Broken content, run through the real executable: every case is the shipped content with one slip
// put in (a scene, a prefab or a table), and the run must stop with exit status 1 and a message that
// names the file and the place, never crash, hang or play on.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/cli/CliRun.h"

namespace {

using clitest::fs::path;
using Json = nlohmann::ordered_json;

// Where the first component of `type` sits in a scene or prefab document ("" when none).
std::string componentOf(const Json& j, const std::string& type, const std::string& ptr = "") {
    // Searches depth first in document order, adding each key or index to the pointer on the way
    // down. The ordered JSON type keeps the file's key order, so "first" means first in the file.
    if (j.is_object()) {
        if (j.contains("type") && j["type"] == type) return ptr;
        for (auto it = j.begin(); it != j.end(); ++it) {
            std::string found = componentOf(it.value(), type, ptr + "/" + it.key());
            if (!found.empty()) return found;
        }
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string found = componentOf(j[i], type, ptr + "/" + std::to_string(i));
            if (!found.empty()) return found;
        }
    }
    // An empty result tells the caller's loop to go on with the next member.
    return "";
}

// The object holding a component found by componentOf: "/objects/4/components/2" -> "/objects/4".
std::string ownerOf(const std::string& componentPtr) {
    // Cuts at the last "/components/", so for an object nested in others the nearest owner is
    // returned.
    return componentPtr.substr(0, componentPtr.rfind("/components/"));
}

// Opens all levels, then closes them: depth 2 gives {"name": "n", "children": [{"name": "n",
// "children": []}]}. Plain loops build the text, so even 20000 levels need no recursion here.
std::string nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "{\"name\": \"n\", \"children\": [";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

// One broken case. The text returned by apply and the text in says are both searched for as plain
// substrings of the error output, so either may be just the fixed part of a message.
struct Slip {
    // Also becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* file;  // under content/
    // Changes the file's text; returns the place the message must name.
    std::function<std::string(std::string& text)> apply;
    const char* says;  // a further part of the message
};

// Edits a JSON file: `change` gets the document and returns the place it broke.
std::function<std::string(std::string&)> inJson(std::function<std::string(Json&)> change) {
    // Captured by value, because the returned function is called long after this parameter is
    // gone.
    return [change](std::string& text) {
        Json doc = Json::parse(text);
        std::string place = change(doc);
        // Writes the whole document out again, which can move its lines. Slips made this way
        // therefore expect a JSON pointer or a phrase, not a line number.
        text = doc.dump(1);
        return place;
    };
}

// Appends `row` as the table's last line; the place is "FILE: line N" of that row.
auto appendRow(std::string file, std::string row) {
    return [file = std::move(file), row = std::move(row)](std::string& text) {
        const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        const bool endsInLineFeed = !text.empty() && text.back() == '\n';
        if (!endsInLineFeed) text += '\n';
        text += row;
        return file + ": line " + std::to_string(endsInLineFeed ? lines : lines + 1);
    };
}

// The list is built on the first call and kept, so the returned reference stays valid.
const std::vector<Slip>& slips() {
    static const std::vector<Slip> all = {
        {"PositionFarOut", "scenes/Level1.json", inJson([](Json& d) {
             // The object is found through its component, so the slip does not depend on its index
             // in the scene.
             const std::string o = ownerOf(componentOf(d, "NavSurface"));
             d[Json::json_pointer(o + "/position")] = {2.0e5, 0, 0};
             return o + "/position/0";
         }),
         "out of range"},
        {"ScaleHuge", "scenes/Level1.json", inJson([](Json& d) {
             const std::string o = ownerOf(componentOf(d, "ObjectPool"));
             d[Json::json_pointer(o + "/scale")] = 1.0e6;
             return o + "/scale";
         }),
         "out of range"},
        {"NumberOverflowingToInfinity", "prefabs/Customer.json",
         [](std::string& text) {
             Json doc = Json::parse(text);
             const std::string c = componentOf(doc, "NavAgent");
             // A JSON number cannot hold 1e999, so a marker is written first and its 8 characters
             // are swapped in the text. The marker must not occur earlier in the file.
             doc[Json::json_pointer(c + "/speed")] = 123456.5;
             text = doc.dump(1);
             text.replace(text.find("123456.5"), 8, "1e999");
             // Stops before the number, so any line is accepted.
             return std::string("Customer.json: line ");
         },
         "number overflow parsing '1e999'"},
        {"SpeedBeyondAnyLevel", "prefabs/Customer.json", inJson([](Json& d) {
             const std::string c = componentOf(d, "NavAgent");
             d[Json::json_pointer(c + "/speed")] = 3.0e7;
             // The slip sits in the prefab, but the message must also point to an instance of it.
             return c + "/speed";
         }),
         "in the instance at"},
        {"NestingTooDeep", "scenes/Level1.json",
         [](std::string& text) {
             Json doc = Json::parse(text);
             doc["objects"].push_back(Json::parse(nested(40)));
             // Taken after the append, so it is the new object's index: with 5 objects before, it
             // is 5.
             const std::size_t last = doc["objects"].size() - 1;
             text = doc.dump();
             std::string place = "Level1.json: /objects/";
             place += std::to_string(last);
             // Only the first step down is fixed; the message may name a deeper level as the
             // place.
             place += "/children/0";
             return place;
         },
         "levels deep"},
        {"NestingFarTooDeep", "scenes/Level1.json",
         [](std::string& text) {
             const std::size_t end = text.rfind(']');
             // Edits the text so that the test itself never parses or dumps 20000 levels. The
             // comma goes in second at the same position and so ends up before the new object.
             // This relies on the file's last array being a non-empty objects list.
             text.insert(end, nested(20000));
             text.insert(end, 1, ',');
             return std::string("Level1.json: /objects/");
         },
         "levels deep"},
        {"GroundTooLargeToNavigate", "scenes/Level1.json", inJson([](Json& d) {
             const std::string o = ownerOf(componentOf(d, "NavSurface"));
             d[Json::json_pointer(o + "/scale/0")] = 5000;
             // Here the place is a phrase from the message, and the field below holds the file
             // name instead.
             return std::string("the ground spans");
         }),
         "Level1.json"},
        {"PoolFarTooLarge", "scenes/Level1.json", inJson([](Json& d) {
             const std::string c = componentOf(d, "ObjectPool");
             d[Json::json_pointer(c + "/amountPool/0")] = 100000000;
             return std::string("amountPool[0]");
         }),
         "Level1.json: the object pool /"},
        {"GiftRowThatDoesNotParse", "tables/GiftData.csv",
         [](std::string& text) {
             const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
             const bool endsInLineFeed = !text.empty() && text.back() == '\n';
             if (!endsInLineFeed) text += '\n';
             // The word "many" stands where a number belongs. The line is worked out as in
             // appendRow.
             text += "1,many,2";
             return "GiftData.csv: line " + std::to_string(endsInLineFeed ? lines : lines + 1);
         },
         "expected a decimal integer"},
        {"CustomerGroupOfForty", "tables/ConsumerData.csv", appendRow("ConsumerData.csv", "99,1,TRUE,FALSE,FALSE,FALSE,0,2-40"),
         "a group of 40"},
        {"WishForFortyFloats", "tables/ConsumerDemandData.csv", appendRow("ConsumerDemandData.csv", "99,2,40 Kirmizi,100"),
         "a wish for 40 floats"},
    };
    return all;
}

// GoogleTest finds this by argument type, so it must stay in the namespace of Slip. It makes a
// failing case print its name.
void PrintTo(const Slip& slip, std::ostream* os) { *os << slip.name; }

class BrokenContent : public clitest::CliFixture, public ::testing::WithParamInterface<Slip> {};

TEST_P(BrokenContent, StopsWithStatusOneNamingTheFileAndThePlace) {
    const Slip& slip = GetParam();
    const path content = root / "content";
    // Each case breaks its own copy in the test's folder, so the shipped content and the other
    // cases stay untouched.
    clitest::fs::copy(path(FP_SOURCE_DIR) / "content", content, clitest::fs::copy_options::recursive);
    std::string text = clitest::readText(content / slip.file);
    const std::string place = slip.apply(text);
    clitest::writeText(content / slip.file, text);

    const clitest::RunResult r = run({"--headless", "--content", content.string(), "--data-dir", data.string(),
                                      "--seed", "7", "--seconds", "20", "--autopilot"});
    // A child killed by a signal is reported as -1, so a crash cannot pass for a clean stop.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(place), std::string::npos) << "wanted " << place << " in:\n" << r.err;
    EXPECT_NE(r.err.find(slip.says), std::string::npos) << "wanted " << slip.says << " in:\n" << r.err;
    // Checked for each slip, as some expect only a pointer or a phrase. The folder is dropped:
    // "scenes/Level1.json" is looked for as "Level1.json".
    EXPECT_NE(r.err.find(path(slip.file).filename().string()), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Slips, BrokenContent, ::testing::ValuesIn(slips()),
                         [](const ::testing::TestParamInfo<Slip>& info) { return std::string(info.param.name); });

}  // namespace
