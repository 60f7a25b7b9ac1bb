/*
 * Builds a JSON snapshot of the game and writes it to a file. A snapshot starts as the skeleton,
 * then passes through the shared contributor list in order, so a later contributor can overwrite
 * what an earlier one set. The list lives for the whole process and is changed by the add and
 * remove functions.
 */
#include "app/headless/StateDump.h"

#include "engine/DataFolder.h"

namespace app {

namespace {

// Standard entries all carry id 0; entries added at run time count up from 1.
struct Entry {
    int id;
    StateContributor contribute;
};

std::vector<Entry>& contributors() {
    static std::vector<Entry> list = [] {
        std::vector<Entry> standard;
        for (auto& c : standardStateContributors()) standard.push_back({0, std::move(c)});
        return standard;
    }();
    return list;
}

}  // namespace

int addStateContributor(StateContributor contributor) {
    static int nextId = 1;
    // An empty function is refused with 0 and uses up no id.
    if (!contributor) return 0;
    contributors().push_back({nextId, std::move(contributor)});
    return nextId++;
}

void removeStateContributor(int id) {
    // Without this guard, removing id 0 would erase every standard contributor.
    if (id <= 0) return;
    auto& list = contributors();
    std::erase_if(list, [id](const Entry& e) { return e.id == id; });
}

nlohmann::json StateDump::skeleton() {
    using nlohmann::json;
    return json{
        {"scene", {{"index", -1}, {"name", ""}}},
        {"playerLevel", 1},
        {"wallet", 0},
        {"playerPosition", json::array()},
        {"carried", json::array()},
        {"carryCapacity", 0},
        {"time", 0.0},
        {"customersServed", 0},
        {"groupsServed", 0},
        {"zones", json::array()},
        {"pumps", json::array()},
        {"slides", json::array()},
        {"register", json::object()},
        {"purchases", json::array()},
        {"workers", json::array()},
        {"attractions", json::array()},
        {"tutorial", json::object()},
        {"groups", json::array()},
    };
}

nlohmann::json StateDump::snapshot(eng::Engine& engine) {
    nlohmann::json dump = skeleton();
    // A contributor must not add or remove contributors while it runs, since that would invalidate
    // this iteration.
    for (const auto& e : contributors()) e.contribute(dump, engine);
    return dump;
}

bool StateDump::write(const std::filesystem::path& file, eng::Engine& engine, std::string* error) {
    std::string text = snapshot(engine).dump(2);
    text.push_back('\n');
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    return eng::writeFileAtomically(file, text, error);
}

}  // namespace app
