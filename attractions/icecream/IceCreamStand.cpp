/*
 * Runs a stand that sends visitors, collects their notes in a pile and hands the pile to the
 * player. update() calls SendConsumer when a place, the delay and the pile allow it; the visitor
 * later calls AddMoneyToStack, and GetItem starts Drain to empty the pile. The order of moneys is
 * the layout, as a note's index decides its slot. oldMoney is the count kept in the level store,
 * written with each note paid or taken, and start() rebuilds the pile from it. Changes to the pile
 * end in UpdatePopUp, which shows or hides the full sign.
 */
#include "attractions/icecream/IceCreamStand.h"

#include <algorithm>

#include "attractions/icecream/IceCreamConsumer.h"
#include "economy/MoneyMover.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/SceneLoader.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"
#include "frame/ObjectPool.h"
#include "player/PlayerInventory.h"
#include "production/LevelStore.h"

namespace fp {

void IceCreamStand::fields(eng::FieldVisitor& v) {
    v.field("maxMoney", maxMoney);
    v.field("buyIceCreamPos", buyIceCreamPos);
    v.field("maxActiveCustomer", maxActiveCustomer);
    v.field("customerDelay", customerDelay);
    v.field("moneySpawnPos", moneySpawnPos);
    v.field("stackFullPopUp", stackFullPopUp);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void IceCreamStand::start() {
    stand = object().child(2);
    // Starting with a full timer lets the first visitor come on the first update instead of after
    // customerDelay seconds.
    customerTimer = customerDelay;
    // Needed before the restore loop below, because AddMoneyToStack uses moveTimer for its tweens.
    moveTimer = GameManager::objectMoveTime;
    if (eng::Object* popUp = stackFullPopUp.get()) popupStartSize = popUp->localScale();
    if (GameManager* gm = GameManager::gm) spawnPos = gm->object().child(0);
    exitPos = world().findWithTag("ExitLocation");

    // The pile comes back as the stored number of notes, each set down one unit above the stand.
    oldMoney = production::readLevelInt(engine(), keys::IceCreamMoney.name, keys::IceCreamMoney.def);
    oldMoney = std::max(0, oldMoney);
    // A stored count above the limit is cut down: with maxMoney 20, a stored 25 becomes 20. A
    // negative one has already become 0.
    if (maxMoney > 0) oldMoney = std::min(oldMoney, maxMoney);
    ObjectPool* pool = ObjectPool::SharedInstance;
    for (int i = 0; i < oldMoney && pool; ++i) {
        eng::Object* o = pool->GetMoney(0);
        MoneyMover* note = o ? o->get<MoneyMover>() : nullptr;
        if (!note) break;
        o->setPosition(object().position() + eng::kUp);
        o->setActive(true);
        AddMoneyToStack(*note, true);
    }
    UpdatePopUp();
}

void IceCreamStand::update() {
    if (CanSpawnConsumer()) {
        SendConsumer();
        return;
    }
    // The timer also runs while the pile is full or all places are taken, so a visitor can come as
    // soon as that ends if the delay has passed meanwhile.
    customerTimer += time().deltaTime;
}

// ---- exchanges ----------------------------------------------------------------------------------

bool IceCreamStand::CanSpawnConsumer() const {
    // A visitor holds its place until it has reached the exit and been deactivated, not just until
    // it has paid.
    return activeCustomerCount < maxActiveCustomer && customerTimer >= customerDelay &&
           (maxMoney <= 0 || static_cast<int>(moneys.size()) < maxMoney);
}

void IceCreamStand::SendConsumer() {
    ++activeCustomerCount;
    // Reset even when no visitor can be made below, so a failed attempt is repeated after
    // customerDelay seconds and not on the next frame.
    customerTimer = 0;
    ObjectPool* pool = ObjectPool::SharedInstance;
    eng::Object* o = pool ? pool->GetPooledObject(ObjectPool::kIceCreamCustomer) : nullptr;
    IceCreamConsumer* c = o ? o->get<IceCreamConsumer>() : nullptr;
    if (!c) {
        // Without a customer template nobody can come; the count must not hold a place for ever.
        --activeCustomerCount;
        return;
    }
    if (eng::Object* at = spawnPos.get()) o->setPosition(at->position());
    o->setActive(true);
    const eng::Vec3 buyAt = buyIceCreamPos ? buyIceCreamPos->position() : object().position();
    // Without a tagged exit the visitor leaves by the spawn point, and without that it returns to
    // where it was placed.
    const eng::Vec3 exitAt = exitPos ? exitPos->position() : (spawnPos ? spawnPos->position() : o->position());
    c->SetupConsumer(buyAt, exitAt, *this);
}

void IceCreamStand::AddMoneyToStack(MoneyMover& moneyMover, bool isOldMoney) {
    // Taken before the push, so it is the new note's index: the fourth note gets n = 3.
    const int n = static_cast<int>(moneys.size());
    moneys.push_back(&moneyMover);
    // Restored notes are already included in oldMoney, which start() read from the store; counting
    // them again would double the saved pile.
    if (!isOldMoney) ++oldMoney;
    eng::Object& o = moneyMover.object();
    o.setParent(moneySpawnPos ? moneySpawnPos.get() : &object());
    eng::TweenManager& tw = engine().tweens();
    tw.move(&o, SlotOf(n), moveTimer);
    tw.localRotate(&o, eng::Vec3(0), moveTimer);
    ++currentMoney;
    if (!isOldMoney) production::writeLevelInt(engine(), keys::IceCreamMoney.name, oldMoney);
    UpdatePopUp();
}

void IceCreamStand::GetItem(PlayerInventory& player) {
    // The flag keeps a second Drain from starting while one is still taking notes off the same
    // pile.
    if (isGivingMoney || moneys.empty()) return;
    startRoutine(Drain(&player.object()));
}

eng::Routine IceCreamStand::Drain(eng::Ref<eng::Object> player) {
    isGivingMoney = true;
    eng::TweenManager& tw = engine().tweens();
    while (!moneys.empty()) {
        // Taking from the back leaves the indices, and so the slots, of the remaining notes
        // unchanged. A note paid during the drain joins at the back and is taken by this same
        // loop.
        const eng::Ref<MoneyMover> note = moneys.back();
        --currentMoney;
        moneys.pop_back();
        --oldMoney;
        // Saved for each note rather than at the end, so leaving the level halfway through does
        // not bring back notes already handed over.
        production::writeLevelInt(engine(), keys::IceCreamMoney.name, oldMoney);
        if (MoneyMover* m = note.get()) {
            eng::Object& o = m->object();
            o.setParent(nullptr);
            // The note may still be moving to its slot; that tween would compete with the flight
            // to the player.
            tw.cancel(&o);
            m->HopThenFlyTo(player);
        }
        UpdatePopUp();
        co_await eng::seconds(kDrainStep);
    }
    isGivingMoney = false;
}

// ---- layout -------------------------------------------------------------------------------------

eng::Vec3 IceCreamStand::SlotOf(int n) const {
    const eng::Object& s = object();
    const eng::Vec3 origin = moneySpawnPos ? moneySpawnPos->position() : s.position();
    // Notes fill in pairs along the stand's own axes, so the pile turns with the stand. For n = 3,
    // row and column are both 1: one kRowStep against forward and one kColumnStep against right.
    const float row = static_cast<float>(n % 2);
    // The column is not reset for a new layer but keeps growing with n; the kLayerShift term,
    // along the opposite direction, makes up for that.
    const float column = static_cast<float>(n / 2);
    const float layer = static_cast<float>(n / kNotesPerLayer);
    return origin - s.forward() * (kRowStep * row) - s.right() * (kColumnStep * column) +
           s.right() * (kLayerShift * layer) + s.up() * (kLayerStep * layer);
}

// ---- pop-up -------------------------------------------------------------------------------------

void IceCreamStand::UpdatePopUp() {
    eng::Object* popUp = stackFullPopUp.get();
    if (!popUp) return;
    eng::TweenManager& tw = engine().tweens();
    const int n = static_cast<int>(moneys.size());
    if (n == 0) {
        popUp->setActive(false);
        return;
    }
    if (n >= maxMoney) {
        // popOpOpen limits the tweens to the moment the pile becomes full; further calls while it
        // stays full leave the pop-up alone.
        if (popOpOpen) return;
        popUp->setActive(true);
        tw.cancel(popUp);
        tw.scale(popUp, popupStartSize, kPopUpScaleTime);
        const float originY = moneySpawnPos ? moneySpawnPos->position().y : object().position().y;
        const float height = (originY + static_cast<float>(n / kNotesPerLayer)) * kLayerStep +
                             object().position().y + kPopUpAbove;
        tw.moveY(popUp, height, kPopUpMoveTime);
        popOpOpen = true;
        return;
    }
    if (!popOpOpen) return;
    tw.cancel(popUp);
    // The object is deactivated only once the shrink has finished, as doing so now would hide the
    // animation.
    eng::Object* gone = popUp;
    tw.scale(popUp, 0.0f, kPopUpScaleTime).onComplete([gone] { gone->setActive(false); });
    tw.localMoveY(popUp, 0.0f, kPopUpMoveTime);
    popOpOpen = false;
}

// ---- content rule -------------------------------------------------------------------------------

void IceCreamStand::CheckPileLimit(const std::vector<eng::Object*>& roots, const std::string& sceneFile) {
    for (const eng::Object* r : roots) {
        if (!r) continue;
        for (const IceCreamStand* s : r->getAllInChildren<IceCreamStand>(true)) {
            // CanSpawnConsumer takes 0 or less as no limit, but visitors pay only below maxMoney,
            // so such a stand would keep receiving visitors who never pay.
            if (s->maxMoney > 0) continue;
            std::string path;
            // Walks up from the stand and puts each name in front: an object Cart under Shop gives
            // /Shop/Cart.
            for (const eng::Object* p = &s->object(); p; p = p->parent()) path = "/" + p->name + path;
            throw eng::SceneError(sceneFile + ": the ice cream stand " + path + " has maxMoney " +
                                  std::to_string(s->maxMoney) +
                                  ": its visitors only pay while the pile holds fewer notes than that, so it must be"
                                  " above 0");
        }
    }
}

}  // namespace fp
