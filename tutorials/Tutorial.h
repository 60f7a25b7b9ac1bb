#pragma once
// Tutorial: the first level's guide. A bobbing arrow stands over the place to go, the title bubble
// on the HUD says what to do there, and the indicator at the player's feet points at the arrow
// while it is more than kIndicatorRange units away. Each step decides which zones, pump areas and
// customer streams exist, so the player can only do the step at hand; finished steps are reported
// as game events (willShowAd false).
//
// Sections: steps · tuning · scene parts · state · lifecycle · the arrow · the steps.
//
// Road: MONEY → BUYSLIDE → BUYPUMP → DEFRING → RING → COLLECTRING → SLIDE → WAITMONEY →
// COLLECTMONEY → DEFRING2 → WAITBIGGROUP → WAITSLIDE → SECONDSLIDE → WAITFINAL → FINAL, with GARBAGE
// (a full load of boxes while every pump is full: go to the trash) as a detour from any step.
//
// Arrow spots (`pos`, index = spot): 0 start money, 1 first slide's zone, 2 pump zone, 3 box area,
// 4 pump input, 5 pump output, 6 slide delivery, 7 register, 9 second slide's zone, 10 level zone,
// 12 trash.
//
// Stored (level-scoped): "Tutorial" the step, written at every step change except to and from
// GARBAGE; "willMoneySpawn" 1 once the start money is collected (the start piles stay away).
// Restart: a stored step in the middle of the float road (RING … COLLECTMONEY) resumes at DEFRING;
// steps this road never writes resume at the next step it does write (UNLOCKSLIDE, WAITPUMP,
// PUMPUPGRADE → WAITSLIDE; WAITBOXAREA, BOXAREAUPGRADE → WAITFINAL); a value outside the steps
// resumes at BUYSLIDE, which passes over what is already bought and never takes the wallet.
//
// Camera: once the arrow lands more than kPanRange units (ground plane) from the player, the camera
// follows the arrow at speed 2 for 1.5 s, then the player again for 1.5 s, then its follow speed
// rises from 2 to 50 over 6 s. A new arrow move first ends a running pan: speed 50 on the player.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "frame/Types.h"

namespace eng {
class UIText;
}

namespace fp {

class BoxesAreaUpgrade;
class BoxzoneManager;
class BuyLevel;
class Cam;
class CashRegister;
class Consumer;
class ConsumerGroup;
class ConsumerManager;
class PlayerInventory;
class Producer;
class ProducerUpgrade;
class Purchase;
class SlideController;
class TargetIndicator;

class Tutorial : public eng::ComponentOf<Tutorial> {
public:
    enum class State : int {
        MONEY = 0, BUYSLIDE = 1, BUYPUMP = 2, DEFRING = 3, RING = 4, COLLECTRING = 5, SLIDE = 6,
        WAITMONEY = 7, COLLECTMONEY = 8, DEFRING2 = 9, WAITBIGGROUP = 10, UNLOCKSLIDE = 11, WAITPUMP = 12,
        PUMPUPGRADE = 13, WAITSLIDE = 14, SECONDSLIDE = 15, WAITBOXAREA = 16, BOXAREAUPGRADE = 17,
        WAITFINAL = 18, FINAL = 19, GARBAGE = 20,
    };

    // ---- tuning ----
    static constexpr float kIndicatorRange = 5;   // world units (ground plane): the indicator shows beyond
    static constexpr float kPanRange = 20;        // world units (ground plane): the camera pans beyond
    static constexpr float kNearSpot = 5;         // world units: DEFRING2 is done this near spot 3
    static constexpr float kBobDrop = 1.5f;       // world units the arrow's base sinks, 1 s each way
    static constexpr float kBobLeg = 1.0f;        // seconds
    static constexpr float kPanHold = 1.5f;       // seconds on the arrow, then on the player
    static constexpr float kPanEase = 6.0f;       // seconds of the follow speed's rise
    static constexpr float kPanSpeed = 2;         // the camera's follow speed while panning
    static constexpr float kFollowSpeed = 50;     // its speed on the player outside a pan
    static constexpr float kStuckEvery = 0.2f;    // seconds between stuck tests
    static constexpr float kRushSpeed = 12;       // units/s of the first group's customers
    static constexpr float kCalmSpeed = 6;        // units/s of those customers once paid
    static constexpr int kStartMoneyAbove = 74;   // MONEY is done above this
    static constexpr int kSecondSlideAbove = 49;  // WAITSLIDE is done above this
    static constexpr int kCohortLevelPrice = 200; // level price in the Level1Price200 cohorts

    // ---- scene parts ----
    std::vector<eng::Ref<eng::Object>> pos;       // arrow spots, see above
    eng::Ref<eng::Object> arrow;                  // the arrow; its first child is the bobbing base
    eng::Ref<eng::Object> arrowBase;              // taken from the arrow at wake-up
    eng::Ref<eng::UIText> titleText;              // the title; its parent object is the bubble
    eng::Ref<eng::Object> player;                 // the player (its stack and wallet)
    eng::Ref<ConsumerManager> consumerManager;
    eng::Ref<SlideController> slide, slide2;
    eng::Ref<Purchase> slideBuyArea, slideBuyArea2, pumpBuyArea;
    eng::Ref<Producer> producer;                  // the first pump
    eng::Ref<ProducerUpgrade> prodUpgrade;        // its cost table becomes "50"
    eng::Ref<BoxesAreaUpgrade> boxUpgrade;        // its cost table becomes " 50"
    eng::Ref<BoxzoneManager> boxzoneManager;
    eng::Ref<eng::Object> slideInputArea;         // where floats are handed to the slide
    eng::Ref<eng::Object> producerInputArea;      // where boxes go onto the pump
    eng::Ref<BuyLevel> buyLevel;                  // the level-completion action
    eng::Ref<Purchase> levelBuy;                  // its pay-in zone
    Types::Type ringType = Types::SINGLERING;     // the float kind the player must pick up
    eng::Ref<TargetIndicator> indicator;          // found at wake-up when unset (inactive ones too)

    // ---- state ----
    State state = State::MONEY;
    State oldState = State::MONEY;                // the step a GARBAGE detour returns to
    bool isMove = false;                          // the current step's entry actions are done
    bool isCheck = false;                         // WAITBIGGROUP's first pass is done
    int oldMoney = 0;
    eng::Ref<ConsumerGroup> oldGroup;             // the group served in SLIDE
    int oldMissionCount = 0;                      // WAITBIGGROUP: the remaining count last shown
    bool checkItem = false;                       // a stuck test runs
    bool isConsumerSpeedUp = false;
    std::vector<eng::Ref<Consumer>> consumerList; // customers sped up in SLIDE
    eng::RoutineHandle lastRoutine;               // the last camera pan
    bool cameraMoved = false;                     // a pan was started in this level

    // Scene fields under the names above (state fields too, for the state dump).
    void fields(eng::FieldVisitor& v) override;

    // ---- lifecycle ----
    // The zone checker stops showing zones on its own; the indicator, arrow base, the upgrades' cost
    // tables (set before any zone starts, so their first price is already the guide's).
    void wake() override;
    // The level start: camera, arrow at spot 0, all zones hidden, the stored step (resume table),
    // the level zone, the zone checker, the spawn count, the money, the cohort price.
    void start() override;
    // The indicator, the stuck test, then the current step.
    void update() override;

    // ---- the arrow ----
    // Shows arrow and bubble (with `title` unless empty), places the arrow on spot `k`, restarts the
    // bob, counts the entry as done, and handles the camera (see above).
    void MoveArrow(int k, const std::string& title = {});
    void HideArrow();                             // arrow and bubble hidden

    // ---- the steps ----
    // Moves on to `next`: stored (unless GARBAGE is involved), entry actions to run.
    void SetState(State next);
    // The resume table applied to a stored value.
    static State ResumeStep(int stored);
    // Every carried item is a box and every registered pump is full on both stacks (at least one).
    bool Stuck() const;
    static const char* StateName(State s);

private:
    void step();
    void showZone(Purchase* zone, bool on);
    void sendEvent(const char* name);
    int money() const;
    float groundDistance(eng::Vec3 a, eng::Vec3 b) const;
    int requestLeft(const SlideController& s) const;
    eng::Routine CameraPan();
    eng::Routine StuckCheck();

    PlayerInventory* inventory() const;
    eng::Ref<Cam> cam_;
    eng::Ref<CashRegister> register_;
    bool bigGroupArrow_ = false;  // WAITBIGGROUP placed its arrow
};

}  // namespace fp
