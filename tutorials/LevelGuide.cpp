/*
 * Supplies the level guides with the arrow, bubble, camera pan, stuck test, zone switches and
 * closing steps they share. A guide calls FindParts() once, then CommonUpdate() each frame before
 * its own step. The step's entry runs while isMove is false, and SetState() clears that flag on a
 * change. Two routines run beside the steps: CameraPan(), which a newer pan replaces, and
 * StuckCheck(), which can switch the guide to its GARBAGE step and leaves the way back in
 * oldState. Most helpers tolerate a missing part by doing nothing or returning zero or false.
 */
#include "tutorials/LevelGuide.h"

#include <cmath>

#include "customers/CashRegister.h"
#include "customers/ConsumerManager.h"
#include "customers/SlideController.h"
#include "economy/CheckBuying.h"
#include "economy/Purchase.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PublishingServices.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/UIText.h"
#include "engine/World.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"
#include "frame/ObjectType.h"
#include "progression/BuyLevel.h"
#include "player/Cam.h"
#include "player/PlayerInventory.h"
#include "player/TargetIndicator.h"
#include "production/Producer.h"

namespace fp {

// A derived guide passes its own parts after these. oldState, checkItem and the camera's state are
// not handed to the visitor.
void LevelGuide::commonFields(eng::FieldVisitor& v) {
    v.field("pos", pos);
    v.field("arrow", arrow);
    v.field("arrowBase", arrowBase);
    v.field("titleText", titleText);
    v.field("canvas", canvas);
    v.field("player", player);
    v.field("indicator", indicator);
    v.field("checkBuy", checkBuy);
    v.field("consumerManager", consumerManager);
    v.field("slideBuyArea", slideBuyArea);
    v.field("pumpBuyArea", pumpBuyArea);
    v.field("pumpBuyArea2", pumpBuyArea2);
    v.field("slide", slide);
    v.field("producer", producer);
    v.field("producer2", producer2);
    v.field("prodUpgrade", prodUpgrade);
    v.field("levelBuy", levelBuy);
    v.field("parkBuyArea", parkBuyArea);
    v.field("state", state);
    v.field("isMove", isMove);
}

// Parts already set are kept; only the camera is looked up regardless. The indicator is searched
// for among inactive objects as well, since CommonUpdate() switches it off near the arrow.
void LevelGuide::FindParts() {
    if (!arrowBase)
        if (eng::Object* a = arrow.get(); a && a->childCount() > 0) arrowBase = eng::Ref<eng::Object>(a->child(0));
    if (!canvas)
        if (eng::UIText* t = titleText.get()) canvas = eng::Ref<eng::Object>(t->object().parent());
    if (!player) player = eng::Ref<eng::Object>(world().findWithTag("Player"));
    if (!indicator) indicator = eng::Ref<TargetIndicator>(world().findObjectOfType<TargetIndicator>(true));
    if (!checkBuy) checkBuy = eng::Ref<CheckBuying>(CheckBuying::shared);
    if (!consumerManager) consumerManager = eng::Ref<ConsumerManager>(ConsumerManager::shared);
    cam_ = eng::Ref<Cam>(world().findObjectOfType<Cam>());
}

void LevelGuide::CommonUpdate() {
    // The indicator: toward the arrow while it shows and is far.
    if (TargetIndicator* ind = indicator.get()) {
        eng::Object* a = arrow.get();
        // A missing or hidden arrow counts as near, which turns the indicator off.
        const bool far =
            a && a->activeSelf() && GroundDistance(a->position(), ind->object().position()) > kIndicatorRange;
        if (ind->object().activeSelf() != far) ind->object().setActive(far);
        if (far) ind->SetPos(a);
    }
    // The stuck test: a full load.
    if (GarbageStep() < 0) return;
    // Starts the check only on a full load, say 5 items of 5. checkItem keeps a second routine
    // from starting while one runs, and no check starts during the detour itself.
    if (PlayerInventory* inv = Inventory())
        if (static_cast<int>(inv->items.size()) == inv->maxItem && inv->maxItem > 0 && !checkItem &&
            state != GarbageStep()) {
            checkItem = true;
            startRoutine(StuckCheck());
        }
}

// ---- the arrow ------------------------------------------------------------------------------------

void LevelGuide::MoveArrow(int k) {
    // Set before the test for a missing arrow; otherwise a guide without one would repeat the
    // step's entry each frame.
    isMove = true;
    eng::Object* a = arrow.get();
    if (!a) return;
    if (k >= 0 && k < static_cast<int>(pos.size()) && pos[static_cast<std::size_t>(k)])
        a->setPosition(pos[static_cast<std::size_t>(k)]->position());
    if (eng::Object* base = arrowBase.get()) {
        // The old bob is cancelled and the base put back to zero first, so the new one swings
        // between 0 and -1.5 and doesn't start from wherever the last one stopped.
        engine().tweens().cancel(base);
        base->setLocalPosition(eng::Vec3(0));
        engine().tweens().localMoveY(arrowBase, -kBobDrop, kBobLeg).loops(-1, eng::LoopType::PingPong);
    }
    Cam* cam = cam_.get();
    if (!panCamera || !cam) return;
    // An earlier pan may still hold the camera or be raising its speed. Its tween runs on the
    // guide's own object, so cancelling there and stopping the routine ends both parts before the
    // camera goes back to the player.
    if (cameraMoved) {
        engine().tweens().cancel(&object());
        lastRoutine.stop();
        cam->speed = kFollowSpeed;
        cam->player = player;
    }
    // An arrow 12 units away moves no camera, one 25 units away starts a pan.
    if (eng::Object* p = player.get(); p && GroundDistance(p->position(), a->position()) > kPanRange) {
        cameraMoved = true;
        lastRoutine = startRoutine(CameraPan(arrow, kPanHold));
    }
}

// Works even when panCamera is false, which only governs MoveArrow(). cameraMoved is set so that a
// later arrow move knows there is a pan to end.
void LevelGuide::PanTo(eng::Ref<eng::Object> target, float hold) {
    if (!cam_) return;
    engine().tweens().cancel(&object());
    lastRoutine.stop();
    cameraMoved = true;
    lastRoutine = startRoutine(CameraPan(std::move(target), hold));
}

// An empty title leaves the old text in place, so hiding the guide doesn't erase it.
void LevelGuide::ShowGuide(bool on, std::string_view title) {
    if (eng::UIText* t = titleText.get(); t && !title.empty()) t->setText(std::string(title));
    if (eng::Object* a = arrow.get()) a->setActive(on);
    if (eng::Object* c = canvas.get()) c->setActive(on);
}

std::string LevelGuide::Title() const {
    const eng::UIText* t = titleText.get();
    return t ? t->text : std::string();
}

// With a hold of 1.5 s the camera spends 1.5 s on the target and 1.5 s returning at speed 2, then
// speeds up for 6 s, so it is back at full speed after 9 s. The target is taken by value because
// the coroutine outlives the call.
eng::Routine LevelGuide::CameraPan(eng::Ref<eng::Object> target, float hold) {
    Cam* cam = cam_.get();
    if (!cam) co_return;
    cam->speed = kPanSpeed;
    cam->player = target;
    co_await eng::seconds(hold);
    // The camera is fetched again after the wait, as it may have gone in the meantime.
    if (Cam* c = cam_.get()) c->player = player;
    co_await eng::seconds(hold);
    eng::Ref<Cam> ref = cam_;
    // The routine ends here while the tween goes on, so stopping the routine alone would not stop
    // the speed change. The lambda holds its own reference to the camera and needs nothing from
    // the coroutine.
    engine().tweens().value(eng::Ref<eng::Object>(&object()), kPanSpeed, kFollowSpeed, kPanEase, [ref](float s) {
        if (Cam* c = ref.get()) c->speed = s;
    });
}

// ---- the steps ------------------------------------------------------------------------------------

void LevelGuide::SetState(int next, bool store) {
    // Worked out before state is overwritten, or leaving GARBAGE would look like an ordinary move.
    // A detour from step 2 to 12 and back therefore leaves the stored 2 as it was, and a step
    // entered with `store` false stays unstored on return.
    const bool detour = next == GarbageStep() || state == GarbageStep();
    state = next;
    isMove = false;
    isCheck = false;
    if (store && !detour && !StepKey().empty())
        if (GameManager* gm = GameManager::gm) gm->AddDeletableInt(StepKey(), next);
}

// Without a game manager, a key or a stored value the result is 0, the first step.
int LevelGuide::StoredStep() {
    GameManager* gm = GameManager::gm;
    return gm && !StepKey().empty() ? gm->GetDeletableInt(StepKey(), 0) : 0;
}

eng::Routine LevelGuide::StuckCheck() {
    for (;;) {
        const PlayerInventory* inv = Inventory();
        // Once an item has left the load, or the player is gone, the check ends; CommonUpdate()
        // starts a new one at the next full load.
        if (!inv || static_cast<int>(inv->items.size()) < inv->maxItem) break;
        if (Stuck()) {
            if (state != GarbageStep()) {
                // Must be saved before SetState() replaces state, since GARBAGE returns to this
                // step.
                oldState = state;
                SetState(GarbageStep());
            }
            break;
        }
        co_await eng::seconds(kStuckEvery);
    }
    // Reached by both exits of the loop. Without it no further check could start.
    checkItem = false;
}

bool LevelGuide::Stuck() const { return FullOfBoxesWithEveryPumpFull(Inventory()); }

// An empty slot in the load counts as something other than a box. One pump with room on either
// stack is enough for false: input 4 of 4 but output 5 of 6 still takes work. Pumps are counted so
// that a level with none isn't reported as stuck.
bool LevelGuide::FullOfBoxesWithEveryPumpFull(const PlayerInventory* inv) {
    GameManager* gm = GameManager::gm;
    if (!inv || !gm || inv->items.empty() || static_cast<int>(inv->items.size()) < inv->maxItem) return false;
    for (const auto& it : inv->items)
        if (!it || it->type != Types::BOX) return false;
    int pumps = 0;
    for (const auto& ref : gm->producers) {
        const Producer* p = ref.get();
        if (!p) continue;
        ++pumps;
        if (static_cast<int>(p->inputObjects.size()) < p->inputCapacity ||
            static_cast<int>(p->outputObjects.size()) < p->outputCapacity)
            return false;
    }
    return pumps > 0;
}

// Compares state with the numbers passed in, because the same step differs between guides:
// waitPark is 6 in one and 3 in another. A call handles at most one step, and the entry of a step
// just reached runs on the next call.
bool LevelGuide::TailStep(const TailSteps& t) {
    auto vip = [&] {
        if (t.lateVip)
            if (ConsumerManager* m = consumerManager.get()) m->vipChance = kLateVipChance;
    };
    const int s = state;
    if (s == t.waitPark) {
        if (!isMove) {
            vip();
            // This step and waitFinal hide the arrow and never call MoveArrow(), so they mark
            // their entry as done themselves.
            isMove = true;
            ShowGuide(false);
            OpenZones();
            if (eng::Object* u = prodUpgrade.get()) u->setActive(true);
        }
        // Without a park zone the price is 0 and the step passes at once.
        if (Money() >= ParkPrice()) SetState(t.park);
    } else if (s == t.park) {
        if (!isMove) {
            vip();
            ShowZone(parkBuyArea.get(), true);
            ShowZone(levelBuy.get(), true);
            ShowGuide(true, "Your park is ready to build!");
            MoveArrow(t.parkSpot);
        }
        // Waits for the zone to be paid off; a level without the zone moves on, as there is
        // nothing to wait for.
        if (!parkBuyArea || parkBuyArea->isFinish) SetState(t.collectTicket);
    } else if (s == t.collectTicket) {
        if (!isMove) {
            vip();
            ShowGuide(true, "Collect tickets");
            MoveArrow(t.collectSpot);
        }
        // The limit is exclusive: 4 tickets are not enough, the fifth ends the step.
        if (Tickets() > kTicketsToDeliver) SetState(t.deliverTicket);
    } else if (s == t.deliverTicket) {
        if (!isMove) {
            vip();
            ShowGuide(true, "Deliver tickets");
            MoveArrow(t.deliverSpot);
        }
        const eng::Object* a = arrow.get();
        const TargetIndicator* ind = indicator.get();
        // Measured from the indicator, or from the player when there is none. With neither, the
        // step stays.
        const eng::Object* near = ind ? &ind->object() : player.get();
        if (a && near && GroundDistance(a->position(), near->position()) <= kNearSpot) SetState(t.waitFinal);
    } else if (s == t.waitFinal) {
        if (!isMove) {
            vip();
            isMove = true;
            ShowGuide(false);
            if (t.openAtFinal) OpenZones();
            if (eng::Object* u = prodUpgrade.get()) u->setActive(true);
        }
        if (Money() >= FinalPrice()) SetState(t.final);
    } else if (s == t.final) {
        // Has no exit test. Only the stuck detour leaves this step, and coming back runs the entry
        // again.
        if (!isMove) {
            vip();
            if (t.openAtFinal) OpenZones();
            if (t.finalShowsLevel) ShowZone(levelBuy.get(), true);
            ShowGuide(true, "You can unlock the next level");
            MoveArrow(t.finalSpot);
        }
    } else if (s == t.garbage) {
        if (!isMove) {
            ShowGuide(true, "Dispose unnecessary loads here");
            MoveArrow(t.garbageSpot);
        }
        // Asked again each frame, so dropping a single box is enough to end the detour. SetState()
        // clears isMove, which makes the interrupted step show its own title and arrow once more.
        if (!Stuck()) SetState(oldState);
    } else {
        return false;
    }
    return true;
}

// Zero for a missing zone, which lets waitFinal pass whatever the player owns.
int LevelGuide::FinalPrice() const {
    const Purchase* z = levelBuy.get();
    return z ? z->price : 0;
}

int LevelGuide::ParkPrice() const {
    const Purchase* z = parkBuyArea.get();
    return z ? z->price : 0;
}

// ---- zones and money ------------------------------------------------------------------------------

void LevelGuide::ShowZone(Purchase* zone, bool on) {
    if (!zone) return;
    // A finished zone has done its work; showing it again would offer a pad that takes nothing.
    if (on && zone->isFinish) return;
    // Hiding has no such limit: a finished zone can still be switched off.
    zone->object().setActive(on);
}

void LevelGuide::HideAllZones() {
    if (CheckBuying* c = checkBuy.get()) c->CloseAll();
}

// Also undoes an earlier CheckerOn(false), so the checker keeps working after the zones are shown.
void LevelGuide::OpenZones() {
    if (CheckBuying* c = checkBuy.get()) {
        c->dontCheck = false;
        c->OpenAll();
    }
}

void LevelGuide::CheckerOn(bool on) {
    if (CheckBuying* c = checkBuy.get()) c->dontCheck = !on;
}

void LevelGuide::ManagerOn(bool on) {
    if (ConsumerManager* m = consumerManager.get()) m->setEnabled(on);
}

// Looked up on each call and null while there is no player, so callers test it; Money() and
// Tickets() then give 0.
PlayerInventory* LevelGuide::Inventory() const {
    eng::Object* p = player.get();
    return p ? p->get<PlayerInventory>() : nullptr;
}

int LevelGuide::Money() const {
    const PlayerInventory* inv = Inventory();
    return inv ? inv->coin : 0;
}

void LevelGuide::SetMoney(int amount) {
    if (PlayerInventory* inv = Inventory()) inv->SetCoin(amount);
}

int LevelGuide::Tickets() const {
    const PlayerInventory* inv = Inventory();
    return inv ? static_cast<int>(inv->tickets.size()) : 0;
}

// Height is ignored: (3, 9, 4) is 5 from the origin, which still counts as near for kNearSpot
// because that test includes the limit.
float LevelGuide::GroundDistance(eng::Vec3 a, eng::Vec3 b) const { return std::hypot(a.x - b.x, a.z - b.z); }

// A spot out of range or unset gives false, not an error.
bool LevelGuide::PlayerNear(int spot, float range) const {
    const eng::Object* p = player.get();
    if (!p || spot < 0 || spot >= static_cast<int>(pos.size()) || !pos[static_cast<std::size_t>(spot)]) return false;
    return GroundDistance(p->position(), pos[static_cast<std::size_t>(spot)]->position()) <= range;
}

// Matches the whole name, capitals and spaces included; another spelling counts as outside the
// cohort.
bool LevelGuide::IsAmusementCohort(const std::string& c) {
    return c == "AmusementPark - iOS" || c == "AmusementPark - Android";
}

bool LevelGuide::IsLevelUpPriceCohort(const std::string& c) {
    return c == "LevelUpPrice - iOS" || c == "LevelUpPrice - Android";
}

bool LevelGuide::AmusementCohort() const { return IsAmusementCohort(engine().services().cohort()); }

bool LevelGuide::LevelUpPriceCohort() const { return IsLevelUpPriceCohort(engine().services().cohort()); }

void LevelGuide::SetLevelPrice(int price) {
    if (Purchase* z = levelBuy.get()) {
        // The price goes in first, then the label is redrawn from it.
        z->price = price;
        z->ShowPrice();
    }
}

// Only ever hides; showing the park again is left to the guide. A finished park is left alone, and
// `from` itself is no longer held: with 3, steps 0 to 2 are.
void LevelGuide::HoldParkZone(int step, int from) {
    Purchase* z = parkBuyArea.get();
    if (!z || z->isFinish || step >= from || !z->object().activeSelf() || !AmusementCohort()) return;
    z->object().setActive(false);
}

void LevelGuide::SendEvent(const char* name) {
    if (CustomEventManager* e = CustomEventManager::SharedInstance) e->SendCustomEvent(name, false);
}

void LevelGuide::StartMoneyCollected() {
    SendEvent("CollectedStartMoney");
    if (GameManager* gm = GameManager::gm) gm->AddDeletableInt(keys::WillMoneySpawn.name, 1);
}

// A part under an inactive parent counts as not there, as does a null one.
bool LevelGuide::ActiveObject(const eng::Component* c) { return c && c->object().activeInHierarchy(); }

// 99 coins of 100 keep the step, 100 end it. On true the caller must change the step at once, or
// the event would be sent again on the next frame. A caller's own entry actions belong before this
// call, since MoveArrow(0) sets isMove.
bool LevelGuide::StartMoneyStep(int startMoney) {
    if (!isMove) {
        ManagerOn(false);
        ShowGuide(true, "Your money is waiting for you");
        MoveArrow(0);
    }
    if (Money() < startMoney) return false;
    StartMoneyCollected();
    return true;
}

// Reports only; moving on is up to the caller. A level without a second pump zone is fine, because
// ShowZone() ignores null. If the slide already stands, the first call returns true.
bool LevelGuide::BuyFirstSlideStep() {
    if (!isMove) {
        ShowGuide(true, "Unlock slide");
        ManagerOn(false);
        ShowZone(pumpBuyArea.get(), false);
        ShowZone(pumpBuyArea2.get(), false);
        ShowZone(slideBuyArea.get(), true);
        MoveArrow(1);
    }
    return ActiveObject(slide.get());
}

}  // namespace fp
