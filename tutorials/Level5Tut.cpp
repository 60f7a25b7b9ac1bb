/*
 * Guides the later levels through start money, first slide and first pump, then hands over to
 * LevelGuide's TailStep(). wake() works out the level zone's price from the stored level and the
 * cohort, start() resumes the stored step, and update() polls the exit test of the current one.
 * Entry actions run while isMove is false; MoveArrow() sets it and go() clears it. Zones stay
 * closed until the pump stands, apart from the one being asked for.
 */
#include "tutorials/Level5Tut.h"

#include "customers/ConsumerManager.h"
#include "customers/SlideController.h"
#include "economy/CheckBuying.h"
#include "economy/Purchase.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/PublishingServices.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "production/Producer.h"

namespace fp {

void Level5Tut::fields(eng::FieldVisitor& v) { commonFields(v); }

// The first rule wins over the second and leaves out only the AmusementPark cohorts: level 9 costs
// 9 × 2000 − 6000 = 12000, in a LevelUpPrice cohort too. Level 7 gives 0, as does level 9 with the
// park.
int Level5Tut::LevelPrice(int level, const std::string& cohort) {
    if (level > kPricedAbove && !IsAmusementCohort(cohort)) return level * kPricePerLevel - kPriceOffset;
    if (level == 5 && IsLevelUpPriceCohort(cohort)) return kCohortLevelPrice;
    return 0;
}

void Level5Tut::wake() {
    if (CheckBuying* checker = CheckBuying::shared) checker->dontCheck = true;
    const int level = engine().prefs().getInt(keys::PlayerLevel.name, keys::PlayerLevel.def);
    // A result of 0 must not reach SetLevelPrice(), which would make the zone free.
    if (const int price = LevelPrice(level, engine().services().cohort()); price > 0) SetLevelPrice(price);
}

void Level5Tut::start() {
    FindParts();
    const int stored = StoredStep();
    state = static_cast<int>(ResumeStep(stored));
    if (state != stored)
        if (GameManager* gm = GameManager::gm) gm->AddDeletableInt(StepKey(), state);
    // A guide resumed before WAITPARK starts with the zones hidden, and the entry of its step
    // shows the one it needs.
    if (state < static_cast<int>(State::WAITPARK)) {
        HideAllZones();
    } else {
        OpenZones();
    }
    if (step() == State::MONEY) SetMoney(0);
    if (ConsumerManager* m = consumerManager.get()) m->vipChance = kLateVipChance;
    // Settles the park zone after OpenZones() may have shown it: hidden in WAITPARK (3), shown
    // from PARK (4) on.
    if (AmusementCohort()) ShowZone(parkBuyArea.get(), state >= static_cast<int>(State::PARK));
}

void Level5Tut::update() {
    CommonUpdate();
    // Repeated each frame because the zone checker can show the park again. In a detour the
    // interrupted step counts: GARBAGE (9) would pass for a step after PARK (4).
    HoldParkZone(step() == State::GARBAGE ? oldState : state, static_cast<int>(State::PARK));
    switch (step()) {
        case State::MONEY:
            // Has to run before StartMoneyStep(), whose MoveArrow(0) marks the entry as done.
            if (!isMove) {
                CheckerOn(false);
                HideAllZones();
                ShowZone(slideBuyArea.get(), false);
                ShowZone(pumpBuyArea.get(), false);
            }
            if (StartMoneyStep(kStartMoney)) go(State::BUYSLIDE);
            break;
        case State::BUYSLIDE:
            if (!isMove) {
                CheckerOn(false);
                HideAllZones();
                ShowZone(pumpBuyArea.get(), false);
                // The zone is offered only if it is hidden and the slide isn't standing yet; a
                // resumed guide thus passes over a slide already bought.
                if (Purchase* z = slideBuyArea.get(); z && !z->object().activeSelf() && !ActiveObject(slide.get()))
                    ShowZone(z, true);
                ShowGuide(true, "Unlock slide");
                MoveArrow(1);
            }
            if (ActiveObject(slide.get())) go(State::BUYPUMP);
            break;
        case State::BUYPUMP:
            if (!isMove) {
                CheckerOn(false);
                HideAllZones();
                if (Purchase* z = pumpBuyArea.get(); z && !z->object().activeSelf() && !ActiveObject(producer.get()))
                    ShowZone(z, true);
                ShowGuide(true, "Unlock pump");
                MoveArrow(2);
            }
            if (ActiveObject(producer.get())) {
                ManagerOn(true);
                // Without the park the four park and ticket steps are skipped, from 2 straight to
                // 7.
                go(AmusementCohort() ? State::WAITPARK : State::WAITFINAL);
            }
            break;
        default:
            // Matched by position with TailSteps: after the step numbers come the spots for park
            // (5), dispenser (6), ticket stand (7), level zone (3) and trash (4).
            TailStep({static_cast<int>(State::WAITPARK), static_cast<int>(State::PARK),
                      static_cast<int>(State::COLLECTTICKET), static_cast<int>(State::DELIVERTICKET),
                      static_cast<int>(State::WAITFINAL), static_cast<int>(State::FINAL),
                      static_cast<int>(State::GARBAGE), 5, 6, 7, 3, 4, true, true, true});
            break;
    }
}

// GARBAGE counts as outside the road: 9 or -1 gives BUYSLIDE, 8 stays FINAL.
Level5Tut::State Level5Tut::ResumeStep(int stored) {
    if (stored < 0 || stored >= static_cast<int>(State::GARBAGE)) return State::BUYSLIDE;
    return static_cast<State>(stored);
}

// Indexed by the enum value, so names and State must keep the same order; other numbers give "?".
const char* Level5Tut::StateName(State s) {
    static const char* const names[] = {
        "MONEY", "BUYSLIDE", "BUYPUMP", "WAITPARK", "PARK", "COLLECTTICKET", "DELIVERTICKET", "WAITFINAL", "FINAL",
        "GARBAGE",
    };
    const int i = static_cast<int>(s);
    return i >= 0 && i <= static_cast<int>(State::GARBAGE) ? names[i] : "?";
}

}  // namespace fp
