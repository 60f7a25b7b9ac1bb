#pragma once
// Mission: the demand holder on every customer, customer group and slide: a wish list of BotTask
// entries and, on a customer, where it stands on its way from the slide to the exit.
//
// The wish list is shared by reference: a group and the slide it stands at hold the very same list
// (ShareTasks), so a float counted down by the group disappears from the slide's bubble too, and
// emptying it empties both. A customer holds a one-entry list of its own. `tasks` is never null.
//
// On a customer, CheckMission starts the float search (a timed sequence of this component): scan
// the slide's stack from the top down for a float of a wished kind that is not moving, take it
// (detached, marked moving, counted down by the group), note it in the customer's `ring` and set
// COMPLETE, then wait 0.2 s before scanning on below it. The moving mark keeps two searching
// customers from taking the same float; one search per customer at a time (`isChecking`).
#include <memory>
#include <vector>

#include "customers/BotTask.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class TextLabel;
}

namespace fp {

class Consumer;
class ObjectType;
class SlideController;

class Mission : public eng::ComponentOf<Mission> {
public:
    using TaskList = std::shared_ptr<std::vector<BotTask>>;
    using ItemList = std::vector<eng::Ref<ObjectType>>;

    // A customer's way from the slide to the exit.
    enum class State : int {
        EMPTY = 0,                  // just enabled; partners stay here until they ride
        WAIT = 1,                   // filled by the group; waiting for a float
        COMPLETE = 2,               // has taken a float; the ride starts at the next update
        LAST = 3,                   // ride sequence started (walking to the float, boarding)
        SLIDING = 4,                // riding
        WAITINGFORGROUPMEMBER = 5,  // not used
        GOINGTOREGISTER = 6,        // in the register queue
        PAYINGTOREGISTER = 7,       // not used
        FINISH = 8,                 // leaving through the exit
    };

    static constexpr float kTakeWait = 0.2f;  // seconds after taking a float before scanning on

    // ---- fields ----
    TaskList tasks = std::make_shared<std::vector<BotTask>>();  // the wish list (never null; see above)
    bool isChecking = false;                 // a float search is running
    eng::Ref<eng::TextLabel> request;        // text element; not read by the game (scene)
    float moveTime = 0.1f;                   // seconds, GameManager::objectMoveTime, taken at start
    BotTask tempTask;                        // scratch entry
    State state = State::EMPTY;
    std::vector<eng::Ref<Consumer>> partners;  // customers riding the same float; made empty
    eng::Ref<Consumer> consumer;             // the customer on the same object, taken at start

    Mission() = default;
    // A copy gets a wish list of its own with the same entries, never the template's list.
    Mission(const Mission& o);

    // "tasks", "request", "state"
    void fields(eng::FieldVisitor& v) override;
    void wake() override;   // consumer := the customer on this object (none on groups and slides)
    void start() override;  // moveTime := GameManager::objectMoveTime; consumer again
    // A search stops with its object; a pooled customer enabled again may search anew.
    void onEnable() override { isChecking = false; }

    // ---- operations ----
    // From now on this holder's wish list is `other`'s: the same list, not a copy.
    void ShareTasks(const Mission& other) { tasks = other.tasks; }
    // Sum of `total` over the wish list.
    int TotalWanted() const;
    // Called by the group's float check for every member: starts the float search on the slide's
    // stack `inputObjects` for a customer in WAIT with a non-empty wish list; nothing otherwise, or
    // while a search runs, or when the stack is empty.
    void CheckMission(ItemList& inputObjects);

private:
    eng::Routine FloatSearch();
    ItemList* searchList_ = nullptr;           // the stack the next search scans (the slide's)
    eng::Ref<SlideController> searchSlide_;    // its slide; the search stops when it is gone
};

}  // namespace fp
