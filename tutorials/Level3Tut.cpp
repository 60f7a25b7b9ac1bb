/*
 * Drives the third level as a step machine: start() resumes the saved step and sets the zones for
 * it, and update() runs one case per frame until its finish test calls go(). Up to the second pump
 * the zones are hidden and opened one at a time; after that they are opened together and the
 * worker hires follow. The running step and the saved one differ on purpose after DEFRING2, and
 * the closing steps go to TailStep().
 */
#include "tutorials/Level3Tut.h"

#include <cstdlib>

#include "economy/CheckBuying.h"
#include "economy/Purchase.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "customers/SlideController.h"
#include "production/Producer.h"
#include "progression/GiftManager.h"

namespace fp {

void Level3Tut::fields(eng::FieldVisitor& v) {
    commonFields(v);
    v.field("giftManager", giftManager);
    v.field("pumperBuyArea", pumperBuyArea);
    v.field("carrierBuyArea", carrierBuyArea);
}

void Level3Tut::wake() {
    if (CheckBuying* checker = CheckBuying::shared) checker->dontCheck = true;
    if (LevelUpPriceCohort()) SetLevelPrice(kCohortLevelPrice);
}

void Level3Tut::start() {
    FindParts();
    if (!giftManager) giftManager = eng::Ref<GiftManager>(world().findObjectOfType<GiftManager>(true));
    const int stored = StoredStep();
    state = static_cast<int>(ResumeStep(stored));
    if (state != stored)
        if (GameManager* gm = GameManager::gm) gm->AddDeletableInt(StepKey(), state);
    // DEFRING2 (5) and later start with the zones open; steps 0 to 4 start with them hidden, and
    // update() shows the one each step needs.
    if (state > static_cast<int>(State::BUYSECONDPUMP)) {
        OpenZones();
        ShowZone(levelBuy.get(), true);
    } else {
        HideAllZones();
        CheckerOn(false);
        ShowZone(levelBuy.get(), false);
    }
    // Strictly greater, so the park zone is still hidden at WAITPARK (10) and shows from PARK
    // (11), the same limit update() gives HoldParkZone().
    if (AmusementCohort()) ShowZone(parkBuyArea.get(), state > static_cast<int>(State::WAITPARK));
    if (step() == State::MONEY) SetMoney(0);
}

void Level3Tut::hideBuildZones() {
    ShowZone(slideBuyArea.get(), false);
    ShowZone(pumpBuyArea.get(), false);
    ShowZone(pumpBuyArea2.get(), false);
}

void Level3Tut::update() {
    CommonUpdate();
    HoldParkZone(step() == State::GARBAGE ? oldState : state, static_cast<int>(State::PARK));
    switch (step()) {
        case State::MONEY:
            if (!isMove) hideBuildZones();
            if (StartMoneyStep(kStartMoney)) go(State::SKATE);
            break;
        case State::SKATE: {
            // Owned already (a restart after DEFRING2): nothing to give.
            if (engine().prefs().getInt(keys::PlayerSkate.name, keys::PlayerSkate.def) == 1) {
                HideAllZones();
                go(State::BUYSLIDE);
                break;
            }
            if (!isMove) {
                ShowGuide(true, "You have a gift");
                MoveArrow(8);
            }
            // Outside the isMove block, so it is repeated every frame and the build zones stay
            // hidden until the gift is dealt with.
            hideBuildZones();
            GiftManager* g = giftManager.get();
            // giftDropped limits the step to one box; without it another would drop as soon as
            // spawnGift went false. The gift's kind is set before SpawnGift() is called. Nothing
            // here leaves the step: the ownership test above does so on a later update.
            if (g && !g->spawnGift && !giftDropped) {
                giftDropped = true;
                g->giftState = Gift::SKATE;
                g->SpawnGift();
            }
            break;
        }
        case State::BUYSLIDE:
            if (BuyFirstSlideStep()) go(State::BUYPUMP);
            break;
        case State::BUYPUMP:
            if (!isMove) {
                ShowZone(pumpBuyArea.get(), true);
                ShowGuide(true, "Unlock pump");
                MoveArrow(2);
            }
            if (ActiveObject(producer.get())) {
                ManagerOn(true);
                go(State::BUYSECONDPUMP);
                // Clears the first pump's zone; the next step then shows only the second one.
                HideAllZones();
            }
            break;
        case State::BUYSECONDPUMP:
            if (!isMove) {
                ShowZone(pumpBuyArea2.get(), true);
                ShowGuide(true, "Unlock second pump!");
                MoveArrow(3);
            }
            if (ActiveObject(producer2.get())) {
                go(State::DEFRING2);
                HideAllZones();
                ShowGuide(false);
            }
            break;
        case State::DEFRING2:
            if (!isMove) {
                ShowZone(levelBuy.get(), true);
                ShowGuide(true, "Go and help more customers to have fun");
                MoveArrow(9);
            }
            if (PlayerNear(9, kNearSpot)) {
                go(State::WAITSERVER, false);
                // Only the saved value becomes SKATE (1); the running state stays WAITSERVER (6).
                // The write must follow go(), which is told not to store. After a restart, 1 takes
                // the hidden-zones branch in start().
                if (GameManager* gm = GameManager::gm) gm->AddDeletableInt(StepKey(), static_cast<int>(State::SKATE));
            }
            break;
        case State::WAITSERVER:
            // No flag guards these calls, so they repeat each frame until the money reaches the
            // pumper's price or the zone turns out to be unset.
            ShowGuide(false);
            OpenZones();
            ShowZone(levelBuy.get(), true);
            if (const Purchase* z = pumperBuyArea.get(); !z || Money() >= z->price) go(State::BUYSERVER);
            break;
        case State::BUYSERVER:
            if (!isMove) {
                ShowGuide(true, "Hire worker");
                MoveArrow(4);
            }
            if (pumperHired()) go(State::WAITCARRIERSERVER);
            break;
        case State::WAITCARRIERSERVER:
            if (!isMove) {
                isMove = true;
                ShowGuide(false);
            }
            if (const Purchase* z = carrierBuyArea.get(); !z || Money() >= z->price) go(State::BUYCARRIERSERVER);
            break;
        case State::BUYCARRIERSERVER:
            if (!isMove) {
                ShowGuide(true, "Hire worker");
                MoveArrow(5);
            }
            // Any carrier in the list ends this step, whereas the pumper step asks for a saved
            // flag. With the zone set but no GameManager the step keeps waiting.
            if (GameManager* gm = GameManager::gm; !carrierBuyArea || (gm && !gm->carrierServer.empty()))
                go(AmusementCohort() ? State::WAITPARK : State::WAITFINAL);
            break;
        default:
            // Same layout as in Level2Tut, with this level's spots: park zone 10, dispenser 11,
            // ticket stand 12, level zone 6, trash 7.
            TailStep({static_cast<int>(State::WAITPARK), static_cast<int>(State::PARK),
                      static_cast<int>(State::COLLECTTICKET), static_cast<int>(State::DELIVERTICKET),
                      static_cast<int>(State::WAITFINAL), static_cast<int>(State::FINAL),
                      static_cast<int>(State::GARBAGE), 10, 11, 12, 6, 7, false, false, true});
            break;
    }
}

bool Level3Tut::pumperHired() const {
    if (!pumperBuyArea) return true;  // a level without the hire has nothing to wait for
    GameManager* gm = GameManager::gm;
    // Without a manager the flag cannot be read, so the hire counts as not done and BUYSERVER
    // waits.
    if (!gm) return false;
    return std::atoi(gm->GetDeletableString(keys::PumperisSold).c_str()) == 1;
}

Level3Tut::State Level3Tut::ResumeStep(int stored) {
    // 0 to 15 come back unchanged; -1 or 16 gives SKATE. MONEY is avoided as the fallback because
    // start() would then set the wallet to 0.
    if (stored < 0 || stored >= static_cast<int>(State::GARBAGE)) return State::SKATE;
    return static_cast<State>(stored);
}

const char* Level3Tut::StateName(State s) {
    // The order must follow State, since the number is the index: 6 gives "WAITSERVER".
    static const char* const names[] = {
        "MONEY", "SKATE", "BUYSLIDE", "BUYPUMP", "BUYSECONDPUMP", "DEFRING2", "WAITSERVER", "BUYSERVER",
        "WAITCARRIERSERVER", "BUYCARRIERSERVER", "WAITPARK", "PARK", "COLLECTTICKET", "DELIVERTICKET", "WAITFINAL",
        "FINAL", "GARBAGE",
    };
    const int i = static_cast<int>(s);
    return i >= 0 && i <= static_cast<int>(State::GARBAGE) ? names[i] : "?";
}

}  // namespace fp
