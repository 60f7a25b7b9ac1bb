#pragma once
// AutoSave: the live copy of the save file's lists, loaded when the scene wakes and written when
// the application goes to the background, when it quits and when a completed level wipes its
// level-scoped keys. Other components read and change the underscore fields directly; only
// SaveData() puts them on the disk. Wakes before everything else (the game manager's wake-up
// already registers level-scoped keys here).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "frame/GameSave.h"

namespace fp {

class AutoSave : public eng::ComponentOf<AutoSave> {
public:
    static AutoSave* instance;                    // the running scene's, set when it wakes
    static constexpr const char* kFileName = "test";  // in the persistent data folder
    static constexpr int kRewardedSlots = 14;     // daily-reward slots before any file is loaded

    // Owned skins of a first run (no save file): player default 0 and astronaut 9, the default
    // float 3, skates default 6 and golden 8, and the special worker skin 1 of each kind.
    static const std::vector<int> kFirstRunPlayerSkins;
    static const std::vector<int> kFirstRunFloatSkins;
    static const std::vector<int> kFirstRunSkateSkins;
    static constexpr int kFirstRunWorkerSkin = 1;

    bool _hasGameSave = false;                    // a file was loaded or written
    std::vector<RewardedData> _rewardedData = std::vector<RewardedData>(kRewardedSlots);
    std::vector<ProgressGiftData> _progressGiftData;
    std::vector<SkinData> _playerSkins;
    std::vector<SkinData> _floatSkins;
    std::vector<SkinData> _skateSkins;
    std::vector<SkinData> _pumperSkins;
    std::vector<SkinData> _carrierSkins;
    std::vector<SkinData> _cashierSkins;
    std::vector<std::string> _deletableItems;     // the level-scoped keys registered so far
    std::vector<DailyReward> _dailyRewards;
    LastRewardedDayData _lastRewardedDayData;

    int executionOrder() const override { return -200; }
    void wake() override;                         // instance = this, then LoadData()
    void onDestroy() override;
    void onApplicationPause(bool paused) override;  // going to the background writes the file
    void onApplicationQuit() override;              // so does quitting

    // Sets _hasGameSave and writes the live fields, with isGameSaved true, to the file "test".
    // A failed write is reported on standard error; the live fields stay as they are.
    void SaveData();
    // Reads "test": a file with isGameSaved true replaces the lists (the three worker-skin lists only
    // when the file has them); no file, or any other file, gives the first-run skins.
    void LoadData();
    // The record SaveData writes.
    GameSave snapshot() const;
};

}  // namespace fp
