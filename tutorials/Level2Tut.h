#pragma once
// Level2Tut: the second level's guide. It opens the level one piece at a time: the start money,
// the first slide, both pumps, then the player's own ride down the player slide, the drop slide,
// the capacity upgrade and the cashier; in the AmusementPark cohorts it then points at the park
// zone, the ticket dispenser and a ticket stand. Arrow, bubble, indicator, camera pan and the
// trash detour: LevelGuide.
//
// Road: MONEY → BUYSLIDE → BUYPUMP → BUYPUMP2 → DEFRING2 → WAITPLAYERSLIDE → PLAYERSLIDE →
// WAITICECREAM → ICECREAM → WAITUPGRADEPLAYER → UPGRADEPLAYER → WAITSERVER → BUYSERVER →
// (AmusementPark: WAITPARK → PARK → COLLECTTICKET → DELIVERTICKET →) WAITFINAL → FINAL.
// The NewCashier cohorts go from DEFRING2 straight to WAITUPGRADEPLAYER (no player slide, no drop
// slide). GARBAGE is a detour from any step.
//
// Arrow spots (`pos`): 0 start money, 1 first slide's zone, 2 first pump's zone, 3 player slide,
// 4 capacity upgrade, 6 cashier zone, 7 drop slide's zone, 8 level zone, 9 trash, 10 park zone,
// 11 ticket dispenser, 12 where the player goes to help more customers, 14 second pump's zone,
// 15 a ticket stand (also where the park intro pans the camera).
//
// Stored (level-scoped): "Level2" the step (never GARBAGE nor AMUSEMENTPARK). A stored step this
// road never writes resumes at the next one it does: SKATE → BUYSLIDE, WAITTHIRDSLIDE and THIRDSLIDE
// → WAITSERVER; anything else outside the road → BUYSLIDE (which passes over what is bought and
// never takes the wallet).
//
// Level start: in the LevelUpPrice cohorts the level zone costs 800 (set at wake-up, before the
// zone takes off what was paid). The capacity upgrade's cost table becomes "100". The player-slide
// collider is on up to DEFRING2, off after. In the AmusementPark cohorts a fresh level (MONEY)
// first shows the park intro: once the story screen is closed (checked frame by frame from 0.2 s
// on) the camera goes to spot 15 for 4 s, back to the player for 4 s, and after 4 s the money step
// begins.
#include <string>

#include "engine/Ref.h"
#include "tutorials/LevelGuide.h"

namespace eng {
class Collider;
}

namespace fp {

class CashRegister;
class PlayerUpgrade;
class StoryManager;

class Level2Tut : public eng::ComponentOf<Level2Tut, LevelGuide> {
public:
    enum class State : int {
        MONEY = 0, SKATE = 1, BUYSLIDE = 2, BUYPUMP = 3, BUYPUMP2 = 4, DEFRING2 = 5, WAITPLAYERSLIDE = 6,
        PLAYERSLIDE = 7, WAITUPGRADEPLAYER = 8, UPGRADEPLAYER = 9, WAITTHIRDSLIDE = 10, THIRDSLIDE = 11,
        WAITSERVER = 12, BUYSERVER = 13, WAITICECREAM = 14, ICECREAM = 15, WAITPARK = 16, PARK = 17,
        COLLECTTICKET = 18, DELIVERTICKET = 19, WAITFINAL = 20, FINAL = 21, GARBAGE = 22, AMUSEMENTPARK = 23,
    };

    // ---- tuning ----
    static constexpr int kStartMoney = 125;       // MONEY is done at this much
    static constexpr int kDropSlideMoney = 50;    // WAITICECREAM is done at this much
    static constexpr int kUpgradeMoney = 101;     // WAITUPGRADEPLAYER
    static constexpr int kServerMoney = 100;      // WAITSERVER
    static constexpr int kCohortLevelPrice = 800; // the LevelUpPrice cohorts
    static constexpr float kIntroWait = 0.2f;     // seconds before the intro looks at the story
    static constexpr float kIntroHold = 4.0f;     // seconds the intro's camera holds each way
    static constexpr const char* kCapacityCost = "100";

    // ---- scene parts (besides LevelGuide's) ----
    eng::Ref<eng::Collider> playerSlideCollider;  // on until the player slide's turn
    eng::Ref<PlayerUpgrade> playerUpgrade;        // the capacity upgrade (its zone on the same object)
    eng::Ref<eng::Object> stackHint;              // the carried-stack hint, hidden once upgraded
    eng::Ref<Purchase> dropSlideBuyArea;          // the drop slide's zone
    eng::Ref<eng::Object> dropSlide;              // the drop slide itself (active once bought)
    eng::Ref<Purchase> serverBuyArea;             // the cashier zone
    eng::Ref<CashRegister> cashRegister;          // found when unset
    eng::Ref<StoryManager> storyManager;          // found when unset

    State step() const { return static_cast<State>(state); }

    void fields(eng::FieldVisitor& v) override;
    void wake() override;    // the zone checker held; the cohort's level price
    void start() override;   // the level start (above)
    void update() override;  // indicator, stuck test, the step

    static State ResumeStep(int stored);
    static const char* StateName(State s);
    static const char* StateName(int s) { return StateName(static_cast<State>(s)); }

protected:
    std::string_view StepKey() const override { return "Level2"; }
    int GarbageStep() const override { return static_cast<int>(State::GARBAGE); }

private:
    void go(State s, bool store = true) { SetState(static_cast<int>(s), store); }
    int capacityLevel() const;
    bool dropSlideBuilt() const;
    bool newCashierCohort() const;
    eng::Routine ParkIntro();
};

}  // namespace fp
