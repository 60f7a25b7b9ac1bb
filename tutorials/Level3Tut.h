#pragma once
// Level3Tut: the third level's guide: the start money, the skate gift, the first slide, both pumps,
// then the workers (a pumper, a carrier); in the AmusementPark cohorts then the park zone, the
// ticket dispenser and a ticket stand. Arrow, bubble, indicator, camera pan and the trash detour:
// LevelGuide.
//
// Road: MONEY → SKATE → BUYSLIDE → BUYPUMP → BUYSECONDPUMP → DEFRING2 → WAITSERVER → BUYSERVER →
// WAITCARRIERSERVER → BUYCARRIERSERVER → (AmusementPark: WAITPARK → PARK → COLLECTTICKET →
// DELIVERTICKET →) WAITFINAL → FINAL, GARBAGE a detour from any step.
//
// Arrow spots (`pos`): 0 start money, 1 first slide's zone, 2 first pump's zone, 3 second pump's
// zone, 4 pumper hire, 5 carrier hire, 6 level zone, 7 trash, 8 the gift, 9 where the player goes
// to help more customers, 10 park zone, 11 ticket dispenser, 12 a ticket stand.
//
// SKATE: the skate already owned ("PlayerSkate" 1) ends the step at once, with no gift; otherwise
// the skate gift drops once (when no gift is in play) and the step ends when it is worn. So a
// restart that resumes here (below) passes through without an extra box, which the gift manager
// would count as taken and so lose the level's next real gift.
// DEFRING2 ends in WAITSERVER but stores SKATE: a restart runs through the purchase steps again,
// each passing over what is bought.
// BUYSERVER ends once a pumper is hired ("PumperisSold" flag 1), not merely when a pumper works:
// a daily reward's pumper must not pass over the hire.
//
// Stored (level-scoped): "Level3" the step (never GARBAGE). A value outside the road resumes at
// SKATE. Level start: the LevelUpPrice cohorts' level zone costs 1500 (set at wake-up).
#include <string>

#include "engine/Ref.h"
#include "tutorials/LevelGuide.h"

namespace fp {

class GiftManager;

class Level3Tut : public eng::ComponentOf<Level3Tut, LevelGuide> {
public:
    enum class State : int {
        MONEY = 0, SKATE = 1, BUYSLIDE = 2, BUYPUMP = 3, BUYSECONDPUMP = 4, DEFRING2 = 5, WAITSERVER = 6,
        BUYSERVER = 7, WAITCARRIERSERVER = 8, BUYCARRIERSERVER = 9, WAITPARK = 10, PARK = 11,
        COLLECTTICKET = 12, DELIVERTICKET = 13, WAITFINAL = 14, FINAL = 15, GARBAGE = 16,
    };

    static constexpr int kStartMoney = 190;        // MONEY is done at this much
    static constexpr int kCohortLevelPrice = 1500; // the LevelUpPrice cohorts

    // ---- scene parts (besides LevelGuide's) ----
    eng::Ref<GiftManager> giftManager;            // found when unset
    eng::Ref<Purchase> pumperBuyArea;             // the pumper hire zone
    eng::Ref<Purchase> carrierBuyArea;            // the carrier hire zone

    bool giftDropped = false;                     // SKATE dropped its gift

    State step() const { return static_cast<State>(state); }

    void fields(eng::FieldVisitor& v) override;
    void wake() override;
    void start() override;
    void update() override;

    static State ResumeStep(int stored);
    static const char* StateName(State s);
    static const char* StateName(int s) { return StateName(static_cast<State>(s)); }

protected:
    std::string_view StepKey() const override { return "Level3"; }
    int GarbageStep() const override { return static_cast<int>(State::GARBAGE); }

private:
    void go(State s, bool store = true) { SetState(static_cast<int>(s), store); }
    void hideBuildZones();
    bool pumperHired() const;
};

}  // namespace fp
