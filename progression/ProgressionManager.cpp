/*
 * Counts game events towards one current task, marks the task done at its goal and pays its reward
 * when it is claimed. Static hooks reach the manager through instance; matching events end in
 * Count, and CheckCompletion then marks the record, picks the next task and stores the counter.
 * Task state lives in two places that GiveReward updates together: the per-task records reached
 * through Records(), and the claimed id lists that IsClaimed searches. At level start both must be
 * in place before SelectMission, which reads them.
 */
#include "progression/ProgressionManager.h"

#include <cstdlib>

#include "customers/Consumer.h"
#include "customers/ConsumerManager.h"
#include "economy/ServerHireZone.h"
#include "engine/Saturating.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"
#include "frame/AutoSave.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "frame/ObjectType.h"
#include "player/PlayerManager.h"
#include "player/SkinManager.h"
#include "production/Producer.h"
#include "progression/ProgressGiftMenu.h"

namespace fp {

ProgressionManager* ProgressionManager::instance = nullptr;

namespace {
bool contains(const std::vector<int>& ids, int id) {
    for (int x : ids)
        if (x == id) return true;
    return false;
}

// The forwarders look instance up at the moment of the call and hold no pointer to a manager. A
// hook set by one level's manager therefore stays usable after that manager is destroyed, and
// serves the next one.
void forwardCustomerServed(int n) {
    if (ProgressionManager* p = ProgressionManager::instance) p->CustomerServed(n);
}
void forwardVipCustomerServed() {
    if (ProgressionManager* p = ProgressionManager::instance) p->VipCustomerServed();
}
void forwardFloatPumped(ObjectType& made) {
    if (ProgressionManager* p = ProgressionManager::instance) p->FloatPumped(made);
}
void forwardHireServer(int type) {
    if (ProgressionManager* p = ProgressionManager::instance) p->HireServer(type);
}

// passed is left out on purpose of the test: a task of an earlier level that was never done has
// not reached its goal, so ShownProgress gives 0 for it and not the full amount.
bool doneOrClaimed(ProgressItemState s) {
    return s == ProgressItemState::completed || s == ProgressItemState::claim || s == ProgressItemState::claimWithAd;
}
}  // namespace

void ProgressionManager::fields(eng::FieldVisitor& v) {
    v.field("allMissions", allMissions);
    v.field("progressGiftMenu", progressGiftMenu);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void ProgressionManager::wake() {
    instance = this;
    // The hooks forward to whichever manager is running (none: they count nothing). A hook that
    // something else has set, a test watching the events, is left to it.
    if (!Consumer::CustomerServed) Consumer::CustomerServed = &forwardCustomerServed;
    // Each hook is tested on its own, so one that is already taken does not keep the others from
    // being set. Nothing here clears them again; a later manager finds them set and leaves them.
    if (!Consumer::VipCustomerServed) Consumer::VipCustomerServed = &forwardVipCustomerServed;
    if (!Producer::FloatPumped) Producer::FloatPumped = &forwardFloatPumped;
    if (!HireServerHook::HireServer) HireServerHook::HireServer = &forwardHireServer;
}

void ProgressionManager::start() {
    // 1.
    if (!progressGiftMenu) progressGiftMenu = world().findObjectOfType<ProgressGiftMenu>(true);
    // The game manager's own spawner is preferred; the search of the world is only the fallback
    // for a scene without a game manager or with none assigned to it.
    if (GameManager* gm = GameManager::gm) consumerManager = gm->consumerManager;
    if (!consumerManager) consumerManager = world().findObjectOfType<ConsumerManager>(true);
    playerManager = world().findObjectOfType<PlayerManager>(true);
    // Must be read before the records are rebuilt and the task is chosen: StoredState compares
    // task levels with it to find passed tasks, and SelectMission takes only tasks of exactly this
    // level.
    playerLevel = engine().prefs().getInt(keys::PlayerLevel.name, keys::PlayerLevel.def);
    // 2.
    LoadClaims();
    // The records come before the choice: the choice reads them, and a first run has none yet.
    RebuildRecords();
    // 3.
    SelectMission();
    // 4.
    if (GameManager* gm = GameManager::gm)
        currentAmount = gm->GetDeletableInt(keys::CurrentAmount);
    else
        currentAmount = engine().prefs().getInt(keys::CurrentAmount.name, keys::CurrentAmount.def);
    // Comes last, when the records, the current task and its counter are all known, because the
    // rows are built from that state.
    if (ProgressGiftMenu* menu = progressGiftMenu.get()) menu->GenereateUI(allMissions);
}

void ProgressionManager::onDestroy() {
    // Cleared only by the manager it points to. If the next level's manager has already woken,
    // destroying the old one must not take the pointer from it.
    if (instance == this) instance = nullptr;
}

void ProgressionManager::LoadClaims() {
    const eng::PreferenceStore& prefs = engine().prefs();
    claimedMissionIDWithAd.clear();
    const std::string withAd =
        prefs.getString(keys::ClaimedTasksWithAd.name, std::string(keys::ClaimedTasksWithAd.def));
    claimedMissionIDWithAd = SplitIds(withAd);
    if (withAd.empty()) return;
    claimedMissionIDWithoutAd = SplitIds(
        prefs.getString(keys::ClaimedTasksWithoutAd.name, std::string(keys::ClaimedTasksWithoutAd.def)));
}

void ProgressionManager::StoreClaims() {
    eng::PreferenceStore& prefs = engine().prefs();
    prefs.setString(keys::ClaimedTasksWithAd.name, JoinIds(claimedMissionIDWithAd));
    prefs.setString(keys::ClaimedTasksWithoutAd.name, JoinIds(claimedMissionIDWithoutAd));
}

// Without an AutoSave this does nothing, and the records live only as long as this component.
void ProgressionManager::Save() {
    if (AutoSave* save = AutoSave::instance) save->SaveData();
}

// Never returns null, so callers dereference it directly. The fallback member is mutable because
// this const method hands out a pointer through which callers write.
std::vector<ProgressGiftData>* ProgressionManager::Records() const {
    if (AutoSave* save = AutoSave::instance) return &save->_progressGiftData;
    return &looseRecords_;
}

// ---- records and the choice ---------------------------------------------------------------------

ProgressItemState ProgressionManager::StoredState(std::size_t index) const {
    // Records are matched to tasks by position, not by id. The order of allMissions is therefore
    // part of the save format: a task added at the end reads as notcompleted, while one inserted
    // in the middle would take over the state of its neighbour.
    const std::vector<ProgressGiftData>& records = *Records();
    // A save written with a shorter table lacks the later tasks: they have not been done.
    ProgressItemState s = index < records.size() ? records[index].state : ProgressItemState::notcompleted;
    const bool loaded = AutoSave::instance && AutoSave::instance->_hasGameSave;
    // Only notcompleted turns into passed; completed and claimed states survive a level change.
    // With playerLevel 3, an undone task of level 2 becomes passed and one of level 3 stays open.
    // Without a loaded save nothing is marked passed.
    if (loaded && index < allMissions.size() && allMissions[index].level < playerLevel &&
        s == ProgressItemState::notcompleted)
        s = ProgressItemState::passed;
    return s;
}

int ProgressionManager::ShownProgress(std::size_t index, ProgressItemState state) const {
    if (index >= allMissions.size()) return 0;
    const ProgressMission& m = allMissions[index];
    // With a goal of 20 and a counter of 7, the current task shows 7; once completed or claimed it
    // shows 20, although the counter has by then gone back to 0 for the next task.
    if (doneOrClaimed(state)) return m.neededAmount;
    if (hasMission && currentMission.missionId == m.missionId) return currentAmount;
    return 0;
}

// StoredState still reads the old records while the new list grows, so the result is built aside
// and moved in only at the end. Since the states are written back, a task found passed is stored
// as passed from then on.
void ProgressionManager::RebuildRecords() {
    std::vector<ProgressGiftData>& records = *Records();
    std::vector<ProgressGiftData> rebuilt;
    rebuilt.reserve(allMissions.size());
    for (std::size_t i = 0; i < allMissions.size(); ++i) rebuilt.push_back({allMissions[i].missionId, StoredState(i)});
    records = std::move(rebuilt);
}

void ProgressionManager::SelectMission() {
    const std::vector<ProgressGiftData>& records = *Records();
    for (std::size_t i = 0; i < allMissions.size(); ++i) {
        const ProgressMission& m = allMissions[i];
        // The records are rebuilt to one per task before any choice.
        if (IsClaimed(m.missionId) || i >= records.size()) continue;
        // Completed tasks that still wait for their claim are skipped here by their state, so a
        // task is not counted a second time while its reward is open.
        if (records[i].state != ProgressItemState::notcompleted || m.level != playerLevel) continue;
        currentMission = m;
        hasMission = true;
        return;
    }
}

// ---- counting -----------------------------------------------------------------------------------

void ProgressionManager::CustomerServed(int /*customerAmount*/) { Count(MissionType::CUSTOMERSERVE, 1); }

void ProgressionManager::VipCustomerServed() { Count(MissionType::VIPSERVE, 1); }

void ProgressionManager::CollectedMoney(int collectedAmount) { Count(MissionType::COLLECTMONEY, collectedAmount); }

void ProgressionManager::FloatPumped(const ObjectType& pumpedObject) {
    // currentMission keeps its old values after the last task is done, so hasMission has to be
    // tested before its fields mean anything. Count then checks the task type as well, which stops
    // a float of the right kind from advancing, say, a money task.
    if (hasMission && pumpedObject.type == currentMission.floatTypeForPump) Count(MissionType::PUMPFLOAT, 1);
}

void ProgressionManager::HireServer(int type) {
    if (hasMission && type == static_cast<int>(currentMission.serverType)) Count(MissionType::HIRESERVER, 1);
}

void ProgressionManager::Count(MissionType type, int amount) {
    if (!hasMission || currentMission.missionType != type) return;
    // Credited money can be large, and a plain int sum that overflows is undefined behaviour,
    // hence the helper.
    currentAmount = eng::saturatedAdd(currentAmount, amount);
    CheckCompletion();
}

void ProgressionManager::CheckCompletion() {
    ProgressGiftMenu* menu = progressGiftMenu.get();
    // 1.
    if (currentAmount >= currentMission.neededAmount) {
        const ProgressMission done = currentMission;
        std::vector<ProgressGiftData>& records = *Records();
        for (std::size_t i = 0; i < records.size(); ++i) {
            // Records of other tasks and tasks already claimed are passed over, so a claimed state
            // is never set back to completed.
            if (records[i].progressID != done.missionId || IsClaimed(done.missionId)) continue;
            records[i].state = ProgressItemState::completed;
            if (CustomEventManager* events = CustomEventManager::SharedInstance)
                events->SendCustomEvent("Progress " + std::to_string(done.level) + " Completed", false);
            // The pop-up gets the task's place in the table counted from 1: index 0 is shown as 1.
            if (menu) menu->ShowPopUp(records[i], static_cast<int>(i) + 1);
        }
        if (menu) menu->UpdateUIData();
        // Any surplus is dropped: with a goal of 10, a counter of 8 and a credit of 5, the next
        // task starts from 0 and not from 3.
        currentAmount = 0;
        // Cleared before the choice because SelectMission changes nothing when no task qualifies.
        // Left true, the finished task would go on counting and complete again.
        hasMission = false;
        SelectMission();
        // A game killed after a completion keeps it.
        Save();
    }
    // 2.
    if (GameManager* gm = GameManager::gm)
        gm->AddDeletableInt(keys::CurrentAmount.name, currentAmount);
    else
        engine().prefs().setInt(keys::CurrentAmount.name, currentAmount);
    // This second refresh follows the choice of the next task and the reset counter, and it also
    // serves the ordinary case where the goal was not reached.
    if (menu) menu->UpdateUIData();
}

// ---- claiming -----------------------------------------------------------------------------------

Reward ProgressionManager::GiveReward(int missionId, bool isAdWatched) {
    // 1.
    const ProgressMission* m = MissionById(missionId);
    // An unknown id leaves a default Reward, MONEY with amount 0: the multiplier is written back
    // unchanged and no claim is recorded.
    Reward reward = m ? m->reward : Reward{};
    // A task is paid once, however many claim paths reach it.
    if (m && IsClaimed(missionId)) return reward;
    const int amount = isAdWatched ? reward.withAdAmount : reward.withoutAdAmount;
    eng::PreferenceStore& prefs = engine().prefs();

    switch (reward.rewardType) {
    case RewardType::MONEY: {  // 2.
        ConsumerManager* cm = consumerManager.get();
        // The live multiplier wins over the stored one; the preference is the starting value only
        // when the scene has no customer manager.
        int mult = cm ? cm->moneyMultiplier
                      : prefs.getInt(keys::MoneyMultiplierFromTask.name, keys::MoneyMultiplierFromTask.def);
        // Integer arithmetic rounds the raise down: 121 with an amount of 10 gains 12 and becomes
        // 133. Below 100, small raises can vanish altogether.
        mult += mult * amount / 100;
        if (cm) cm->moneyMultiplier = mult;
        prefs.setInt(keys::MoneyMultiplierFromTask.name, mult);
        break;
    }
    case RewardType::SKIN:  // 3.
        if (SkinManager* skins = SkinManager::instance) skins->UpdateSkins(static_cast<int>(reward.skinType), reward.skinInfo);
        break;
    case RewardType::CAPACITY: {  // 4.
        // The sum from the preference is used only without a player. Otherwise the player's own
        // count is raised and stored, and the carry limit is worked out again after the raise.
        int bonus = prefs.getInt(keys::CarryBonusFromTask.name, keys::CarryBonusFromTask.def) + amount;
        if (PlayerManager* pm = playerManager.get()) {
            pm->bonusItemCountFromTasks += amount;
            bonus = pm->bonusItemCountFromTasks;
            pm->UpdateMaxItemAmount();
        }
        prefs.setInt(keys::CarryBonusFromTask.name, bonus);
        break;
    }
    }

    // 5.
    if (m) {
        (isAdWatched ? claimedMissionIDWithAd : claimedMissionIDWithoutAd).push_back(missionId);
        const ProgressItemState claimed = isAdWatched ? ProgressItemState::claimWithAd : ProgressItemState::claim;
        // The record has to follow the id list: IsClaimed reads the ids, while the rows and the
        // next rebuild read the record.
        for (ProgressGiftData& r : *Records())
            if (r.progressID == missionId) r.state = claimed;
    }
    // 6.
    if (ProgressGiftMenu* menu = progressGiftMenu.get()) menu->UpdateUIData();
    StoreClaims();
    // A game killed after a claim keeps it (and the skin it gave).
    Save();
    return reward;
}

// ---- queries ------------------------------------------------------------------------------------

const ProgressMission* ProgressionManager::MissionById(int missionId) const {
    // The result points into allMissions and is valid only while that table is unchanged. With
    // duplicate ids the first entry wins.
    for (const ProgressMission& m : allMissions)
        if (m.missionId == missionId) return &m;
    return nullptr;
}

bool ProgressionManager::IsClaimed(int missionId) const {
    return contains(claimedMissionIDWithAd, missionId) || contains(claimedMissionIDWithoutAd, missionId);
}

std::string ProgressionManager::JoinIds(const std::vector<int>& ids) {
    std::string out;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // The separator goes before every id but the first, so 3, 7 and 12 give "3-7-12". It is
        // also the minus sign, so ids must not be negative to survive the round trip.
        if (i) out += '-';
        out += std::to_string(ids[i]);
    }
    return out;
}

std::vector<int> ProgressionManager::SplitIds(std::string_view text) {
    std::vector<int> out;
    std::size_t from = 0;
    while (from <= text.size() && !text.empty()) {
        std::size_t cut = text.find('-', from);
        if (cut == std::string_view::npos) cut = text.size();
        // strtol needs a terminating zero, which a string_view does not promise, so each piece is
        // copied.
        const std::string piece(text.substr(from, cut - from));
        char* end = nullptr;
        const long v = std::strtol(piece.c_str(), &end, 10);
        // A piece counts only if the number reaches its end: "3-x7--12" gives 3 and 12, with "x7"
        // and the empty piece skipped.
        if (!piece.empty() && end && *end == '\0') out.push_back(static_cast<int>(v));
        from = cut + 1;
    }
    return out;
}

}  // namespace fp
