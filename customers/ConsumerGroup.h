#pragma once
// ConsumerGroup: a party of customers that queues at a slide manager, takes a free slide, shows
// its wish list there and is recycled once every member has left through the exit. Group objects
// are never destroyed: the customer manager keeps them and sends idle ones again; the members come
// from the item pool and go back to it.
//
// Life cycle: NOTHING → (sent) MOVE → WAIT (walking) → INLINE (in the queue) → (first in the queue,
// a slide free) WAIT (walking) → READY (at the slide top, wish list shown) → (all floats taken)
// FINISH → (every member at the exit) recycled → NOTHING. A force restart goes from any state to
// MOVE.
//
// The group's update runs through the scheduler as the job "ConsumerGroup.Update" (per frame,
// budget one: groups update one at a time in rotation), registered while the component is enabled.
// The two walks test their members every frame on their own.
//
// Walks: every member is sent to one spot, and their growing stopping distances (0.75, 1.25, ...
// units) spread them around it. Members are then awaited one after another: a member counts as
// arrived within its stopping distance + 0.1 units of its destination; while it does not get
// closer than the closest distance seen in this walk, every give-up period its avoidance priority
// is lowered by a step (less important, so it stops pushing in a crowd).
//   queue walk: spot = waiting point + forward × (4b + 1), b the group's place in the queue (0 first);
//               in the "NewCashier" cohorts waiting point − right × (4b + 1) instead.
//               Give-up period 0.5 s, step 1. Then INLINE, and 0.2 s.
//   slide walk: spot = slide top − its right axis × 2; priority 10 on the way, give-up 0.25 s,
//               step 2; on arrival priority 50 + 3 × the member's index. After 0.2 s the slide
//               shares the group's wish list and shows it, and the group is READY.
//
// Wish list: the group's Mission holds it; the slide shares that very list while the group stands
// there. Each filling gives the group a fresh list, so the slide it left keeps the old, emptied one
// and never shows or takes floats for a group that is not at it. Lists come from, and go back to,
// the manager's spare wish lists: whichever of group and slide lets go of a list last returns it.
//
// Choices where the rules leave the outcome open:
//   - A filling that yields no customer (no table row even after the fallback, or demand rates that
//     add up to less than the draw) would hold a slide for ever: such a group leaves its queue and
//     stays idle (NOTHING), to be filled again when it is sent next.
//   - A force restart of a group that is in no queue recycles it to idle instead of refilling it.
//   - A VIP group is recycled once, by whichever comes first: 10 s after its VIP has left, or
//     0.5 s after the VIP reaches the exit (the served count then replaces the pending recycle).
#include <vector>

#include "customers/BotTask.h"
#include "customers/ConsumerDatabase.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "frame/Types.h"

namespace eng {
class Object;
class NavAgent;
}

namespace fp {

class Consumer;
class SlideManager;
class SlideController;
class CashRegister;
class Mission;
class ConsumerManager;
class ObjectType;

class ConsumerGroup : public eng::ComponentOf<ConsumerGroup> {
public:
    enum class State : int {
        NOTHING = 0,  // idle, free to be sent
        WAIT = 1,     // walking; a walking routine runs
        MOVE = 2,     // sent; about to walk to its queue spot
        INLINE = 3,   // standing in the queue
        READY = 4,    // at the top of a slide, its wish list shown
        FINISH = 5,   // every wish served; the slide has been released
    };

    static constexpr float kFirstStopDistance = 0.75f;  // units, the first member's; +0.5 per member
    static constexpr int kFirstPriority = 55;            // avoidance priority of the first member; +1 per member
    static constexpr float kScatterRadius = 2.0f;        // units around the group a new member walks to
    static constexpr float kArrivalSlack = 0.1f;         // units beyond the stopping distance that count as there
    static constexpr float kQueueStep = 4.0f;            // units between queued groups
    static constexpr float kQueueGiveUp = 0.5f;          // seconds; priority step 1
    static constexpr float kSlideGiveUp = 0.25f;         // seconds; priority step 2
    static constexpr float kSlideSideOffset = 2.0f;      // units left of the slide top where the group waits

    // ---- fields, in declaration order ----
    std::vector<eng::Ref<Consumer>> consumers;  // members in creation order: each wishing customer, then its partners
    State state = State::NOTHING;
    eng::Ref<SlideManager> slideManager;        // the queue it was sent to
    eng::Ref<SlideController> slide;            // the slide assigned to it (kept after recycling)
    eng::Ref<CashRegister> cashRegister;        // where its members pay
    eng::Ref<Mission> mission;                  // on the same object; its tasks are the group's wish list
    bool isChecking = false;                    // a float check over all members is running
    bool isFinish = false;                      // counted as served in this cycle
    bool spawnMoney = false;                    // cleared when filled; not read
    bool isPayingMoney = false;                 // a member has started paying; cleared when recycled
    BotTask temp;                               // scratch entry while filling and counting down
    eng::Ref<eng::Object> exitLocation;         // the object tagged "ExitLocation", found at wake-up
    int totalGoldValue = 0;                     // money of a VIP group's pile; 0 for other groups
    int id = 500;                               // the manager's consumerSpawnCount when it was filled
    float m_GiveUpTimer = 0;                    // seconds, countdown while members walk
    eng::Ref<ConsumerDatabase> consumerData;    // the tables
    eng::Ref<ConsumerManager> manager;          // ConsumerManager::shared
    int level = 1;                              // "PlayerLevel" (default 1), read at wake-up
    ReturnTask tempTask;                        // answer of the last table query
    float stopDistance = 0;                     // units, stopping distance for the next member made
    int priority = 0;                           // avoidance priority for the next member made
    bool isReady = false;                       // filled at least once; until then the update does nothing
    int endGameLevelID = 0;                     // the level the tables are asked for
    int consumerCount = 0;                      // served-customer counter at its last completion

    // "state" (the scene may place groups INLINE in a bonus level), "id"
    void fields(eng::FieldVisitor& v) override;
    // Finds "ExitLocation", the manager, the database and the Mission; reads "PlayerLevel".
    void wake() override;
    // A group placed INLINE in the scene (bonus level) joins the first slide manager's queue and
    // takes the register.
    void start() override;
    void onEnable() override;   // registers "ConsumerGroup.Update"
    void onDisable() override;  // removes it

    // ---- operations ----
    // Fills the group: a table query (with the fallbacks), the VIP roll, and one customer per wished
    // float (with its partners) from the item pool, each walking to a point 2 units around the group.
    void CreateConsumer();
    // Runs the completion check, then lets every member look for its float on `inputObjects`
    // (the slide's stack), unless a check runs or there is no wish list.
    void CheckMission(std::vector<eng::Ref<ObjectType>>& inputObjects);
    // One float of `type` was taken: one fewer wanted in every entry of that kind; the slide's
    // bubble is refreshed and the completion check runs.
    void DecreaseTask(Types::Type type);
    // When no member waits with a wish any more: the slide is released (bubble hidden, wish list
    // emptied, slide empty, no group) and the group is FINISH.
    void CheckAllTasksCompleted();
    // Called by each member at the exit: once all have left, counts the group as served
    // ("ConsumerCount") and recycles it after 0.5 s.
    void CheckRestart();
    // VIP departure: the VIP leaves the register queue, everyone walks to the exit (priority 60),
    // and the group is recycled after 10 s.
    void AllGroupMembersGoToOutside();
    // Walks to the queue spot again (the queue moved up).
    void SortConsumers();
    // Recycles at once and refills: the group walks to its queue again.
    void ForceRestart();

    // The group's per-frame routine (the scheduler calls it, one group per frame).
    void GroupUpdate();

    // The wish list, shared with the slide while the group stands at it (never null).
    std::vector<BotTask>& wishList();
    // Position in its slide manager's queue (0 first), -1 when not queued.
    int queueIndex() const;

private:
    eng::Routine GoToLine();
    eng::Routine GoToSlide();
    eng::Routine RestDelay(bool willWait, float delayTime);
    // Awaits the members one after another as the walks do (give-up period, priority step);
    // `arrivedPriorityBase` >= 0 gives each arrived member that + 3 × its index.
    eng::Routine AwaitMembers(float giveUpPeriod, int priorityStep, int arrivedPriorityBase);
    eng::Object* takeCustomer(int poolIndex);
    // tempTask := a table answer, its list given room for the longest wish list once.
    void keepAnswer(const ReturnTask& answer);
    void walkTo(Consumer& c, eng::Vec3 spot);
    eng::RoutineHandle walk_;       // the queue or slide walk
    eng::RoutineHandle restDelay_;  // the recycling; one at a time
    bool recycling_ = false;        // members are going back to the pool: no update, no walk
};

}  // namespace fp
