/*
 * Keeps an ordered list of scene names in which a scene's position is its index. Both ways in, the
 * constructor and load, run the same check and throw SceneError on a bad entry, so lookups can
 * rely on unique, non-empty names. Lookups themselves do not throw: a bad index or unknown name
 * gives an empty name, false or -1.
 */
#include "engine/BuildList.h"

#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/DataFolder.h"
#include "engine/SceneLoader.h"

namespace eng {

namespace {

// name() returns a reference, so its empty answer needs storage that outlives the call.
const std::string kNone;

// Why the list cannot be used, with the index of the entry at fault in `at`; "" when it can.
std::string problemOf(const std::vector<std::string>& names, std::size_t& at) {
    // The caller's `at` is the loop counter itself, so an early return leaves it on the faulty
    // entry. For a, b, a it ends at 2 and the text names entry 0.
    for (at = 0; at < names.size(); ++at) {
        const std::string& name = names[at];
        if (name.empty()) return "a scene name is empty";
        if (name.find_first_of("/\\") != std::string::npos) return "scene name \"" + name + "\" holds a path separator";
        // Duplicates are refused because indexOf could only ever find the first.
        for (std::size_t j = 0; j < at; ++j)
            if (names[j] == name) return "scene \"" + name + "\" is already entry " + std::to_string(j);
    }
    return {};
}

}  // namespace

BuildList::BuildList(std::vector<std::string> names) : names_(std::move(names)) {
    std::size_t at = 0;
    std::string problem = problemOf(names_, at);
    if (!problem.empty()) throw SceneError("build list entry " + std::to_string(at) + ": " + problem);
}

BuildList BuildList::load(const std::filesystem::path& file) {
    const std::string where = file.string() + ": ";
    std::string why;
    const std::optional<std::string> text = readFile(file, &why);
    if (!text) throw SceneError(why);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's messages open with a bracketed exception id; the text after the first "] "
        // is kept, or all of it when there is none.
        std::string what = e.what();
        auto close = what.find("] ");
        throw SceneError(where + (close == std::string::npos ? what : what.substr(close + 2)));
    } catch (const nlohmann::json::exception& e) {
        // A number beyond a double ("1e999") is reported apart from parse errors.
        std::string what = e.what();
        auto close = what.find("] ");
        throw SceneError(where + (close == std::string::npos ? what : what.substr(close + 2)));
    }
    if (!doc.is_array()) throw SceneError(where + "expected an array of scene names, got " + doc.dump().substr(0, 40));
    // Refused here only: the constructor accepts an empty list.
    if (doc.empty()) throw SceneError(where + "the build list names no scene");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        if (!doc[i].is_string())
            throw SceneError(where + "/" + std::to_string(i) + ": expected a scene name, got " + doc[i].dump().substr(0, 40));
        names.push_back(doc[i].get<std::string>());
    }
    std::size_t at = 0;
    std::string problem = problemOf(names, at);
    // Names the entry by its path in the document, such as "/2" for the third.
    if (!problem.empty()) throw SceneError(where + "/" + std::to_string(at) + ": " + problem);
    // Filled directly, as the names have just been checked and the constructor would only repeat
    // that.
    BuildList list;
    list.names_ = std::move(names);
    return list;
}

const std::string& BuildList::name(int index) const {
    if (index < 0 || index >= count()) return kNone;
    return names_[static_cast<std::size_t>(index)];
}

int BuildList::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (names_[i] == name) return static_cast<int>(i);
    return -1;
}

bool BuildList::isBonus(int index) const {
    if (index < 0 || index >= count()) return false;
    return isBonusName(names_[static_cast<std::size_t>(index)]);
}

// Keeps the build order, but positions here are no longer build indices: with a bonus scene at 1,
// the scene at 2 moves to 1. Use indexOf to get back.
std::vector<std::string> BuildList::levelList() const {
    std::vector<std::string> out;
    for (const auto& n : names_)
        if (!isBonusName(n)) out.push_back(n);
    return out;
}

std::vector<std::string> BuildList::bonusList() const {
    std::vector<std::string> out;
    for (const auto& n : names_)
        if (isBonusName(n)) out.push_back(n);
    return out;
}

// One line per scene: index, name and kind, separated by tabs. An empty list gives an empty
// string.
std::string formatSceneList(const BuildList& list) {
    std::string out;
    for (int i = 0; i < list.count(); ++i) {
        out += std::to_string(i);
        out += '\t';
        out += list.name(i);
        out += list.isBonus(i) ? "\tbonus\n" : "\tlevel\n";
    }
    return out;
}

}  // namespace eng
