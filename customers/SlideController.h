#pragma once
// SlideController: a slide, where customers get their floats and ride.
//
// Sections: fields (declaration order) · lifecycle · exchanges · the bubble · layout.
//
// The player (standing in the zone tagged "InputFloatRing", a grandchild of the slide) or a
// carrier worker sets floats down on a vertical stack; the group at the slide's top takes the
// kinds it wants from it. Only wanted floats are taken from a bearer, topmost first, one every
// objectMoveTime (0.1 s); a player standing still while nothing matches sets down its top item
// that is not a box as an "extra float", one every 0.5 s, so the stack is stocked for later groups.
// Float k (bottom first) stands at ringPos1 + (0, 0.5 × k, 0) world units: the stack grows
// straight up whatever the slide's orientation.
//
// The wish list (`mission->tasks`) is the group's own list while a group stands here (shared, see
// Mission). The bubble shows one icon and count per entry; entries that reach 0 disappear.
// `isProducing` is the lock a customer holds while it carries its float up (one at a time).
//
// Stored (level-scoped): object name + "Slide" = "level_inputCapacity", default "0_55"; the slide
// upgrade writes the same record.
#include <string>
#include <vector>

#include "customers/BotTask.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class TextLabel;
}

namespace fp {

class Mission;
class ConsumerGroup;
class ObjectType;
class PlayerManager;

class SlideController : public eng::ComponentOf<SlideController> {
public:
    using ItemList = std::vector<eng::Ref<ObjectType>>;

    static constexpr float kStackStep = 0.5f;       // world units between floats of the stack
    static constexpr float kExtraDelayFactor = 5;   // delayMultiple for an extra float (0.5 s)

    // ---- fields, in declaration order ----
    eng::Ref<eng::Object> topPos;              // top of the slide: the group waits 2 units left of it (scene)
    eng::Ref<eng::Object> inputFloatRingArea;  // the delivery zone; workers walk to it (scene)
    eng::Ref<eng::Object> ringPos1;            // base of the float stack (scene)
    std::vector<eng::Ref<eng::Object>> slidePos;  // the ride's waypoints in order; 1 is what waiting customers watch (scene)
    int inputCapacity = 55;                    // stored with the level; nothing limits the stack by it
    float slideDuration = 0;                   // scene value; not read
    int level = 0;                             // slide upgrade level (stored)
    int maxLevel = 0;                          // highest upgrade level (scene)
    bool isProducing = false;                  // the lock: a customer is carrying a float up
    bool isEmpty = true;                       // no group holds the slide
    bool isFull = false;                       // the group wants no more floats (or there is none): workers skip it
    ItemList inputObjects;                     // the float stack, bottom first
    ItemList playerObjects;                    // cleared by the player's zone handling; not read
    std::vector<int> inputTypes;               // item kinds (scene); not read
    float objectMoveTime = 0.1f;               // seconds, GameManager::objectMoveTime, taken at start
    bool addingObject = false;                 // a take-in is running
    eng::Ref<Mission> mission;                 // on the same object; its tasks are the group's wish list
    eng::Ref<ConsumerGroup> group;             // the group at the slide, or none
    eng::Ref<eng::Object> singleSprite;        // bubble icons by float kind (scene)
    eng::Ref<eng::Object> multiSprite;
    eng::Ref<eng::Object> waterMelonSprite;
    eng::Ref<eng::Object> bananaSprite;
    eng::Ref<eng::Object> unicornSprite;
    std::vector<eng::Ref<eng::Object>> bubbles;       // bubble backgrounds; entry n − 1 fits n wishes (scene)
    std::vector<eng::Ref<eng::TextLabel>> tasksText;  // the count beside each wish (scene)
    std::vector<eng::Ref<eng::Object>> spritePos;     // where the icon of wish k goes (scene)
    bool isExtraPut = false;                   // extra floats may be set down; set at start
    bool isExitArea = false;                   // blocks deliveries while set; nothing sets it
    eng::Ref<ConsumerGroup> oldGroup;          // scratch; not used for decisions
    float delayMultiple = 1;                   // factor on the wait after a take-in (1, or 5 for an extra float)
    bool isFlySlide = false;                   // the slide has a flight section (scene)
    eng::Ref<eng::Object> topFlyPosition;      // scene value; not read
    eng::Ref<eng::Object> dropPosition;        // fly slide: where the rider splashes and re-aims (scene)
    eng::Ref<eng::Object> turnPosition1;       // fly slide: where the rider rolls by 180° (scene)
    eng::Ref<eng::Object> turnPosition2;
    float offSet = 0.3f;                       // world units, height step of a float's first placement

    // Every scene field above by its name.
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    void wake() override;  // the Mission on this object, so a group may share its list before start
    // Mission; objectMoveTime; the stored level and capacity (not in an ad scene); isExtraPut.
    void start() override;

    // ---- exchanges ----
    // The player's zone handling every physics step in "InputFloatRing" (with `player`), or a
    // carrier worker (player nullptr), with the bearer's carried list: takes one wanted float (or a
    // standing player's extra float) when no take-in runs, keeps isFull, and lets the group at the
    // slide look for floats on the stack.
    void AddObject(ItemList& playerItems, PlayerManager* player);
    // The player left the zone: clears isExitArea.
    void ExitArea();
    // Re-lays the stack: float k to ringPos1 + (0, 0.5 × k, 0) in objectMoveTime.
    void SortItems();

    // ---- the bubble ----
    // open: drops the entries of `tasks` whose total is below 1 (the group's own list loses them
    // too) and shows bubble n − 1 with each entry's icon and count; with no entry left, or !open,
    // hides the bubble, icons and counts and clears isFull.
    void WriteTask(std::vector<BotTask>& tasks, bool open);
    // The icon object of a float kind (nullptr for a kind without one).
    eng::Object* SpriteOf(int type) const;

    // ---- layout and keys ----
    // World position of stack slot k.
    eng::Vec3 StackSlot(int k) const;
    // The level-scoped key of the stored record: object name + "Slide".
    std::string Key() const;
    // Sum of `total` over the wish list.
    int WantedCount() const;

private:
    eng::Routine TakeIn(ItemList& playerItems, PlayerManager* player);
    void hideBubble();
    void readRecord();
};

}  // namespace fp
