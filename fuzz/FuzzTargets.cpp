/*
 * Feeds raw bytes to the game's own readers and reports, as a sentence, the first promise they
 * break. findTarget picks an entry from the table in targets(), where each entry is wrapped in
 * guarded, which turns an escaping standard exception into such a sentence. The scene and prefab
 * entries write the bytes into a per-process content copy and build a new engine for each input;
 * the preference entry shares one engine for the whole process, and the others hand the text
 * straight to the reader. A refused input is no failure in itself.
 */
#include "fuzz/FuzzTargets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>

#include <unistd.h>

#include "app/headless/InputTimeline.h"
#include "app/headless/TextNumbers.h"
#include "customers/ConsumerDatabase.h"
#include "economy/UpgradeTable.h"
#include "engine/Engine.h"
#include "engine/NumberText.h"
#include "engine/PreferenceStore.h"
#include "engine/SceneLoader.h"
#include "engine/SceneManager.h"
#include "frame/GameRegistry.h"
#include "frame/GameSave.h"
#include "progression/GiftManager.h"

namespace fs = std::filesystem;

namespace fpfuzz {

namespace {

// A view, not a copy: it is valid only while the caller's buffer is, and it may hold NUL bytes
// since the length comes from size.
std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// ---- files the loaders read --------------------------------------------------------------------

// A content folder of this process's own: the shipped prefabs, tables and build list, and the
// file under test written as scenes/FuzzInput.json or prefabs/FuzzInput.json. The loaders are
// driven through their real doors, which read files by name.
const fs::path& contentCopy() {
    // Built on the first call only; the process id in the name keeps fuzz processes running side
    // by side out of each other's files.
    static const fs::path dir = [] {
        std::error_code ec;
        const fs::path root = fs::temp_directory_path(ec) / ("floatpark-fuzz-" + std::to_string(::getpid()));
        const fs::path source = FP_DEFAULT_CONTENT_DIR;
        // An earlier process with the same id may have left its folder behind, so the copy starts
        // from nothing.
        fs::remove_all(root, ec);
        // Also makes content/ itself, which the copies below need as an existing parent.
        fs::create_directories(root / "content" / "scenes", ec);
        fs::create_directories(root / "data", ec);
        for (const char* sub : {"prefabs", "tables"})
            fs::copy(source / sub, root / "content" / sub, fs::copy_options::recursive, ec);
        fs::copy_file(source / "buildlist.json", root / "content" / "buildlist.json", ec);
        // The path is worked out again because atexit takes a plain function, which cannot capture
        // root. Nor could it use dir: this handler is registered before dir is complete, so it
        // runs after dir has been destroyed.
        std::atexit([] {
            std::error_code e;
            fs::remove_all(fs::temp_directory_path(e) / ("floatpark-fuzz-" + std::to_string(::getpid())), e);
        });
        return root;
    }();
    return dir;
}

// Truncation keeps the tail of a longer earlier input out of this one, and binary mode keeps the
// bytes unchanged. The stream closes on return, so a loader called next reads the whole file.
void writeFile(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A fresh engine on the content copy, with the game's components and scene checks, as a run has.
std::unique_ptr<eng::Engine> gameEngine() {
    eng::EngineConfig config;
    config.dataDir = contentCopy() / "data";
    config.contentDir = contentCopy() / "content";
    config.memoryPrefs = true;
    // A fixed clock, so that an input replays the same way whatever the day.
    config.now = 1780304400.0;  // 2026-06-01T09:00:00Z
    auto engine = std::make_unique<eng::Engine>(std::move(config));
    // Components and checks go in before the engine is handed out, so they are in place for
    // whatever the caller loads.
    fp::registerGameComponents(engine->registry());
    fp::installGameSceneChecks(engine->scenes());
    return engine;
}

// A SceneError must name the file it came from.
std::string checkSceneError(const eng::SceneError& e, std::string_view file) {
    const std::string what = e.what();
    if (what.find(file) == std::string::npos) return "the load error does not name " + std::string(file) + ": " + what;
    return {};
}

// ---- the targets -----------------------------------------------------------------------------------

std::string saveFile(const std::uint8_t* data, std::size_t size) {
    fp::LoadedSave first;
    std::string error;
    std::vector<std::string> problems;
    // Problems noted in the fuzzed text itself are not held against it; only a refusal without a
    // reason is.
    if (!fp::parseGameSave(textOf(data, size), first, &error, &problems)) {
        if (error.empty()) return "a save text was refused without saying why";
        return {};
    }
    // What was accepted writes back, and that text reads as itself.
    const std::string written = fp::toJson(first.save);
    // A separate record, so that nothing left in first can hide a value the written text lost.
    fp::LoadedSave second;
    // Emptied so that complaints about the fuzzed text are not taken for complaints about the
    // written one.
    problems.clear();
    if (!fp::parseGameSave(written, second, &error, &problems)) return "the written save does not read back: " + error;
    if (!problems.empty()) return "the written save reads back with problems: " + problems.front();
    // Comparing the two texts covers whatever toJson writes, without a field-by-field comparison
    // here.
    if (fp::toJson(second.save) != written) return "the written save reads back as another record: " + written;
    return {};
}

std::string scene(const std::uint8_t* data, std::size_t size) {
    writeFile(contentCopy() / "content" / "scenes" / "FuzzInput.json", textOf(data, size));
    // A new engine for each input, so objects from one fuzzed scene cannot affect the next.
    auto engine = gameEngine();
    try {
        engine->scenes().loader().loadScene("FuzzInput");
    } catch (const eng::SceneError& e) {
        // A SceneError is the loader's proper way to refuse a file, so only its wording is
        // checked; other standard exceptions go on to guarded.
        return checkSceneError(e, "FuzzInput.json");
    }
    return {};
}

std::string prefab(const std::uint8_t* data, std::size_t size) {
    // The file lands among the copied prefabs, never in the shipped folder.
    writeFile(contentCopy() / "content" / "prefabs" / "FuzzInput.json", textOf(data, size));
    auto engine = gameEngine();
    try {
        engine->scenes().loader().loadPrefabTemplate("FuzzInput");
    } catch (const eng::SceneError& e) {
        return checkSceneError(e, "FuzzInput.json");
    }
    return {};
}

std::string upgradeTable(const std::uint8_t* data, std::size_t size) {
    const fp::UpgradeTable table(textOf(data, size));
    if (!table.values().empty()) {
        // For "100,200,400", at(-1) must give 100 and at(3) must give 400. The emptiness check
        // above comes first because front() and back() need an entry.
        if (table.at(-1) != table.values().front() || table.at(table.size()) != table.values().back())
            return "a level outside the table does not read as its nearest end";
        std::string joined;
        for (int v : table.values()) {
            if (!joined.empty()) joined += ',';
            joined += std::to_string(v);
        }
        // Only the parsed values are joined, so the second table must be valid even where the
        // fuzzed text was not wholly so.
        const fp::UpgradeTable again(joined);
        if (!again.valid() || again.values() != table.values()) return "the table's entries do not read back: " + joined;
    } else if (table.valid() || table.at(0) != 0) {
        return "an empty table is valid or reads other than 0";
    }
    return {};
}

std::string customerTables(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = textOf(data, size);
    // The first NUL parts the two tables: "A", NUL, "B" gives groups "A" and wishes "B". Without
    // one, substr(0, npos) makes the whole text the groups.
    const std::size_t cut = text.find('\0');
    const std::string_view groups = text.substr(0, cut);
    // npos + 1 wraps to 0, so without this test a text lacking a NUL would serve as the wishes as
    // well.
    const std::string_view wishes = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
    fp::ConsumerDatabase db;
    db.ReadConsumerData(groups, "tables/ConsumerData.csv");
    db.ReadConsumerDemandData(wishes, "tables/ConsumerDemandData.csv");
    for (const std::string& message : db.loadErrors)
        if (message.find("tables/Consumer") == std::string::npos) return "a table error does not name its file: " + message;
    // Every draw the game can make from what was read stays inside the longest wish list.
    for (const fp::ConsumerDatas& row : db.consumerNumberData)
        for (int groupSize : row.outputs)
            for (int r : {0, 1, 50, 99}) {
                // The pairs come from the group table, so they may include ones for which the wish
                // table has no row.
                const std::vector<fp::BotTask> wish = db.DemandForDraw(row.caseNumber, groupSize, r);
                if (wish.size() > db.LongestWishList()) return "a wish list is longer than the longest one";
            }
    // Now the pairs come from the wish table itself, which reaches rows that no group row leads
    // to.
    for (const fp::ConsumerDemandData& row : db.consumerDemandData)
        for (int r : {0, 99})
            if (db.DemandForDraw(row.caseNumber, row.customerCount, r).size() > db.LongestWishList())
                return "a wish list is longer than the longest one";
    std::string error;
    // Result and error are both dropped: the raw text only has to get through the converter
    // without a crash or an exception.
    fp::ConsumerDatabase::ConvertStringToType(wishes, &error);
    return {};
}

std::string giftData(const std::uint8_t* data, std::size_t size) {
    fp::GiftManager m;
    m.ReadGiftData(textOf(data, size), "tables/GiftData.csv");
    for (const std::string& message : m.loadErrors)
        if (message.find("tables/GiftData.csv") == std::string::npos) return "a table error does not name its file: " + message;
    // Eight levels, five counts and two flags make 80 calls, all on the same manager, so what one
    // call leaves behind is there for the next. The values include negative ones on purpose-built
    // edges of both ranges.
    for (int level : {-1, 0, 1, 2, 3, 4, 5, 9})
        for (int received : {-1, 0, 1, 3, 1000})
            for (bool skate : {false, true}) {
                const int taken = m.BuildLevelData(level, received, skate);
                if (taken < 0) return "a negative count of gifts taken";
            }
    return {};
}

std::string inputTimeline(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto timeline = app::InputTimeline::parse(textOf(data, size), "fuzz.txt", &error);
    // rfind with position 0 can match only at the start, so this is a prefix test; a file name
    // further along does not count.
    if (!timeline && error.rfind("fuzz.txt:", 0) != 0) return "a timeline error does not start with the file name: " + error;
    if (timeline) {
        const std::optional<double> next = timeline->nextTime();
        // An empty optional passes: a timeline need not have a next time.
        if (next && !std::isfinite(*next)) return "a timeline line is due at a time that is not finite";
    }
    return {};
}

// One engine for the preference targets: a store in memory, no scene.
eng::Engine& prefsEngine() {
    // Kept across inputs, so the store still holds the last input's "fuzz" value. Each mode
    // therefore sets the key before reading it.
    static std::unique_ptr<eng::Engine> engine = [] {
        eng::EngineConfig config;
        config.dataDir = contentCopy() / "data";
        // The shipped folder serves directly here, as the preference target writes no content
        // file.
        config.contentDir = FP_DEFAULT_CONTENT_DIR;
        config.memoryPrefs = true;
        return std::make_unique<eng::Engine>(std::move(config));
    }();
    return *engine;
}

// The first line picks the mode and the rest is the value: "int", a line break and "42" runs the
// int checks on "42". An unknown mode passes unchecked.
std::string prefsValues(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = textOf(data, size);
    const std::size_t eol = input.find('\n');
    const std::string_view mode = input.substr(0, eol);
    // Only the first line break splits, so the value may hold more of them. With none it is empty;
    // npos + 1 would wrap to 0 and give the whole input.
    const std::string_view value = eol == std::string_view::npos ? std::string_view() : input.substr(eol + 1);
    eng::PreferenceStore& prefs = prefsEngine().prefs();
    if (mode == "int") {
        if (const std::optional<int> v = app::parseInt(value)) {
            // Optionals are compared, so a second parse that fails counts as a mismatch too.
            if (app::parseInt(std::to_string(*v)) != v) return "an int does not read back from its own text";
            prefs.setInt("fuzz", *v);
            if (prefs.getInt("fuzz") != *v) return "an int does not read back from the store";
        }
        // Tried on the same text whether or not it was an int: 5000000000 is too large for an int
        // but fits in 64 bits.
        if (const std::optional<std::uint64_t> u = app::parseUnsigned(value))
            if (app::parseUnsigned(std::to_string(*u)) != u) return "an unsigned does not read back from its own text";
    } else if (mode == "float") {
        if (const std::optional<float> v = app::parseFloat(value)) {
            if (!std::isfinite(*v)) return "a float read as a value that is not finite";
            char text[eng::kShortestTextMax];
            // writeShortest returns the end of what it wrote, so the length is the distance from
            // text and no terminator is needed.
            const std::string_view shortest(text, static_cast<std::size_t>(eng::writeShortest(text, *v) - text));
            float back = 0;
            // Bits are compared because == would take -0.0 and 0.0 for the same value.
            if (!eng::readDecimal(shortest, back) || eng::bitCast<std::uint32_t>(back) != eng::bitCast<std::uint32_t>(*v))
                return "a float does not read back from its shortest text " + std::string(shortest);
            prefs.setFloat("fuzz", *v);
            if (eng::bitCast<std::uint32_t>(prefs.getFloat("fuzz")) != eng::bitCast<std::uint32_t>(*v))
                return "a float does not read back from the store";
        }
        if (const std::optional<double> d = app::parseDouble(value)) {
            char text[eng::kShortestTextMax];
            const std::string_view shortest(text, static_cast<std::size_t>(eng::writeShortest(text, *d) - text));
            double back = 0;
            if (!eng::readDecimal(shortest, back) || eng::bitCast<std::uint64_t>(back) != eng::bitCast<std::uint64_t>(*d))
                return "a double does not read back from its shortest text " + std::string(shortest);
        }
    } else if (mode == "string") {
        prefs.setString("fuzz", value);
        if (prefs.getString("fuzz") != value) return "a string does not read back from the store";
    } else if (mode.rfind("record ", 0) == 0) {
        int fieldCount = 1, levelCount = 1;
        // Skips the seven characters of "record ", so "record 3 10" leaves "3 10": three fields,
        // ten levels.
        const std::string_view counts = mode.substr(7);
        const std::size_t blank = counts.find(' ');
        fieldCount = app::parseInt(counts.substr(0, blank)).value_or(1);
        levelCount = blank == std::string_view::npos ? 1 : app::parseInt(counts.substr(blank + 1)).value_or(1);
        // A count out of range becomes 1, not the nearest bound: "record 20 500" asks for one
        // field and one level. This keeps the input from choosing the size of the work.
        if (fieldCount < 1 || fieldCount > 8) fieldCount = 1;
        if (levelCount < 1 || levelCount > 100) levelCount = 1;
        prefs.setString("fuzz", value);
        // The default needs one zero per field: three fields give "0_0_0".
        std::string def = "0";
        for (int i = 1; i < fieldCount; ++i) def += "_0";
        const fp::UpgradeRecord r = fp::LoadRecord(prefsEngine(), fp::RecordScope::Plain, "fuzz", def,
                                                   static_cast<std::size_t>(fieldCount), levelCount);
        // More fields than asked for are accepted; only a shortage would break callers that index
        // up to the count.
        if (r.fields.size() < static_cast<std::size_t>(fieldCount)) return "a record has fewer fields than asked for";
        if (r.level() < 0 || r.level() >= levelCount) return "a record's level lies outside its table";
        for (float f : r.fields)
            if (!std::isfinite(f)) return "a record field is not finite";
        // A record marked damaged differs from its stored text, so only an undamaged one has to
        // survive the round trip.
        if (!r.damaged) {
            std::string joined;
            for (float f : r.fields) {
                if (!joined.empty()) joined += '_';
                joined += fp::RecordNumber(f);
            }
            prefs.setString("fuzz", joined);
            const fp::UpgradeRecord again = fp::LoadRecord(prefsEngine(), fp::RecordScope::Plain, "fuzz", def,
                                                           static_cast<std::size_t>(fieldCount), levelCount);
            // Equal sizes are settled first because the loop below indexes both records. Its
            // tolerance is absolute up to 1 and relative above: 0.0001 for a field of 0.5, but
            // 0.02 for one of 200.
            if (again.damaged || again.fields.size() != r.fields.size())
                return "a record does not read back from its own text: " + joined;
            // A field within 1e-4 of a whole number is written as that number (float noise hidden).
            for (std::size_t i = 0; i < r.fields.size(); ++i)
                if (std::fabs(again.fields[i] - r.fields[i]) > 1e-4f * std::max(1.0f, std::fabs(r.fields[i])))
                    return "a record field does not read back from its own text: " + fp::RecordNumber(r.fields[i]);
        }
    }
    return {};
}

// The entry is a template argument, not a captured value, so each instance is a plain function
// that fits the Entry pointer.
template <Entry run>
std::string guarded(const std::uint8_t* data, std::size_t size) {
    try {
        return run(data, size);
    } catch (const std::exception& e) {
        // Returned as a broken promise, so the caller can report the message along with the
        // target's name.
        return std::string("an exception escaped the reader: ") + e.what();
    }
}

}  // namespace

const std::vector<Target>& targets() {
    // Built on the first call and never changed afterwards, so pointers into it stay good while
    // the program runs.
    static const std::vector<Target> all = {
        {"save_file", guarded<saveFile>},
        {"scene", guarded<scene>},
        {"prefab", guarded<prefab>},
        {"upgrade_table", guarded<upgradeTable>},
        {"customer_tables", guarded<customerTables>},
        {"gift_data", guarded<giftData>},
        {"input_timeline", guarded<inputTimeline>},
        {"prefs_values", guarded<prefsValues>},
    };
    return all;
}

// Matches the whole name, case included. The result points into the static table, so callers may
// keep it, as the fuzz executable does, and must not free it.
const Target* findTarget(std::string_view name) {
    for (const Target& t : targets())
        if (t.name == name) return &t;
    return nullptr;
}

}  // namespace fpfuzz
