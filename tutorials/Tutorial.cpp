/*
 * Runs the guide as a state machine polled once per update(). start() picks the step from the
 * stored value, and step() then runs the case for `state`: entry actions while isMove is false,
 * then the exit test in the same pass. SetState() clears isMove so that the next pass runs the new
 * step's entry, and MoveArrow() sets it. Beside this, StuckCheck() is a routine that can switch
 * the machine to GARBAGE and keep the way back in oldState. Progress is read from the scene itself
 * (wallet, carried items, pump stacks, the slide's group), so a step whose goal is already met
 * passes at once.
 */
#include "tutorials/Tutorial.h"

#include <cmath>

#include "customers/CashRegister.h"
#include "customers/Consumer.h"
#include "customers/ConsumerGroup.h"
#include "customers/ConsumerManager.h"
#include "customers/Mission.h"
#include "customers/SlideController.h"
#include "economy/BoxesAreaUpgrade.h"
#include "economy/CheckBuying.h"
#include "economy/ProducerUpgrade.h"
#include "economy/Purchase.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/PublishingServices.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/UIText.h"
#include "engine/World.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "frame/ObjectType.h"
#include "player/Cam.h"
#include "player/PlayerInventory.h"
#include "player/TargetIndicator.h"
#include "production/BoxzoneManager.h"
#include "production/Producer.h"
#include "progression/BuyLevel.h"
#include "tutorials/LevelGuide.h"

namespace fp {

namespace {

// Both strings must match exactly, the platform suffix included; with another cohort the level
// zone keeps its own price.
bool isLevel1Price200(const std::string& cohort) {
    return cohort == "Level1Price200 - Android" || cohort == "Level1Price200 - iOS";
}

void setActive(const eng::Ref<eng::Object>& o, bool on) {
    if (eng::Object* x = o.get()) x->setActive(on);
}

}  // namespace

// Whatever this puts into state and isMove, start() replaces both from the stored step.
void Tutorial::fields(eng::FieldVisitor& v) {
    v.field("pos", pos);
    v.field("arrow", arrow);
    v.field("titleText", titleText);
    v.field("player", player);
    v.field("consumerManager", consumerManager);
    v.field("slide", slide);
    v.field("slide2", slide2);
    v.field("slideBuyArea", slideBuyArea);
    v.field("slideBuyArea2", slideBuyArea2);
    v.field("pumpBuyArea", pumpBuyArea);
    v.field("producer", producer);
    v.field("prodUpgrade", prodUpgrade);
    v.field("boxUpgrade", boxUpgrade);
    v.field("boxzoneManager", boxzoneManager);
    v.field("slideInputArea", slideInputArea);
    v.field("producerInputArea", producerInputArea);
    v.field("buyLevel", buyLevel);
    v.field("levelBuy", levelBuy);
    v.field("ringType", ringType);
    v.field("indicator", indicator);
    v.field("state", state);
    v.field("isMove", isMove);
}

// ---- lifecycle ------------------------------------------------------------------------------------

void Tutorial::wake() {
    // Set in wake(), ahead of start(), which hands control back to the checker only when the level
    // resumes past WAITBIGGROUP.
    if (CheckBuying* checker = world().findObjectOfType<CheckBuying>(true)) checker->dontCheck = true;
    if (!indicator) indicator = eng::Ref<TargetIndicator>(world().findObjectOfType<TargetIndicator>(true));
    // The bob moves this child, not the arrow itself, so the arrow's own position stays exactly on
    // its spot for the distance tests and the camera.
    if (eng::Object* a = arrow.get()) arrowBase = eng::Ref<eng::Object>(a->child(0));
    if (ProducerUpgrade* u = prodUpgrade.get()) u->cost = "50";
    if (BoxesAreaUpgrade* u = boxUpgrade.get()) u->cost = " 50";
}

void Tutorial::start() {
    // 1. The register, the follow camera, the money.
    register_ = eng::Ref<CashRegister>(world().findObjectOfType<CashRegister>());
    // Must be found before MoveArrow(0) below, which reads cam_ and skips the camera work when it
    // is unset.
    cam_ = eng::Ref<Cam>(world().findObjectOfType<Cam>());
    oldMoney = money();
    // 3. The arrow on the money, every zone hidden.
    MoveArrow(0);
    // MoveArrow(0) has just set isMove. Without this reset the resumed step would skip its entry
    // actions, and its zones and title would not be set up.
    isMove = false;
    if (CheckBuying* checker = CheckBuying::shared) checker->CloseAll();
    // 4. The stored step, through the resume table; a rewritten step is stored as it resumes.
    GameManager* gm = GameManager::gm;
    // Without a GameManager the value is 0, which is MONEY: the guide runs from its beginning.
    const int stored = gm ? gm->GetDeletableInt(keys::Tutorial) : 0;
    state = ResumeStep(stored);
    // Written here directly because `state` was assigned without SetState(). Example: a stored 6
    // (SLIDE) resumes as 3 (DEFRING), and 3 replaces it; a stored 3 is left alone.
    if (gm && static_cast<int>(state) != stored) gm->AddDeletableInt(keys::Tutorial.name, static_cast<int>(state));
    // 5. The level zone only once the pump is bought.
    if (levelBuy) showZone(levelBuy.get(), static_cast<int>(state) > static_cast<int>(State::BUYPUMP));
    // 6. Late in the level every unfinished zone is back.
    if (static_cast<int>(state) > static_cast<int>(State::WAITBIGGROUP)) {
        if (CheckBuying* checker = CheckBuying::shared) {
            checker->dontCheck = false;
            checker->OpenAll();
        }
    }
    // 7. The big group comes next.
    if (state == State::WAITBIGGROUP)
        if (ConsumerManager* m = consumerManager.get()) m->consumerSpawnCount = 1;
    // 8. A fresh level starts with an empty wallet: the start piles are the money.
    if (state == State::MONEY)
        if (PlayerInventory* inv = inventory()) inv->SetCoin(0);
    // 9. The cohort's level price.
    if (isLevel1Price200(engine().services().cohort()))
        if (Purchase* z = levelBuy.get()) {
            // WAITFINAL compares the wallet with this same field, so the guide's last step follows
            // the cohort price without further changes.
            z->price = kCohortLevelPrice;
            z->ShowPrice();
        }
}

void Tutorial::update() {
    // The indicator: toward the arrow while it shows and is far.
    if (TargetIndicator* ind = indicator.get()) {
        eng::Object* a = arrow.get();
        // A hidden arrow counts as not far, so HideArrow() also turns the indicator off at the
        // next update. The distance is taken from the indicator's own position, not from the
        // player object.
        const bool far = a && a->activeSelf() &&
                         groundDistance(a->position(), ind->object().position()) > kIndicatorRange;
        if (ind->object().activeSelf() != far) ind->object().setActive(far);
        if (far) ind->SetPos(a);
    }
    // The stuck test: a full load.
    if (PlayerInventory* inv = inventory())
        if (static_cast<int>(inv->items.size()) == inv->maxItem && !checkItem && state != State::GARBAGE) {
            // Set before the start: if the routine reached its end inside startRoutine(), setting
            // the flag afterwards would leave it on with nothing running to clear it.
            checkItem = true;
            startRoutine(StuckCheck());
        }
    step();
}

// ---- the arrow ------------------------------------------------------------------------------------

void Tutorial::MoveArrow(int k, const std::string& title) {
    // Calling this again for the same spot restarts the bob and may restart the pan, so steps call
    // it on entry and not in each pass.
    eng::Object* a = arrow.get();
    if (eng::UIText* t = titleText.get()) {
        if (!title.empty()) t->setText(title);
        if (eng::Object* bubble = t->object().parent()) bubble->setActive(true);
    }
    // Set before the arrow test, so that a scene without an arrow still finishes the entry instead
    // of repeating it in each update.
    isMove = true;
    if (!a) return;
    a->setActive(true);
    // With an index outside `pos` or an unset spot the arrow still shows, but stays where it was.
    if (k >= 0 && k < static_cast<int>(pos.size()) && pos[static_cast<std::size_t>(k)])
        a->setPosition(pos[static_cast<std::size_t>(k)]->position());
    if (eng::Object* base = arrowBase.get()) {
        // The old loop has to end and the base return to 0 first; otherwise two tweens would pull
        // at it, or the new one would start from a half-sunk height. The new loop goes from 0 to
        // -1.5 in 1 s and back in 1 s.
        engine().tweens().cancel(base);
        base->setLocalPosition(eng::Vec3(0));
        engine().tweens().localMoveY(eng::Ref<eng::Object>(base), -kBobDrop, kBobLeg).loops(-1, eng::LoopType::PingPong);
    }
    Cam* cam = cam_.get();
    if (!cam) return;
    // A pan can be in either of two phases: the routine waiting, or its speed tween running after
    // the routine has ended. Both are stopped, since either would later overwrite the speed or
    // target set here. cameraMoved stays true after the first pan, so later calls repeat this
    // reset even when nothing is running.
    if (cameraMoved) {
        engine().tweens().cancel(&object());
        lastRoutine.stop();
        cam->speed = kFollowSpeed;
        cam->player = player;
    }
    // Example: player at x 0, z 0 and spot at x 15, z 20 are 25 apart, above 20, so the camera
    // pans; at x 12, z 16 the distance is exactly 20 and it does not.
    if (eng::Object* p = player.get(); p && groundDistance(p->position(), a->position()) > kPanRange) {
        cameraMoved = true;
        lastRoutine = startRoutine(CameraPan());
    }
}

// Leaves isMove and the camera alone. A step that only hides the arrow must set isMove itself, as
// WAITSLIDE and WAITFINAL do.
void Tutorial::HideArrow() {
    setActive(arrow, false);
    if (eng::UIText* t = titleText.get())
        if (eng::Object* bubble = t->object().parent()) bubble->setActive(false);
}

eng::Routine Tutorial::CameraPan() {
    Cam* cam = cam_.get();
    if (!cam) co_return;
    cam->speed = kPanSpeed;
    cam->player = arrow;
    co_await eng::seconds(kPanHold);
    // Fetched anew after the wait, because the pointer taken at the top may no longer be valid 1.5
    // s later.
    if (Cam* c = cam_.get()) c->player = player;
    co_await eng::seconds(kPanHold);
    // The tween outlives this routine by 6 s, so the callback holds its own copy of the reference
    // and tests it at each call. The tween is bound to this component's object, which is how
    // MoveArrow() can cancel it.
    eng::Ref<Cam> ref = cam_;
    engine().tweens().value(eng::Ref<eng::Object>(&object()), kPanSpeed, kFollowSpeed, kPanEase, [ref](float s) {
        if (Cam* c = ref.get()) c->speed = s;
    });
}

// ---- the steps ------------------------------------------------------------------------------------

Tutorial::State Tutorial::ResumeStep(int stored) {
    // GARBAGE itself falls out here too, as the highest value: -1, 20 and 25 all give BUYSLIDE.
    if (stored < 0 || stored >= static_cast<int>(State::GARBAGE)) return State::BUYSLIDE;
    const State s = static_cast<State>(stored);
    // Each result maps to itself, so applying the table twice changes nothing; step() relies on
    // this when it sends an unused step through here. The float steps go back to DEFRING because
    // its entry closes both input areas, which RING and SLIDE then open in turn.
    switch (s) {
        case State::RING:
        case State::COLLECTRING:
        case State::SLIDE:
        case State::WAITMONEY:
        case State::COLLECTMONEY: return State::DEFRING;
        case State::UNLOCKSLIDE:
        case State::WAITPUMP:
        case State::PUMPUPGRADE: return State::WAITSLIDE;
        case State::WAITBOXAREA:
        case State::BOXAREAUPGRADE: return State::WAITFINAL;
        default: return s;
    }
}

void Tutorial::SetState(State next) {
    // Worked out before `state` changes, since leaving GARBAGE shows only in the old value.
    // Example: SLIDE, GARBAGE, SLIDE leaves the stored 6 untouched, so a restart during the detour
    // resumes as if from SLIDE.
    const bool detour = next == State::GARBAGE || state == State::GARBAGE;
    state = next;
    isMove = false;
    if (!detour)
        if (GameManager* gm = GameManager::gm) gm->AddDeletableInt(keys::Tutorial.name, static_cast<int>(next));
}

// Serves both ends of the detour: StuckCheck() enters GARBAGE when it is true, and step() leaves
// GARBAGE when it turns false.
bool Tutorial::Stuck() const { return LevelGuide::FullOfBoxesWithEveryPumpFull(inventory()); }

eng::Routine Tutorial::StuckCheck() {
    // Polls because the load can be full before the pumps are. The loop ends when the load drops
    // below its maximum or the detour begins.
    for (;;) {
        const PlayerInventory* inv = inventory();
        if (!inv || static_cast<int>(inv->items.size()) < inv->maxItem) break;
        if (Stuck()) {
            // Without this test oldState could become GARBAGE, and the detour would then return to
            // itself.
            if (state != State::GARBAGE) {
                oldState = state;
                SetState(State::GARBAGE);
            }
            break;
        }
        co_await eng::seconds(kStuckEvery);
    }
    // Both exits come through here, which lets update() start a new test at the next full load.
    checkItem = false;
}

void Tutorial::step() {
    PlayerInventory* inv = inventory();
    auto carriesAnything = [&] { return inv && !inv->items.empty(); };
    // Output counts as well as input: a box the pump has already turned into a float still proves
    // that boxes were delivered.
    auto pumpHoldsAnything = [&] {
        const Producer* p = producer.get();
        return p && (!p->inputObjects.empty() || !p->outputObjects.empty());
    };
    auto managerOn = [&](bool on) {
        if (ConsumerManager* m = consumerManager.get()) m->setEnabled(on);
    };

    switch (state) {
        case State::MONEY:
            if (!isMove) {
                showZone(slideBuyArea.get(), false);
                showZone(pumpBuyArea.get(), false);
                managerOn(false);
                MoveArrow(0, "Your money is waiting for you");
            }
            // 74 is not enough, 75 is. start() emptied the wallet for this step, so only money
            // collected since then counts.
            if (money() > kStartMoneyAbove) {
                sendEvent("CollectedStartMoney");
                if (GameManager* gm = GameManager::gm) gm->AddDeletableInt(keys::WillMoneySpawn.name, 1);
                SetState(State::BUYSLIDE);
            }
            break;
        case State::BUYSLIDE:
            if (!isMove) {
                managerOn(false);
                showZone(pumpBuyArea.get(), false);
                showZone(slideBuyArea.get(), true);
                MoveArrow(1, "Unlock slide");
            }
            if (LevelGuide::ActiveObject(slide.get())) SetState(State::BUYPUMP);
            break;
        case State::BUYPUMP:
            if (!isMove) {
                showZone(pumpBuyArea.get(), true);
                MoveArrow(2, "Unlock pump");
            }
            if (LevelGuide::ActiveObject(producer.get())) {
                // Customers were held back by MONEY and BUYSLIDE; they are let in once there is a
                // pump to make floats for them.
                managerOn(true);
                SetState(State::DEFRING);
            }
            break;
        case State::DEFRING:
            if (!isMove) {
                MoveArrow(3, "Collect boxes");
                setActive(producerInputArea, false);
                setActive(slideInputArea, false);
                showZone(levelBuy.get(), true);
            }
            // A loaded pump passes too, so a level resumed here with boxes already on the pump
            // does not ask for them again.
            if (carriesAnything() || pumpHoldsAnything()) {
                sendEvent("CollectedBoxes");
                SetState(State::RING);
            }
            break;
        case State::RING:
            if (!isMove) {
                setActive(producerInputArea, true);
                setActive(slideInputArea, false);
                MoveArrow(4, "Put boxes on pump ");
            }
            if (pumpHoldsAnything()) {
                sendEvent("PuttedBoxesOnPump");
                SetState(State::COLLECTRING);
            }
            break;
        case State::COLLECTRING: {
            if (!isMove) MoveArrow(5, "Pick up floats");
            bool has = false;
            if (inv)
                for (const auto& it : inv->items) has = has || (it && it->type == ringType);
            if (has) {
                sendEvent("PickedUpFloats");
                SetState(State::SLIDE);
            }
            break;
        }
        case State::SLIDE: {
            SlideController* s = slide.get();
            if (!isMove) {
                setActive(slideInputArea, true);
                // Remembered at entry so that WAITBIGGROUP can tell a new group from the one
                // served here.
                oldGroup = s ? s->group : eng::Ref<ConsumerGroup>();
                MoveArrow(6, "Deliver floats");
            }
            if (s && !s->isEmpty) {
                // Runs once, in the first pass with a group at the slide; the delivery test is
                // reached from the next pass on.
                if (!isConsumerSpeedUp) {
                    isConsumerSpeedUp = true;
                    if (ConsumerGroup* g = s->group.get())
                        for (const auto& c : g->consumers)
                            if (Consumer* x = c.get()) {
                                if (eng::NavAgent* a = x->agent.get()) a->setSpeed(kRushSpeed);
                                // Kept so that COLLECTMONEY can slow the same customers down
                                // again, even after another group has taken the slide.
                                consumerList.push_back(c);
                            }
                } else if (requestLeft(*s) == 0) {
                    sendEvent("FloatsDeliveredToSlide");
                    oldMoney = money();
                    SetState(State::WAITMONEY);
                }
            }
            break;
        }
        case State::WAITMONEY:
            HideArrow();
            // The step lasts a single pass. This is the amount COLLECTMONEY compares with: at 20,
            // any pickup that brings the wallet to 21 or more ends the wait.
            oldMoney = money();
            SetState(State::COLLECTMONEY);
            break;
        case State::COLLECTMONEY:
            if (!isMove) MoveArrow(7, "Go & Wait customers to pay money");
            if (money() > oldMoney) {
                sendEvent("PickupRewardedMoney");
                SetState(State::DEFRING2);
                for (const auto& c : consumerList)
                    if (Consumer* x = c.get())
                        if (eng::NavAgent* a = x->agent.get()) a->setSpeed(kCalmSpeed);
            }
            break;
        case State::DEFRING2:
            if (!isMove) MoveArrow(3, "Deliver new floats to customer");
            if (eng::Object* p = player.get(); p && pos.size() > 3 && pos[3] &&
                                               groundDistance(p->position(), pos[3]->position()) <= kNearSpot) {
                SetState(State::WAITBIGGROUP);
                isMove = true;
            }
            break;
        case State::WAITBIGGROUP: {
            SlideController* s = slide.get();
            ConsumerGroup* g = s ? s->group.get() : nullptr;
            if (g && g != oldGroup.get() && requestLeft(*s) > 0) {
                showZone(levelBuy.get(), true);
                const int left = s->mission ? (s->mission->tasks->empty() ? 0 : s->mission->tasks->front().total) : 0;
                if (!isCheck) {
                    isCheck = true;
                    bigGroupArrow_ = false;
                    HideArrow();
                    oldMissionCount = -1;  // the title shows the count at once
                }
                if (left != oldMissionCount) {
                    oldMissionCount = left;
                    // The arrow is placed once, without a title because the text is set just
                    // below. Later counts change only the text, so the bob and the camera are not
                    // restarted with each delivered float.
                    if (!bigGroupArrow_) {
                        bigGroupArrow_ = true;
                        MoveArrow(6);
                    }
                    if (eng::UIText* t = titleText.get())
                        t->setText("Deliver " + std::to_string(left) + " more floats");
                }
            } else {
                sendEvent("DeliveredFloatToBigGroup");
                SetState(State::WAITSLIDE);
                showZone(levelBuy.get(), true);
                HideArrow();
            }
            break;
        }
        case State::WAITSLIDE:
            if (!isMove) {
                HideArrow();
                showZone(levelBuy.get(), true);
                // HideArrow() does not mark the entry as done, so it is marked here.
                isMove = true;
            }
            // Passes from 50 upward.
            if (money() > kSecondSlideAbove) SetState(State::SECONDSLIDE);
            break;
        case State::SECONDSLIDE:
            if (!isMove) {
                showZone(slideBuyArea2.get(), true);
                MoveArrow(9, "Unlock new slide");
            }
            if (LevelGuide::ActiveObject(slide2.get())) SetState(State::WAITFINAL);
            break;
        case State::WAITFINAL:
            if (!isMove) {
                HideArrow();
                isMove = true;
            }
            // Inclusive, unlike the fixed money limits: at a price of 200, 199 waits and 200
            // passes. The price is read in each pass, and without a level zone the step stays.
            if (const Purchase* z = levelBuy.get(); z && money() >= z->price) SetState(State::FINAL);
            break;
        case State::FINAL:
            if (!isMove) {
                showZone(levelBuy.get(), true);
                MoveArrow(10, "You can unlock the next level");
            }
            break;
        case State::GARBAGE:
            if (!isMove) MoveArrow(12, "Dispose unnecessary loads here");
            // SetState() clears isMove, so a step whose entry depends on it puts its own arrow and
            // title back in place of the trash spot.
            if (!Stuck()) SetState(oldState);
            break;
        case State::UNLOCKSLIDE:
        case State::WAITPUMP:
        case State::PUMPUPGRADE:
        case State::WAITBOXAREA:
        case State::BOXAREAUPGRADE:
            // Never entered by this road; a stored one was mapped at the start.
            SetState(ResumeStep(static_cast<int>(state)));
            break;
    }
}

// ---- helpers --------------------------------------------------------------------------------------

void Tutorial::showZone(Purchase* zone, bool on) {
    if (!zone) return;
    // A finished zone has done its work; showing it again would offer a pad that takes nothing.
    if (on && zone->isFinish) return;
    // Hiding is not held back by isFinish; only showing is.
    zone->object().setActive(on);
}

// Without an event manager the event is dropped and the step goes on.
void Tutorial::sendEvent(const char* name) {
    if (CustomEventManager* e = CustomEventManager::SharedInstance) e->SendCustomEvent(name, false);
}

// Looked up at each call rather than cached, so a missing player or component gives null; callers
// have to test for it.
PlayerInventory* Tutorial::inventory() const {
    eng::Object* p = player.get();
    return p ? p->get<PlayerInventory>() : nullptr;
}

// A missing inventory reads as 0, which keeps the fixed money limits from passing.
int Tutorial::money() const {
    const PlayerInventory* inv = inventory();
    return inv ? inv->coin : 0;
}

// Height is ignored, so an arrow floating above its target is no farther away: offsets of 3 in x
// and 4 in z give 5 at any y.
float Tutorial::groundDistance(eng::Vec3 a, eng::Vec3 b) const {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Adds up all tasks of the mission: totals of 3 and 2 give 5. A slide without a mission also gives
// 0, so 0 alone does not prove a delivery.
int Tutorial::requestLeft(const SlideController& s) const {
    if (!s.mission) return 0;
    int n = 0;
    for (const BotTask& t : *s.mission->tasks) n += t.total;
    return n;
}

const char* Tutorial::StateName(State s) {
    // The order must match the values of State, and GARBAGE must stay the last one, as it is the
    // upper bound here and in ResumeStep(). 20 gives "GARBAGE", 21 gives "?".
    static const char* const names[] = {
        "MONEY", "BUYSLIDE", "BUYPUMP", "DEFRING", "RING", "COLLECTRING", "SLIDE", "WAITMONEY",
        "COLLECTMONEY", "DEFRING2", "WAITBIGGROUP", "UNLOCKSLIDE", "WAITPUMP", "PUMPUPGRADE", "WAITSLIDE",
        "SECONDSLIDE", "WAITBOXAREA", "BOXAREAUPGRADE", "WAITFINAL", "FINAL", "GARBAGE",
    };
    const int i = static_cast<int>(s);
    return i >= 0 && i <= static_cast<int>(State::GARBAGE) ? names[i] : "?";
}

}  // namespace fp
