#pragma once
// The parsers that read what a player's disk or a content author hands the game, as entry points
// that take raw bytes: the libFuzzer executables (fuzz/FuzzMain.cpp, built with -DFP_FUZZ=ON by
// scripts/fuzz.sh) and the regression test that replays fuzz/regressions/<target>/ both call them,
// so a crash found by the fuzzer replays in the normal tests through the very same code.
//
// Each entry feeds the bytes to the real reader and then checks what the reader promises beyond
// "no crash": what it accepted writes back and reads again to the same thing, numbers it wrote
// read back exactly, lookups stay inside the tables. It returns "" when every promise held, else
// a sentence saying which one broke (the fuzz executable aborts on it, the test fails with it).
//
// Targets (fuzz/corpus/<name>/ holds the seeds, taken from content/ and a real save file):
//   save_file        the save file "test" (parseGameSave, toJson)
//   scene            a scene file, loaded by the scene manager's loader with the game's components
//                    and scene checks, then woken (prefab instances reach content/prefabs)
//   prefab           a prefab file, built as a template (content/prefabs beside it)
//   upgrade_table    an upgrade value table ("100,200,400")
//   customer_tables  "ConsumerData" text, a NUL byte, then "ConsumerDemandData" text
//   gift_data        the "GiftData" table
//   input_timeline   an `--input` file
//   prefs_values     a preference value as the shell or a stored record gives it: a first line
//                    "int", "float", "string" or "record N L" (N fields, L levels), then the text
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fpfuzz {

using Entry = std::string (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    std::string_view name;
    Entry run;
};

// Every target, in the order above.
const std::vector<Target>& targets();
// The target of that name, nullptr when there is none.
const Target* findTarget(std::string_view name);

}  // namespace fpfuzz
