/*
 * Parses the comma-separated tables and reads and writes the underscore-joined records that hold
 * upgrade levels. Tables become a vector indexed by level, while stored records pass through
 * parseRecord() and levelIn() before a caller sees them. LoadRecord() returns at least the
 * requested number of fields, so callers can index what they asked for whatever was stored.
 */
#include "economy/UpgradeTable.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/NumberText.h"
#include "engine/PreferenceStore.h"
#include "frame/GameManager.h"
#include "production/LevelStore.h"

namespace fp {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool parseInt(std::string_view s, int& out) {
    s = trimmed(s);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole entry has to be consumed: "12x" fails although from_chars reads 12, and a number
    // too large for int fails through ec.
    return ec == std::errc() && end == s.data() + s.size();
}

bool parseNumber(std::string_view s, float& out) {
    if (s.empty()) return false;
    return eng::readDecimal(s, out);
}

// The fields of `text`, or false when one is not a number or there are fewer than `count`.
bool parseRecord(std::string_view text, std::size_t count, std::vector<float>& out) {
    out.clear();
    for (std::string_view f : production::recordFields(text)) {
        float v = 0;
        if (!parseNumber(f, v)) return false;
        out.push_back(v);
    }
    // Extra fields are accepted: "0_20_1_0_1" passes for a count of 1.
    return out.size() >= count;
}

bool levelIn(const std::vector<float>& fields, int levelCount) {
    if (fields.empty()) return false;
    const float lv = fields[0];
    // With 11 levels, 10 passes while 11, -1 and 2.5 fail. This makes the later cast to int in
    // level() exact.
    return lv == std::floor(lv) && lv >= 0 && lv < static_cast<float>(levelCount);
}

}  // namespace

UpgradeTable::UpgradeTable(std::string_view text) {
    valid_ = true;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(',', from);
        const std::size_t length = at == std::string_view::npos ? std::string_view::npos : at - from;
        const std::string_view entry = text.substr(from, length);
        int v = 0;
        // An unreadable entry is skipped, not stored as 0, so later entries move down one level:
        // "100,x,300" gives at(1) = 300 with valid() false.
        if (parseInt(entry, v))
            values_.push_back(v);
        else
            valid_ = false;
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    if (values_.empty()) valid_ = false;
}

int UpgradeTable::at(int level) const {
    // Tested first, because front() and back() need at least one element.
    if (values_.empty()) return 0;
    if (level < 0) return values_.front();
    if (level >= size()) return values_.back();
    return values_[static_cast<std::size_t>(level)];
}

UpgradeRecord LoadRecord(eng::Engine& e, RecordScope scope, std::string_view key, std::string_view def,
                         std::size_t fieldCount, int levelCount) {
    const std::string stored = scope == RecordScope::Level ? production::readLevelString(e, key, def)
                                                           : e.prefs().getString(key, std::string(def));
    UpgradeRecord r;
    if (parseRecord(stored, fieldCount, r.fields) && levelIn(r.fields, levelCount)) return r;
    std::fprintf(stderr,
                 "floatpark: warning: stored \"%.*s\" = \"%s\" is not an upgrade record of %d levels; using \"%.*s\"\n",
                 static_cast<int>(key.size()), key.data(), stored.c_str(), levelCount, static_cast<int>(def.size()),
                 def.data());
    r.damaged = true;
    // parseRecord() clears the vector, so nothing of the damaged record remains. If the default
    // cannot be read either, zeros stand in, which means level 0.
    if (!parseRecord(def, fieldCount, r.fields)) r.fields.assign(fieldCount, 0.0f);
    return r;
}

void StoreRecord(eng::Engine& e, RecordScope scope, std::string_view key, std::string_view record) {
    if (scope == RecordScope::Plain) {
        e.prefs().setString(key, std::string(record));
        return;
    }
    // The game manager takes level-scoped writes while there is one; otherwise they go straight
    // into the preference store.
    if (GameManager* gm = GameManager::gm) {
        gm->AddDeletableString(key, record);
        return;
    }
    e.prefs().setString(key, std::string(record));
}

std::string JoinRecord(std::initializer_list<int> fields) {
    std::string out;
    for (int f : fields) {
        // No separator before the first field: {2, 24, 2} gives "2_24_2".
        if (!out.empty()) out += '_';
        out += std::to_string(f);
    }
    return out;
}

std::string RecordNumber(float value) {
    // 3.00001 lies within 0.0001 of 3 and is written as "3", while 17.5 keeps its fraction.
    const float whole = std::round(value);
    // Whole numbers as integers only while they fit one: a stored field can be any finite float.
    if (std::fabs(value - whole) < 1e-4f && std::fabs(whole) < 1e15f) return std::to_string(static_cast<long long>(whole));
    char buf[eng::kShortestTextMax];
    return std::string(buf, eng::writeShortest(buf, value));
}

}  // namespace fp
