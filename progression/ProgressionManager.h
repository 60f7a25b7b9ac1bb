#pragma once
// ProgressionManager: the level's tasks (progress gifts) and their counting.
//
// Sections: the table and its state · lifecycle · counting hooks · claiming · queries.
//
// The scene holds one ordered task table, allMissions, shared by every level. At most one task is
// current: the first of the stored level ("PlayerLevel"), in table order, that is neither claimed
// nor done. Game events advance its counter (a ride, a VIP's ride, money credited to the wallet, a
// float finished by a pump, a worker hired); at the goal the task is complete, the completion
// pop-up offers its reward and the next task of the level becomes current. A reward is claimed by a
// rewarded video, from the pop-up or later from the task's row in the rewards window; tasks of
// earlier levels that were never done show as passed and can still be claimed.
//
// Level start: the claimed ids are read; the progress records (one per task, in table order, in the
// save file) are rebuilt from the stored ones before the current task is chosen, so the very first
// run counts too (a record the save lacks reads as not completed); then the counter is read and the
// task list is built.
//
// Stored:
//   "ClaimedTasksWithAd"       ids claimed with a video, decimal, joined by "-" (global)
//   "ClaimedTasksWithoutAd"    the same for claims without a video (global; no button makes one)
//   "CurrentAmount"            the current task's counter (level-scoped)
//   "MoneyMultiplierFromTask"  percent on customer payments, 100 at first (global)
//   "CarryBonusFromTask"       extra carried items (global)
//   save file: progressGiftData, {progressID, state} per task; written at once after every
//   completion and every claim, so that a game killed right after one keeps it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "frame/GameSave.h"
#include "progression/ProgressMission.h"

namespace fp {

class ConsumerManager;
class ObjectType;
class PlayerManager;
class ProgressGiftMenu;

class ProgressionManager : public eng::ComponentOf<ProgressionManager> {
public:
    static ProgressionManager* instance;  // the running level's, set when it wakes

    // ---- the table and its state ----
    std::vector<ProgressMission> allMissions;   // the task table, in order (scene)
    eng::Ref<ProgressGiftMenu> progressGiftMenu;  // the task page of the rewards window (scene; else found)
    eng::Ref<ConsumerManager> consumerManager;  // the game manager's customer spawner, found at start
    eng::Ref<PlayerManager> playerManager;      // found at start
    ProgressMission currentMission;             // a copy of the current task's record
    bool hasMission = false;                    // a task is current
    int currentAmount = 0;                      // the current task's counter
    int playerLevel = 1;                        // the stored level, read at start
    std::vector<int> claimedMissionIDWithAd;
    std::vector<int> claimedMissionIDWithoutAd;

    // "allMissions", "progressGiftMenu"
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    // Sets `instance` and points the game's counting hooks (customers, pumps, hires) here.
    void wake() override;
    // The level start above.
    void start() override;
    void onDestroy() override;

    // ---- counting hooks: each counts only for a current task of its type ----
    // CUSTOMERSERVE: 1 per call, whatever `customerAmount` (a float with partners reports twice).
    void CustomerServed(int customerAmount);
    // VIPSERVE: 1.
    void VipCustomerServed();
    // COLLECTMONEY: the amount actually credited to the wallet.
    void CollectedMoney(int collectedAmount);
    // PUMPFLOAT: 1 when the float's kind is the task's floatTypeForPump.
    void FloatPumped(const ObjectType& pumpedObject);
    // HIRESERVER: 1 when the hired worker's kind (0 carrier, 1 pumper, 2 cashier) is the task's.
    void HireServer(int type);

    // ---- claiming ----
    // Applies the reward of task `missionId` (an empty MONEY reward of 0 when no task has that id),
    // records the claim (with a video: claimWithAd), refreshes the task page, stores the claimed ids
    // and writes the save file. Returns the reward applied.
    Reward GiveReward(int missionId, bool isAdWatched);

    // ---- queries ----
    // The task with that id, or nullptr.
    const ProgressMission* MissionById(int missionId) const;
    bool IsClaimed(int missionId) const;
    // The state a task's row shows, from the stored record at `index` (none: notcompleted); with a
    // loaded save, a task of an earlier level that was never done reads passed.
    ProgressItemState StoredState(std::size_t index) const;
    // What a row at `index` shows as done so far: the goal once completed or claimed, the counter
    // for the current task, else 0.
    int ShownProgress(std::size_t index, ProgressItemState state) const;
    // The ids of `ids` in order, joined by "-" ("" for none), and the reverse (pieces that are not
    // numbers are skipped).
    static std::string JoinIds(const std::vector<int>& ids);
    static std::vector<int> SplitIds(std::string_view text);

    // Rewrites the save's progress records to one per task, in table order, from StoredState().
    void RebuildRecords();
    // Makes the first qualifying task of playerLevel current; nothing changes when none qualifies.
    void SelectMission();

private:
    void Count(MissionType type, int amount);
    void CheckCompletion();
    void LoadClaims();
    void StoreClaims();
    void Save();
    std::vector<ProgressGiftData>* Records() const;

    // The records of a scene without a save component (a bare test scene): kept for the scene only.
    mutable std::vector<ProgressGiftData> looseRecords_;
};

}  // namespace fp
