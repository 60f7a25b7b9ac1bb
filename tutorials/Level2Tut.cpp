/*
 * Drives the second level as a step machine. start() turns the saved step into one that can be
 * resumed and sets zones, colliders and wallet to match it; update() then does the shared work and
 * runs one case of the switch per frame. Most cases have a setup part, guarded by isMove or
 * isCheck, and a finish test that calls go(). Early steps keep the zones hidden and open them
 * singly, later ones open them together, and the closing steps are handed to TailStep().
 */
#include "tutorials/Level2Tut.h"

#include <cstdlib>

#include "customers/CashRegister.h"
#include "customers/ConsumerManager.h"
#include "economy/PlayerUpgrade.h"
#include "economy/CheckBuying.h"
#include "economy/Purchase.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/PublishingServices.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "customers/SlideController.h"
#include "production/Producer.h"
#include "progression/StoryManager.h"

namespace fp {

void Level2Tut::fields(eng::FieldVisitor& v) {
    commonFields(v);
    v.field("playerSlideCollider", playerSlideCollider);
    v.field("playerUpgrade", playerUpgrade);
    v.field("stackHint", stackHint);
    v.field("dropSlideBuyArea", dropSlideBuyArea);
    v.field("dropSlide", dropSlide);
    v.field("serverBuyArea", serverBuyArea);
    v.field("cashRegister", cashRegister);
    v.field("storyManager", storyManager);
}

void Level2Tut::wake() {
    if (CheckBuying* checker = CheckBuying::shared) checker->dontCheck = true;
    if (LevelUpPriceCohort()) SetLevelPrice(kCohortLevelPrice);
}

void Level2Tut::start() {
    // 1. The step and the parts.
    FindParts();
    if (!cashRegister) cashRegister = eng::Ref<CashRegister>(world().findObjectOfType<CashRegister>());
    if (!storyManager) storyManager = eng::Ref<StoryManager>(world().findObjectOfType<StoryManager>(true));
    const int stored = StoredStep();
    state = static_cast<int>(ResumeStep(stored));
    // Written back only when the mapping changed something, so the saved and the running step
    // agree: a stored 10 resumes as 12, and 12 is saved.
    if (state != stored)
        if (GameManager* gm = GameManager::gm) gm->AddDeletableInt(StepKey(), state);
    // The tests below compare enum numbers, not places on the road. WAITICECREAM is 14 and so
    // counts as past BUYSERVER (13), though the road reaches it earlier. A new or renumbered step
    // has to be checked against each of them, and against values already saved.
    const int s = state;
    // 3. The player slide waits for its turn.
    if (eng::Collider* c = playerSlideCollider.get()) c->setEnabled(s <= static_cast<int>(State::DEFRING2));
    if (s > static_cast<int>(State::DEFRING2)) ShowZone(levelBuy.get(), true);
    // 4. The drop slide's zone waits for its step; the pump upgrade is back late in the level.
    if (s <= static_cast<int>(State::THIRDSLIDE)) ShowZone(dropSlideBuyArea.get(), false);
    if (s > static_cast<int>(State::BUYSERVER))
        if (eng::Object* u = prodUpgrade.get()) u->setActive(true);
    // 5. One capacity level for this level's guide.
    if (PlayerUpgrade* u = playerUpgrade.get()) {
        u->object().setActive(false);
        // The new cost table goes in before Check(), so that the check runs with it in place.
        // UPGRADEPLAYER switches the object on again when its turn comes.
        u->cost = kCapacityCost;
        u->Check();
        if (capacityLevel() > 0)
            if (eng::Object* h = stackHint.get()) h->setActive(false);
    }
    // 6. A fresh level starts with an empty wallet: the start piles are the money.
    if (s == static_cast<int>(State::MONEY)) SetMoney(0);
    // This test reaches one step lower than the one above: DEFRING2 (5) shows the level zone,
    // BUYPUMP2 (4) and anything below hides it.
    ShowZone(levelBuy.get(), s > static_cast<int>(State::BUYPUMP2));
    // 7. The park zone from the park's steps on.
    if (AmusementCohort()) ShowZone(parkBuyArea.get(), s >= static_cast<int>(State::WAITPARK));
    // 8. The zones the guide opens one at a time, or all of them.
    if (s < static_cast<int>(State::WAITPLAYERSLIDE)) {
        CheckerOn(false);
        HideAllZones();
    } else {
        OpenZones();
    }
    // 9. The park intro before the money.
    if (AmusementCohort() && s == static_cast<int>(State::MONEY)) {
        // Not stored, so the saved step is still MONEY and a restart during the intro plays it
        // again. While the state is AMUSEMENTPARK the switch in update() does nothing, which
        // leaves the guide to the routine.
        go(State::AMUSEMENTPARK, false);
        isMove = true;
        startRoutine(ParkIntro());
    }
}

eng::Routine Level2Tut::ParkIntro() {
    ShowZone(slideBuyArea.get(), false);
    ShowZone(pumpBuyArea.get(), false);
    ShowZone(pumpBuyArea2.get(), false);
    ShowGuide(false, "Amusement Park will be unlocked in this level");
    // Switched on after ShowGuide(false, ...), so the panel with the text is up whatever that call
    // did to it.
    if (eng::Object* c = canvas.get()) c->setActive(true);
    // The loop below leaves as soon as it finds no story screen, so a screen that opens a moment
    // after the level start would be missed without this wait.
    co_await eng::seconds(kIntroWait);
    for (;;) {
        // Looked up afresh each frame because the objects may change between waits. A missing
        // manager or screen ends the loop, so the intro cannot hang on it.
        const StoryManager* story = storyManager.get();
        const eng::Object* shown = story ? story->mainObject.get() : nullptr;
        if (!shown || !shown->activeInHierarchy()) break;
        co_await eng::nextFrame();
    }
    // Spot 15 needs at least 16 entries. With fewer the camera stays put, but the hold still runs
    // and MONEY follows as usual.
    if (pos.size() > 15) PanTo(pos[15], kIntroHold);
    co_await eng::seconds(kIntroHold);
    go(State::MONEY, false);
}

void Level2Tut::update() {
    CommonUpdate();
    // During the trash detour the park zone is judged by the interrupted step, since GARBAGE (22)
    // would otherwise read as past WAITPARK (16). The intro's 23 would do the same, so it is
    // passed as 0.
    const State at = step() == State::GARBAGE ? static_cast<State>(oldState) : step();
    HoldParkZone(at == State::AMUSEMENTPARK ? 0 : static_cast<int>(at), static_cast<int>(State::WAITPARK));
    switch (step()) {
        case State::AMUSEMENTPARK: break;  // the intro runs
        case State::MONEY:
            if (!isMove) {
                ShowZone(slideBuyArea.get(), false);
                ShowZone(pumpBuyArea.get(), false);
                ShowZone(pumpBuyArea2.get(), false);
            }
            if (StartMoneyStep(kStartMoney)) go(State::BUYSLIDE);
            break;
        case State::BUYSLIDE:
            if (BuyFirstSlideStep()) go(State::BUYPUMP);
            break;
        case State::BUYPUMP:
            if (!isMove) {
                ShowZone(pumpBuyArea2.get(), false);
                ShowZone(pumpBuyArea.get(), true);
                ShowGuide(true, "Unlock pump");
                MoveArrow(2);
            }
            // The finish test stands outside the setup block, so a pump that is already active
            // ends the step on its first update.
            if (ActiveObject(producer.get())) go(State::BUYPUMP2);
            break;
        case State::BUYPUMP2:
            if (!isMove) {
                ShowZone(pumpBuyArea2.get(), true);
                ShowGuide(true, "Unlock pump");
                MoveArrow(14);
            }
            if (ActiveObject(producer2.get())) {
                ManagerOn(true);
                go(State::DEFRING2);
            }
            break;
        case State::DEFRING2:
            if (!isMove) {
                ShowZone(levelBuy.get(), true);
                ShowGuide(true, "Go and help more customers to have fun");
                MoveArrow(12);
            }
            if (PlayerNear(12, kNearSpot)) {
                go(newCashierCohort() ? State::WAITUPGRADEPLAYER : State::WAITPLAYERSLIDE);
                // Set after go(), so it holds whatever SetState() does to the flag. Both possible
                // next steps guard their setup with isCheck, so neither loses it.
                isMove = true;
            }
            break;
        case State::WAITPLAYERSLIDE:
            if (!isCheck) {
                isCheck = true;
                OpenZones();
                ShowGuide(false);
            }
            if (const CashRegister* r = cashRegister.get(); r && !r->consumerList.empty()) go(State::PLAYERSLIDE);
            break;
        case State::PLAYERSLIDE:
            if (!isCheck) {
                isCheck = true;
                if (eng::Collider* c = playerSlideCollider.get()) c->setEnabled(false);
                ShowGuide(true, "It\u2019s your turn to slide!");
                MoveArrow(3);
            }
            // Disabled input is taken as the sign that the ride has begun; the slide itself is not
            // asked. Anything else that turns input off during this step ends it too.
            if (!engine().input().enabled()) {
                SendEvent("UnlockEmployeeSlide");
                go(State::WAITICECREAM);
            }
            break;
        case State::WAITICECREAM:
            if (!isCheck) {
                isCheck = true;
                ShowGuide(false);
            }
            if (Money() >= kDropSlideMoney) go(State::ICECREAM);
            break;
        case State::ICECREAM:
            if (!isMove) {
                isMove = true;
                // A zone that is already finished gets no arrow or text, and the test below then
                // ends the step in the same update.
                if (Purchase* z = dropSlideBuyArea.get(); z && !z->isFinish) {
                    ShowZone(z, true);
                    ShowGuide(true, "Wow! You can build drop slides now!");
                    MoveArrow(7);
                }
            }
            if (dropSlideBuilt()) go(State::WAITUPGRADEPLAYER);
            break;
        case State::WAITUPGRADEPLAYER:
            if (!isCheck) {
                isCheck = true;
                ShowGuide(false);
                ShowZone(levelBuy.get(), true);
            }
            // The threshold is one above the upgrade's cost of 100: at 100 the step still waits,
            // at 101 it moves on.
            if (Money() >= kUpgradeMoney) go(State::UPGRADEPLAYER);
            break;
        case State::UPGRADEPLAYER:
            if (!isMove) {
                isMove = true;
                if (capacityLevel() == 0) {
                    if (PlayerUpgrade* u = playerUpgrade.get()) u->object().setActive(true);
                    ShowGuide(true, "Upgrade your capacity");
                    MoveArrow(4);
                }
            }
            if (capacityLevel() > 0) {
                if (eng::Object* h = stackHint.get()) h->setActive(false);
                go(State::WAITSERVER);
                isMove = true;
            }
            break;
        case State::WAITSERVER:
            if (!isCheck) {
                isCheck = true;
                ShowGuide(false);
            }
            if (Money() >= kServerMoney) go(State::BUYSERVER);
            break;
        case State::BUYSERVER:
            if (!isMove) {
                isMove = true;
                if (Purchase* z = serverBuyArea.get(); z && !z->isFinish) {
                    ShowZone(z, true);
                    ShowGuide(true, "Hire a cashier");
                    MoveArrow(6);
                }
            }
            // A level without a cashier zone passes straight through.
            if (!serverBuyArea || serverBuyArea->isFinish) go(AmusementCohort() ? State::WAITPARK : State::WAITFINAL);
            break;
        case State::SKATE:
        case State::WAITTHIRDSLIDE:
        case State::THIRDSLIDE:
            go(ResumeStep(state));  // never entered by this road; a stored one was mapped at the start
            break;
        default:
            // The values are positional. After the step numbers come the arrow spots for park
            // zone, dispenser, ticket stand, level zone and trash (10, 11, 15, 8, 9), which must
            // be kept in line with `pos`.
            TailStep({static_cast<int>(State::WAITPARK), static_cast<int>(State::PARK),
                      static_cast<int>(State::COLLECTTICKET), static_cast<int>(State::DELIVERTICKET),
                      static_cast<int>(State::WAITFINAL), static_cast<int>(State::FINAL),
                      static_cast<int>(State::GARBAGE), 10, 11, 15, 8, 9, false, true, true});
            break;
    }
}

Level2Tut::State Level2Tut::ResumeStep(int stored) {
    // GARBAGE and AMUSEMENTPARK are the last two values, so one comparison rejects both; a new
    // step that may be resumed must come before them. The fallback is BUYSLIDE and not MONEY
    // because start() empties the wallet for MONEY.
    if (stored < 0 || stored >= static_cast<int>(State::GARBAGE)) return State::BUYSLIDE;
    const State s = static_cast<State>(stored);
    switch (s) {
        case State::SKATE: return State::BUYSLIDE;
        case State::WAITTHIRDSLIDE:
        case State::THIRDSLIDE: return State::WAITSERVER;
        default: return s;
    }
}

int Level2Tut::capacityLevel() const {
    const std::string rec = engine().prefs().getString(keys::Player.name, std::string(keys::Player.def));
    // atoi reads the leading number and stops at the first character that is not a digit, so the
    // capacity level has to stay first in the record.
    return std::atoi(rec.c_str());
}

// Asks the zone first, then the slide object. The last line is reached only when no slide object
// is set; there an unfinished zone keeps the step waiting.
bool Level2Tut::dropSlideBuilt() const {
    if (const Purchase* z = dropSlideBuyArea.get(); z && z->isFinish) return true;
    if (const eng::Object* d = dropSlide.get()) return d->activeInHierarchy();
    return !dropSlideBuyArea;  // a level without a drop slide has nothing to wait for
}

bool Level2Tut::newCashierCohort() const {
    const std::string& c = engine().services().cohort();
    return c == "NewCashier - Android" || c == "NewCashier - iOS";
}

const char* Level2Tut::StateName(State s) {
    // Indexed by the enum's number, so the order must match State exactly: 14 gives
    // "WAITICECREAM". The range test below keeps other numbers out of the table.
    static const char* const names[] = {
        "MONEY", "SKATE", "BUYSLIDE", "BUYPUMP", "BUYPUMP2", "DEFRING2", "WAITPLAYERSLIDE", "PLAYERSLIDE",
        "WAITUPGRADEPLAYER", "UPGRADEPLAYER", "WAITTHIRDSLIDE", "THIRDSLIDE", "WAITSERVER", "BUYSERVER",
        "WAITICECREAM", "ICECREAM", "WAITPARK", "PARK", "COLLECTTICKET", "DELIVERTICKET", "WAITFINAL", "FINAL",
        "GARBAGE", "AMUSEMENTPARK",
    };
    const int i = static_cast<int>(s);
    return i >= 0 && i <= static_cast<int>(State::AMUSEMENTPARK) ? names[i] : "?";
}

}  // namespace fp
