#pragma once
// StateDump: the JSON snapshot of the running game that `--dump-state FILE` writes when a run ends.
//
// Field names are fixed, so that tools can read them; later work may add fields, never rename one.
// Item kinds are written as their `Types.Type` names ("BOX", "SINGLERING", ...). The snapshot starts
// from this skeleton, where every field holds its "nothing known" value:
//
//   scene {index, name}    build index (-1 before any scene) and name        number, string
//   playerLevel            the stored level                                   number
//   wallet                 money the player holds                             number
//   playerPosition         where the player stands [x, y, z]; [] without one  [number]
//   carried                kinds on the player's stack, bottom first          [string]
//   carryCapacity          items the player can carry                         number
//   time                   the level clock, seconds                           number
//   customersServed        customers served in the level: the game's count ("ConsumerCount"),
//                          one per group whose last member has left through the exit   number
//   groupsServed           the same count under its plain name                number
//   zones                  [{name, tag, position [x, y, z], active}]  every trigger zone the player can use
//   pumps                  [{name, position, input, output, level, inputCapacity, outputCapacity, floatKind}]
//   slides                 [{name, stack [kind], wishes [{type, total}], level}]
//   register               {name, pile, notes, queue}  pile: money on the counter; queue: customers waiting to pay
//   purchases              [{name, active, price, finished, action}]  every pay-in zone
//   workers                [{kind, state, carried [kind]}]
//   attractions            [{name, kind, active}]
//   tutorial               {name, step}
//   groups                 [{id, state, wishes [{type, total}], members, queue, slide, served}]  customer
//                          groups in the spawner's rotation order; queue -1 when not queued
//
// Contributors fill it in: each is called in turn with the snapshot and the engine and sets the fields
// it knows. The standard ones (StateContributors.cpp) run first, then those added at run time, in the
// order added. Extension point: a subsystem adds its part to standardStateContributors() in
// StateContributors.cpp (or calls addStateContributor before the run ends).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
}

namespace app {

using StateContributor = std::function<void(nlohmann::json& dump, eng::Engine& engine)>;

// Adds a contributor after those already known; returns its id for removeStateContributor.
int addStateContributor(StateContributor contributor);
// Takes back a contributor added at run time (tests); unknown ids are ignored.
void removeStateContributor(int id);
// The contributors every snapshot starts with, in order (defined in StateContributors.cpp).
std::vector<StateContributor> standardStateContributors();

class StateDump {
public:
    // The skeleton above, with every field at its "nothing known" value.
    static nlohmann::json skeleton();
    // The skeleton filled in by every contributor.
    static nlohmann::json snapshot(eng::Engine& engine);
    // Writes the snapshot to `file` (atomically, indented); false with `error` naming the file.
    static bool write(const std::filesystem::path& file, eng::Engine& engine, std::string* error);
};

}  // namespace app
