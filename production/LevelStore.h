#pragma once
// Level-scoped reads and writes for the production components. They go through the level's game
// manager, which registers the key so that completing the level wipes it; a scene without a
// manager (a test rig, a staged scene) still keeps the value in the plain preference store.
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/NumberText.h"
#include "engine/PreferenceStore.h"
#include "frame/GameManager.h"

namespace fp::production {

inline int readLevelInt(eng::Engine& e, std::string_view key, int def) {
    if (GameManager* gm = GameManager::gm) return gm->GetDeletableInt(key, def);
    return e.prefs().getInt(key, def);
}

inline std::string readLevelString(eng::Engine& e, std::string_view key, std::string_view def) {
    if (GameManager* gm = GameManager::gm) return gm->GetDeletableString(key, def);
    return e.prefs().getString(key, std::string(def));
}

inline void writeLevelInt(eng::Engine& e, std::string_view key, int value) {
    if (GameManager* gm = GameManager::gm) {
        gm->AddDeletableInt(key, value);
        return;
    }
    e.prefs().setInt(key, value);
}

// The level's box supply and pump factors; 1 without a manager.
inline float boxMultiple() { return GameManager::gm ? GameManager::gm->boxMultiple : 1.0f; }
inline float prodMultipleReward() { return GameManager::gm ? GameManager::gm->prodMultipleReward : 1.0f; }
inline bool isAdScene() { return GameManager::gm && GameManager::gm->isAdScene; }
inline bool isBonusLevel() { return GameManager::gm && GameManager::gm->isBonusLevel; }

// Stored records are decimal fields joined by "_" ("0_3_3_35"): the fields in order.
inline std::vector<std::string_view> recordFields(std::string_view record) {
    std::vector<std::string_view> out;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = record.find('_', from);
        out.push_back(record.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return out;
}

// A whole decimal field, or `def` when it is not one (a damaged record falls back to the default's value).
inline int recordInt(const std::vector<std::string_view>& f, std::size_t i, int def) {
    if (i >= f.size()) return def;
    int v = 0;
    auto [end, ec] = std::from_chars(f[i].data(), f[i].data() + f[i].size(), v);
    return ec == std::errc() && end == f[i].data() + f[i].size() ? v : def;
}

// A decimal number field (point as separator, whatever the machine's locale), or `def`.
inline float recordFloat(const std::vector<std::string_view>& f, std::size_t i, float def) {
    if (i >= f.size()) return def;
    float v = 0;
    return eng::readDecimal(f[i], v) ? v : def;
}

}  // namespace fp::production
