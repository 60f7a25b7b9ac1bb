#pragma once
// Level4Tut: the fourth level's guide: the start money, the first slide and pump, then the VIP
// customer who wants a unicorn float pumped by hand; in the AmusementPark cohorts then the park
// zone, the ticket dispenser and a ticket stand. The player has skates from this level on.
// Arrow, bubble, indicator, camera pan and the trash detour: LevelGuide.
//
// Road: MONEY → BUYSLIDE → BUYPUMP → WAITVIP → VIP → PUMPUNICORN → (AmusementPark: WAITPARK → PARK
// → COLLECTTICKET → DELIVERTICKET →) WAITFINAL → FINAL, GARBAGE a detour from any step.
//
// Arrow spots (`pos`): 0 start money, 1 first slide's zone, 2 first pump's zone, 3 the VIP (moved to
// the VIP's slide's depth), 4 the VIP pump, 5 level zone, 6 trash, 7 park zone, 8 ticket dispenser,
// 9 a ticket stand.
//
// WAITVIP: while the customer manager has filled exactly kVipGroup groups its VIP chance is 100,
// else 0, until a slide's wish list holds a unicorn. VIP and PUMPUNICORN keep WAITVIP stored, so a
// restart waits for the VIP again (the group count starts again with the scene). From then on the
// VIP chance is 5.
//
// AmusementPark cohorts: the park zone stays hidden until WAITVIP (not WAITPARK): should the VIP
// never come, the park and the level zone inside it are still open to the player.
//
// Stored (level-scoped): "Level4" the step (never GARBAGE); a value outside the road resumes at
// BUYSLIDE. Global: "PlayerSkate" is stored as 1 when the scene is created. The LevelUpPrice
// cohorts' level zone costs 2500 (set at wake-up).
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "tutorials/LevelGuide.h"

namespace fp {

class ConsumerGroup;

class Level4Tut : public eng::ComponentOf<Level4Tut, LevelGuide> {
public:
    enum class State : int {
        MONEY = 0, BUYSLIDE = 1, BUYPUMP = 2, WAITVIP = 3, VIP = 4, PUMPUNICORN = 5, WAITPARK = 6, PARK = 7,
        COLLECTTICKET = 8, DELIVERTICKET = 9, WAITFINAL = 10, FINAL = 11, GARBAGE = 12,
    };

    static constexpr int kStartMoney = 100;        // MONEY is done at this much
    static constexpr int kCohortLevelPrice = 2500; // the LevelUpPrice cohorts
    static constexpr int kVipGroup = 7;            // the group count at which the VIP comes
    static constexpr float kNearVip = 7;           // world units (ground plane)

    // ---- scene parts (besides LevelGuide's) ----
    std::vector<eng::Ref<Purchase>> openPurchase;  // zones shown at the level start

    // ---- state ----
    eng::Ref<eng::Object> vip;                     // the VIP (the first child of its group)
    eng::Ref<SlideController> vipSlide;            // the slide its group stands at

    State step() const { return static_cast<State>(state); }

    void fields(eng::FieldVisitor& v) override;
    void wake() override;
    void start() override;
    void update() override;

    static State ResumeStep(int stored);
    static const char* StateName(State s);
    static const char* StateName(int s) { return StateName(static_cast<State>(s)); }

protected:
    std::string_view StepKey() const override { return "Level4"; }
    int GarbageStep() const override { return static_cast<int>(State::GARBAGE); }

private:
    void go(State s, bool store = true) { SetState(static_cast<int>(s), store); }
    void vipChance(int percent);
    bool findVip();
    bool carriesUnicorn() const;
};

}  // namespace fp
