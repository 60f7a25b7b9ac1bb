/*
 * Runs one level's guide as a state machine polled each frame. wake() sets the skates, the zone
 * checker and the level price, start() picks the step to resume and the zones that fit it, and
 * update() acts on the current step. A step has entry actions guarded by isMove and an exit test
 * that calls go(), which clears isMove so that the next step's entry runs. The VIP steps share vip
 * and vipSlide, which findVip() fills before the move to VIP. From the park on, LevelGuide's
 * TailStep() does the work.
 */
#include "tutorials/Level4Tut.h"

#include "customers/ConsumerGroup.h"
#include "customers/ConsumerManager.h"
#include "customers/Mission.h"
#include "customers/SlideController.h"
#include "economy/CheckBuying.h"
#include "economy/Purchase.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "frame/ObjectType.h"
#include "player/PlayerInventory.h"
#include "production/Producer.h"

namespace fp {

void Level4Tut::fields(eng::FieldVisitor& v) {
    commonFields(v);
    v.field("openPurchase", openPurchase);
}

// The checker is reached through CheckBuying::shared because checkBuy may stay unset until
// FindParts() runs in start().
void Level4Tut::wake() {
    engine().prefs().setInt(keys::PlayerSkate.name, 1);
    if (CheckBuying* checker = CheckBuying::shared) checker->dontCheck = true;
    if (LevelUpPriceCohort()) SetLevelPrice(kCohortLevelPrice);
}

// FindParts() comes first: the zone and money helpers below do nothing while the checker or the
// player is unset.
void Level4Tut::start() {
    FindParts();
    const int stored = StoredStep();
    state = static_cast<int>(ResumeStep(stored));
    if (state != stored)
        if (GameManager* gm = GameManager::gm) gm->AddDeletableInt(StepKey(), state);
    // Before WAITVIP the zones are closed and each step opens its own. From WAITVIP on OpenZones()
    // also clears the dontCheck that wake() set.
    if (state < static_cast<int>(State::WAITVIP)) {
        CheckerOn(false);
        HideAllZones();
    } else {
        OpenZones();
        ShowZone(levelBuy.get(), true);
    }
    // Comes after HideAllZones(), which could otherwise hide these zones again.
    for (const auto& z : openPurchase) ShowZone(z.get(), true);
    // The wallet is emptied so that only money picked up in this step can reach kStartMoney.
    if (step() == State::MONEY) SetMoney(0);
    if (AmusementCohort()) ShowZone(parkBuyArea.get(), state > static_cast<int>(State::PUMPUNICORN));
}

void Level4Tut::update() {
    CommonUpdate();
    // Held only through the purchases: the VIP may never stand at a slide (a VIP group can leave
    // its queue), and a park held until WAITPARK would then keep the level from ending.
    HoldParkZone(step() == State::GARBAGE ? oldState : state, static_cast<int>(State::WAITVIP));
    switch (step()) {
        case State::MONEY:
            // Must stand before StartMoneyStep(): its MoveArrow(0) sets isMove, and this block
            // would then be skipped.
            if (!isMove) {
                ShowZone(slideBuyArea.get(), false);
                ShowZone(pumpBuyArea.get(), false);
            }
            if (StartMoneyStep(kStartMoney)) go(State::BUYSLIDE);
            break;
        case State::BUYSLIDE:
            if (!isMove) {
                ShowZone(pumpBuyArea.get(), false);
                ShowZone(slideBuyArea.get(), true);
                ShowGuide(true, "Unlock slide");
                MoveArrow(1);
            }
            // Tests the slide itself, not the zone, so a guide resumed here with the slide already
            // standing moves on in its first update.
            if (ActiveObject(slide.get())) go(State::BUYPUMP);
            break;
        case State::BUYPUMP:
            if (!isMove) {
                HideAllZones();
                ShowZone(pumpBuyArea.get(), true);
                ShowGuide(true, "Unlock pump");
                MoveArrow(2);
            }
            if (ActiveObject(producer.get())) {
                // StartMoneyStep() switched the customer manager off; customers are let in again
                // only once there is a pump to serve them from.
                ManagerOn(true);
                go(State::WAITVIP);
            }
            break;
        case State::WAITVIP: {
            const ConsumerManager* m = consumerManager.get();
            // Set again each frame, since the count goes on changing: 6 groups give 0, 7 give 100,
            // 8 give 0 again.
            vipChance(m && m->consumerSpawnCount == kVipGroup ? 100 : 0);
            if (!isMove) {
                // No arrow is placed in this step, so isMove is set by hand; otherwise the zones
                // would be reopened each frame.
                isMove = true;
                ShowGuide(false);
                OpenZones();
                ShowZone(levelBuy.get(), true);
            }
            // Not stored, so WAITVIP (3) stays under the key and a restart looks for the VIP anew.
            if (findVip()) go(State::VIP, false);
            break;
        }
        case State::VIP:
            if (!isMove) {
                // Only the depth of spot 3 changes, taken from the slide's second child. It has to
                // happen before MoveArrow(3), which reads the spot's position once.
                if (pos.size() > 3 && pos[3] && vipSlide && vipSlide->object().childCount() > 1) {
                    eng::Vec3 p = pos[3]->position();
                    p.z = vipSlide->object().child(1)->position().z;
                    pos[3]->setPosition(p);
                }
                ShowGuide(true, "You have a special visitor");
                MoveArrow(3);
            }
            // A VIP that has gone, or a missing player, counts as reached, so the step can't wait
            // forever.
            if (const eng::Object* v = vip.get(); !v || !player ||
                                                 GroundDistance(v->position(), player->position()) <= kNearVip)
                go(State::PUMPUNICORN, false);
            break;
        case State::PUMPUNICORN:
            if (!isMove) {
                ShowGuide(true, "Pump unicorn for VIP");
                MoveArrow(4);
            }
            if (carriesUnicorn()) {
                SendEvent("UnicornPumpedForVip");
                // The first stored step since WAITVIP: 6 with the park, 10 without it.
                go(AmusementCohort() ? State::WAITPARK : State::WAITFINAL);
            }
            break;
        default:
            // The values are matched by position with TailSteps: seven step numbers, then the
            // spots for park (7), dispenser (8), ticket stand (9), level zone (5) and trash (6),
            // then three flags. Reordering that struct silently changes their meaning.
            TailStep({static_cast<int>(State::WAITPARK), static_cast<int>(State::PARK),
                      static_cast<int>(State::COLLECTTICKET), static_cast<int>(State::DELIVERTICKET),
                      static_cast<int>(State::WAITFINAL), static_cast<int>(State::FINAL),
                      static_cast<int>(State::GARBAGE), 7, 8, 9, 5, 6, true, true, true});
            break;
    }
}

void Level4Tut::vipChance(int percent) {
    if (ConsumerManager* m = consumerManager.get()) m->vipChance = percent;
}

// Takes the first slide whose mission has a unicorn task and remembers its customer and the slide.
// Slides without a mission or a group are skipped; a group without children stands in for the VIP
// itself.
bool Level4Tut::findVip() {
    GameManager* gm = GameManager::gm;
    if (!gm) return false;
    for (const auto& ref : gm->slideControllers) {
        SlideController* s = ref.get();
        if (!s || !s->mission || !s->group) continue;
        for (const BotTask& t : *s->mission->tasks)
            if (t.type == Types::UNICORN) {
                eng::Object& g = s->group->object();
                vip = eng::Ref<eng::Object>(g.childCount() > 0 ? g.child(0) : &g);
                vipSlide = eng::Ref<SlideController>(s);
                return true;
            }
    }
    return false;
}

bool Level4Tut::carriesUnicorn() const {
    const PlayerInventory* inv = Inventory();
    if (!inv) return false;
    for (const auto& it : inv->items)
        if (it && it->type == Types::UNICORN) return true;
    return false;
}

// Turns a stored number into a step that can be entered afresh: -1 or 12 gives BUYSLIDE, 4 and 5
// give WAITVIP, 6 stays 6. start() writes a changed result back.
Level4Tut::State Level4Tut::ResumeStep(int stored) {
    if (stored < 0 || stored >= static_cast<int>(State::GARBAGE)) return State::BUYSLIDE;
    const State s = static_cast<State>(stored);
    // The VIP is looked for again: its group is gone with the scene.
    if (s == State::VIP || s == State::PUMPUNICORN) return State::WAITVIP;
    return s;
}

// The table follows the order of State, so a new step needs its name at the same index. The range
// test matters because the int overload casts whatever number it gets.
const char* Level4Tut::StateName(State s) {
    static const char* const names[] = {
        "MONEY", "BUYSLIDE", "BUYPUMP", "WAITVIP", "VIP", "PUMPUNICORN", "WAITPARK", "PARK", "COLLECTTICKET",
        "DELIVERTICKET", "WAITFINAL", "FINAL", "GARBAGE",
    };
    const int i = static_cast<int>(s);
    return i >= 0 && i <= static_cast<int>(State::GARBAGE) ? names[i] : "?";
}

}  // namespace fp
