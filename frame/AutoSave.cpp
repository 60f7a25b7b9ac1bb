/*
 * Carries owned skins, rewards and level-scoped keys between memory and the save file. Waking
 * publishes the component, then loads; pausing, quitting or a direct SaveData call copies the live
 * lists into one record and writes it whole. Loading moves a record back into those lists, or
 * fills in first-run skins when there is no usable one.
 */
#include "frame/AutoSave.h"

#include <cstdio>

#include "engine/Engine.h"
#include "frame/SaveManager.h"

namespace fp {

AutoSave* AutoSave::instance = nullptr;
const std::vector<int> AutoSave::kFirstRunPlayerSkins = {0, 9};
const std::vector<int> AutoSave::kFirstRunFloatSkins = {3};
const std::vector<int> AutoSave::kFirstRunSkateSkins = {6, 8};

namespace {
std::vector<SkinData> skins(const std::vector<int>& kinds) {
    std::vector<SkinData> out;
    for (int k : kinds) out.push_back(SkinData{k});
    return out;
}
}  // namespace

void AutoSave::wake() {
    instance = this;
    // Has to come before LoadData, which hands SaveManager a file name but no folder.
    SaveManager::dataPath = engine().config().dataDir;
    LoadData();
}

void AutoSave::onDestroy() {
    // If another AutoSave has woken since, the pointer is already its own and must survive this
    // one's end.
    if (instance == this) instance = nullptr;
}

void AutoSave::onApplicationPause(bool paused) {
    if (paused) SaveData();
}

void AutoSave::onApplicationQuit() { SaveData(); }

GameSave AutoSave::snapshot() const {
    GameSave s;
    s.isGameSaved = true;
    s.rewardedData = _rewardedData;
    s.progressGiftData = _progressGiftData;
    s.playerSkins = _playerSkins;
    s.floatSkins = _floatSkins;
    s.skateSkins = _skateSkins;
    s.pumperSkins = _pumperSkins;
    s.carrierSkins = _carrierSkins;
    s.cashierSkins = _cashierSkins;
    s.deletableItems = _deletableItems;
    s.dailyRewards = _dailyRewards;
    s.lastRewardedDayData = _lastRewardedDayData;
    return s;
}

void AutoSave::SaveData() {
    // Set before the write, so it stays true even when the write fails.
    _hasGameSave = true;
    std::string error;
    if (!SaveManager::SaveToFileInPersistentDataPath(snapshot(), kFileName, &error))
        std::fprintf(stderr, "floatpark: warning: the save file was not written: %s\n", error.c_str());
}

void AutoSave::LoadData() {
    std::optional<LoadedSave> loaded = SaveManager::LoadSaveFromFileInPersistentDataPath(kFileName);
    // A file not marked saved says nothing about what is owned: it counts as no file, so the
    // player starts with the first-run skins instead of none (and never saves "none" back).
    if (!loaded || !loaded->save.isGameSaved) {
        // Only the six skin lists are filled; the reward lists and _hasGameSave keep what they
        // held, so a fresh component still has its kRewardedSlots default entries.
        _playerSkins = skins(kFirstRunPlayerSkins);
        _floatSkins = skins(kFirstRunFloatSkins);
        _skateSkins = skins(kFirstRunSkateSkins);
        _carrierSkins = skins({kFirstRunWorkerSkin});
        _pumperSkins = skins({kFirstRunWorkerSkin});
        _cashierSkins = skins({kFirstRunWorkerSkin});
        return;
    }
    GameSave& s = loaded->save;
    _hasGameSave = true;
    // Replaces the default slots whole, so the length becomes whatever the record held.
    _rewardedData = std::move(s.rewardedData);
    _progressGiftData = std::move(s.progressGiftData);
    _playerSkins = std::move(s.playerSkins);
    _floatSkins = std::move(s.floatSkins);
    _skateSkins = std::move(s.skateSkins);
    // When a flag is false, that worker list is left as it was before the load, not emptied.
    if (loaded->hasPumperSkins) _pumperSkins = std::move(s.pumperSkins);
    if (loaded->hasCarrierSkins) _carrierSkins = std::move(s.carrierSkins);
    if (loaded->hasCashierSkins) _cashierSkins = std::move(s.cashierSkins);
    _deletableItems = std::move(s.deletableItems);
    _dailyRewards = std::move(s.dailyRewards);
    _lastRewardedDayData = std::move(s.lastRewardedDayData);
}

}  // namespace fp
