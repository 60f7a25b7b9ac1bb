#pragma once
// Level5Tut: the guide of every level from the fifth on: the start money, the first slide and pump;
// in the AmusementPark cohorts then the park zone, the ticket dispenser and a ticket stand; then the
// level zone. It moves no camera. Arrow, bubble, indicator and the trash detour: LevelGuide.
//
// Road: MONEY → BUYSLIDE → BUYPUMP → (AmusementPark: WAITPARK → PARK → COLLECTTICKET →
// DELIVERTICKET →) WAITFINAL → FINAL, GARBAGE a detour from any step.
//
// Arrow spots (`pos`): 0 start money, 1 first slide's zone, 2 first pump's zone, 3 level zone,
// 4 trash, 5 park zone, 6 ticket dispenser, 7 a ticket stand.
//
// Level price (set at wake-up, before the zone takes off what was paid): outside the AmusementPark
// cohorts, above stored level 7, stored level × 2000 − 6000 (level 8: 10000); in the LevelUpPrice
// cohorts on level 5, 4000. The VIP chance is 5 throughout.
//
// Stored (level-scoped): "Level5" the step (never GARBAGE); a value outside the road resumes at
// BUYSLIDE, which passes over what is bought.
#include <string>

#include "tutorials/LevelGuide.h"

namespace fp {

class Level5Tut : public eng::ComponentOf<Level5Tut, LevelGuide> {
public:
    enum class State : int {
        MONEY = 0, BUYSLIDE = 1, BUYPUMP = 2, WAITPARK = 3, PARK = 4, COLLECTTICKET = 5, DELIVERTICKET = 6,
        WAITFINAL = 7, FINAL = 8, GARBAGE = 9,
    };

    static constexpr int kStartMoney = 100;          // MONEY is done at this much
    static constexpr int kCohortLevelPrice = 4000;   // level 5 in the LevelUpPrice cohorts
    static constexpr int kPricedAbove = 7;           // levels above this cost level × 2000 − 6000
    static constexpr int kPricePerLevel = 2000;
    static constexpr int kPriceOffset = 6000;

    Level5Tut() { panCamera = false; }

    State step() const { return static_cast<State>(state); }

    void fields(eng::FieldVisitor& v) override;
    void wake() override;
    void start() override;
    void update() override;

    // The level price the guide sets for `level` in `cohort`, or 0 (the scene's stays).
    static int LevelPrice(int level, const std::string& cohort);
    static State ResumeStep(int stored);
    static const char* StateName(State s);
    static const char* StateName(int s) { return StateName(static_cast<State>(s)); }

protected:
    std::string_view StepKey() const override { return "Level5"; }
    int GarbageStep() const override { return static_cast<int>(State::GARBAGE); }

private:
    void go(State s, bool store = true) { SetState(static_cast<int>(s), store); }
};

}  // namespace fp
