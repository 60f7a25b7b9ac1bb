#pragma once
// UpgradeTable: one table of an upgrade zone, and the stored records the upgrades keep.
//
// A table is a comma-separated list of whole decimal numbers in which entry L belongs to level L
// (0-based): "100,200,400". Spaces around an entry are ignored, so a tutorial's " 50" reads as 50.
// A cost table has one entry fewer than its value tables: cost[L] is the price of going from L to
// L + 1, and the last value entry is the value at the top level.
//
// A record is decimal fields joined by "_" ("0_3_3_35"). Upgrades keep theirs in the preference
// store, level-scoped (wiped when the level is completed) or plain (the player's "Player", which
// lasts the whole game). LoadRecord is the one door for stored records: a record whose fields are
// not whole numbers, or whose level lies outside the value table, is damaged; it reads as the
// record's default and one warning line names the key. Nothing else changes, so money paid into
// the zone stays paid.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class Engine;
}

namespace fp {

class UpgradeTable {
public:
    UpgradeTable() = default;
    // Parses `text`; an entry that is not a whole decimal number makes the table invalid.
    explicit UpgradeTable(std::string_view text);

    // Every entry is a whole number and there is at least one.
    bool valid() const { return valid_; }
    int size() const { return static_cast<int>(values_.size()); }
    // Entry `level` is in the table.
    bool has(int level) const { return level >= 0 && level < size(); }
    // Entry `level`; one outside the table reads as the nearest end (0 for an empty table).
    int at(int level) const;
    const std::vector<int>& values() const { return values_; }

private:
    std::vector<int> values_;
    bool valid_ = false;
};

// Where a record lives: a level-scoped key (through the game manager, which registers it) or the
// plain preference store.
enum class RecordScope { Level, Plain };

struct UpgradeRecord {
    std::vector<float> fields;  // at least as many as asked for
    bool damaged = false;       // the stored text was unusable and the default was read instead
    float field(std::size_t i) const { return i < fields.size() ? fields[i] : 0.0f; }
    int level() const { return static_cast<int>(field(0)); }
};

// The record under `key`, read as decimal fields (a point as separator, whatever the locale). It
// must have at least `fieldCount` fields, each a number; field 0, the level, must be a whole number
// and an entry of a value table of `levelCount` entries. Otherwise the default `def` is read and
// one warning line names the key and what was stored.
UpgradeRecord LoadRecord(eng::Engine& e, RecordScope scope, std::string_view key, std::string_view def,
                         std::size_t fieldCount, int levelCount);
// Writes `record` under `key` (a level-scoped write is ignored once the level is finished).
void StoreRecord(eng::Engine& e, RecordScope scope, std::string_view key, std::string_view record);
// Fields joined by "_": {0, 3} -> "0_3".
std::string JoinRecord(std::initializer_list<int> fields);
// A number as a record field: whole numbers below 10^15 without a fractional part ("35", "150"), others in
// their shortest decimal form with a point ("17.5").
std::string RecordNumber(float value);

}  // namespace fp
