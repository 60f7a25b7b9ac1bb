#pragma once
// LevelGuide: what the guides of levels 2 to 5 and of the bonus levels share with each other (and,
// in spirit, with the first level's Tutorial): the bobbing arrow over a spot, the title bubble
// (`canvas`), the indicator at the player's feet, the camera pan toward a far arrow, the stuck test
// that detours to the trash, the stored step and the zones it opens or hides. Each guide derives
// from it and runs its own steps in update(); the steps themselves are in the derived classes.
//
// Unlike the first level's guide, moving the arrow neither shows the arrow nor the bubble: each step
// shows and hides them itself (ShowGuide).
//
// Sections: tuning · scene parts · state · the arrow · zones and money · the amusement park's steps.
//
// Camera (when panCamera): a new arrow move ends a running pan (tweens on the guide cancelled, the
// camera on the player at follow speed 50); an arrow that lands more than kPanRange units (ground
// plane) from the player makes the camera follow it at speed 2 for 1.5 s, then the player again for
// 1.5 s, then the follow speed rises from 2 to 50 over 6 s.
//
// Stuck test (when the guide has a GARBAGE step): with a full load (as many items as the limit) a
// check runs every 0.2 s while the load stays full; once every carried item is a box and every pump
// registered with the game manager is full on both stacks (at least one pump), the current step is
// kept in `oldState` and the guide goes to GARBAGE. GARBAGE is never stored.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class UIText;
}

namespace fp {

class BuyLevel;
class Cam;
class CashRegister;
class CheckBuying;
class ConsumerManager;
class PlayerInventory;
class Producer;
class Purchase;
class SlideController;
class TargetIndicator;

class LevelGuide : public eng::Component {
public:
    // ---- tuning ----
    static constexpr float kIndicatorRange = 5;   // world units (ground plane): the indicator shows beyond
    static constexpr float kPanRange = 20;        // world units (ground plane): the camera pans beyond
    static constexpr float kNearSpot = 5;         // world units: "the player is at the spot"
    static constexpr float kBobDrop = 1.5f;       // world units the arrow's base sinks, 1 s each way
    static constexpr float kBobLeg = 1.0f;        // seconds
    static constexpr float kPanHold = 1.5f;       // seconds on the arrow, then on the player
    static constexpr float kPanEase = 6.0f;       // seconds of the follow speed's rise
    static constexpr float kPanSpeed = 2;         // the camera's follow speed while panning
    static constexpr float kFollowSpeed = 50;     // its speed on the player outside a pan
    static constexpr float kStuckEvery = 0.2f;    // seconds between stuck tests
    static constexpr int kTicketsToDeliver = 4;   // COLLECTTICKET is done above this many carried tickets
    static constexpr int kLateVipChance = 5;      // percent, once the guide has done with the VIP

    // ---- scene parts (shared) ----
    std::vector<eng::Ref<eng::Object>> pos;       // arrow spots (index = spot number of the guide)
    eng::Ref<eng::Object> arrow;                  // the arrow; its first child bobs
    eng::Ref<eng::Object> arrowBase;              // the arrow's first child when unset
    eng::Ref<eng::UIText> titleText;
    eng::Ref<eng::Object> canvas;                 // the bubble (the title's parent when unset)
    eng::Ref<eng::Object> player;                 // the object tagged "Player" when unset
    eng::Ref<TargetIndicator> indicator;          // found when unset (inactive ones too)
    eng::Ref<CheckBuying> checkBuy;               // the level's zone checker when unset
    eng::Ref<ConsumerManager> consumerManager;    // the level's customer manager when unset
    eng::Ref<Purchase> slideBuyArea;              // the first slide's zone
    eng::Ref<Purchase> pumpBuyArea;               // the first pump's zone
    eng::Ref<Purchase> pumpBuyArea2;              // the second pump's zone
    eng::Ref<SlideController> slide;              // the first slide
    eng::Ref<Producer> producer, producer2;       // the first and second pumps
    eng::Ref<eng::Object> prodUpgrade;            // the first pump's upgrade zone
    eng::Ref<Purchase> levelBuy;                  // the level-completion zone (its BuyLevel beside it)
    eng::Ref<Purchase> parkBuyArea;               // the amusement-park zone, where the level has one

    // ---- state ----
    int state = 0;                                // the step (each guide's State)
    int oldState = 0;                             // the step a GARBAGE detour returns to
    bool isMove = false;                          // the current step's entry actions are done
    bool isCheck = false;                         // the current step's one-time action is done
    bool checkItem = false;                       // a stuck test runs
    eng::RoutineHandle lastRoutine;               // the last camera pan
    bool cameraMoved = false;                     // a pan was started in this level

    // ---- the arrow ----
    // Places the arrow on spot `k` (a spot out of range leaves it where it is), restarts the bob,
    // counts the entry as done and handles the camera (when panCamera). Shows nothing.
    void MoveArrow(int k);
    // Arrow and bubble shown or hidden; the title set unless `title` is empty.
    void ShowGuide(bool on, std::string_view title = {});
    std::string Title() const;
    // A camera move to `target` (any running one stopped): `hold` s on it, `hold` s on the player,
    // then the follow speed's rise.
    void PanTo(eng::Ref<eng::Object> target, float hold);

    // ---- zones and money ----
    // Shows (unless finished) or hides a zone; none is skipped.
    static void ShowZone(Purchase* zone, bool on);
    void HideAllZones();                          // every zone of the open-zone list hidden
    void OpenZones();                             // the checker on, every unfinished zone shown
    void CheckerOn(bool on);
    void ManagerOn(bool on);                      // the customer manager
    int Money() const;
    void SetMoney(int amount);
    int Tickets() const;                          // tickets the player carries
    PlayerInventory* Inventory() const;
    // Every carried item is a box, every registered pump full on both stacks (at least one pump).
    bool Stuck() const;
    // The same for any bearer's load: a full load of boxes with nowhere to put them.
    static bool FullOfBoxesWithEveryPumpFull(const PlayerInventory* inv);
    float GroundDistance(eng::Vec3 a, eng::Vec3 b) const;
    bool PlayerNear(int spot, float range) const;  // the player within `range` of spot `spot`
    static bool ActiveObject(const eng::Component* c);  // it exists and its object is active in the scene
    static bool IsAmusementCohort(const std::string& cohort);
    static bool IsLevelUpPriceCohort(const std::string& cohort);
    bool AmusementCohort() const;
    bool LevelUpPriceCohort() const;
    void SetLevelPrice(int price);                // the level zone's price, shown on its label
    // In the AmusementPark cohorts, while `step` is before `from`, the park zone stays hidden: the
    // zone checker shows every open zone on each change of the money, and a park opened before the
    // guide's water-park steps are done would close the zones those steps wait for.
    void HoldParkZone(int step, int from);
    void SendEvent(const char* name);             // willShowAd false
    // The end of a MONEY step: "CollectedStartMoney" is sent and the start notes are not laid again.
    void StartMoneyCollected();
    // The MONEY step every later guide opens with (the guide hides its own zones first): no
    // customers, "Your money is waiting for you" over spot 0. True, once, when the wallet holds
    // `startMoney` and the start money counts as collected.
    bool StartMoneyStep(int startMoney);
    // The first slide's step of levels 2 and 3: no customers, the pump zones hidden, the slide's
    // zone shown, "Unlock slide" over spot 1. True once the slide stands.
    bool BuyFirstSlideStep();

protected:
    // ---- for the derived guides ----
    void commonFields(eng::FieldVisitor& v);
    // The parts left unset found: arrow base, bubble, player, indicator, checker, customer manager,
    // the camera.
    void FindParts();
    // The indicator rule; then the stuck test when the guide has a GARBAGE step.
    void CommonUpdate();
    // Moves on to `next`: stored under the guide's key unless `store` is false or GARBAGE is
    // involved; the entry to run.
    void SetState(int next, bool store = true);
    int StoredStep();

    virtual std::string_view StepKey() const { return {}; }  // "" stores nothing
    virtual int GarbageStep() const { return -1; }            // -1: no stuck test
    bool panCamera = true;                        // the arrow moves the camera

    // The park and ticket steps every later-level guide ends with, and the final ones, by the
    // guide's own step numbers and spots. Returns false when `state` is none of them.
    struct TailSteps {
        int waitPark, park, collectTicket, deliverTicket, waitFinal, final, garbage;
        int parkSpot, collectSpot, deliverSpot, finalSpot, garbageSpot;
        bool lateVip;          // the VIP chance becomes kLateVipChance on entering these steps
        bool openAtFinal;      // FINAL and WAITFINAL show every unfinished zone
        bool finalShowsLevel;  // FINAL shows the level zone
    };
    bool TailStep(const TailSteps& t);
    int FinalPrice() const;
    int ParkPrice() const;

private:
    eng::Routine CameraPan(eng::Ref<eng::Object> target, float hold);
    eng::Routine StuckCheck();
    eng::Ref<Cam> cam_;
};

}  // namespace fp
