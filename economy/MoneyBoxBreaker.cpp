/*
 * Breaks the money box once and turns its stored content into notes. Waking gathers the bodies of
 * the pieces and reads the level's "DepositMoney". Destroy starts a routine that waits, reads the
 * amount again, shows the broken model, throws the pieces, has the pile spawn the money and then
 * zeroes both the stored value and the deposits. The box hides itself last.
 */
#include "economy/MoneyBoxBreaker.h"

#include "economy/Money.h"
#include "economy/MoneyBoxDeposit.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Rigidbody.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/Keys.h"
#include "production/LevelStore.h"

namespace fp {

void MoneyBoxBreaker::fields(eng::FieldVisitor& v) {
    v.field("afterBreak", afterBreak);
    v.field("moneySpawner", moneySpawner);
    v.field("breakableObjects", breakableObjects);
    v.field("force", force);
}

void MoneyBoxBreaker::wake() {
    colliders_.clear();
    bodies_.clear();
    for (auto& piece : breakableObjects) {
        if (!piece) continue;
        colliders_.push_back(piece->get<eng::Collider>());
        bodies_.push_back(piece->get<eng::Rigidbody>());
    }
    readMoney();
}

void MoneyBoxBreaker::readMoney() {
    money = production::readLevelInt(engine(), keys::DepositMoney.name, keys::DepositMoney.def);
    // Integer division: 99 still gives notes of 1, 100 gives notes of 2.
    moneyValuePerObject = money > kNotesAtMost ? money / kNotesAtMost : 1;
}

void MoneyBoxBreaker::Destroy() {
    if (isDestroyed) return;
    // Set before the wait, so a second contact during the delay cannot start another payout.
    isDestroyed = true;
    startRoutine(Break());
}

eng::Routine MoneyBoxBreaker::Break() {
    co_await eng::seconds(kBreakAfter);
    // What the box holds now: coins may have gone in since it woke.
    readMoney();
    if (eng::Object* broken = afterBreak.get()) {
        // Detached first, so that hiding the box at the end does not hide the broken model with
        // it.
        broken->setParent(nullptr);
        broken->setActive(true);
    }
    breakPieces();
    if (Money* pile = moneySpawner.get()) pile->SpawnManuel(money, moneyValuePerObject);
    // The money is out: the box is empty from now on, in this scene and after a reload.
    production::writeLevelInt(engine(), keys::DepositMoney.name, 0);
    // A deposit holds its own copy of the amount; left alone, its next Store would write the old
    // content back over the 0.
    for (MoneyBoxDeposit* deposit : world().findObjectsOfType<MoneyBoxDeposit>(true)) deposit->Empty();
    object().setActive(false);
}

void MoneyBoxBreaker::breakPieces() {
    eng::Random& rnd = engine().random();
    for (auto& b : bodies_) {
        eng::Rigidbody* body = b.get();
        if (!body) continue;
        const float rx = rnd.range(-1.0f, 1.0f);
        const float rz = rnd.range(-1.0f, 1.0f);
        body->setKinematic(false);  // a piece at rest in the intact model is held in place until now
        body->addForce(eng::Vec3(rx * force, force, rz * force));
    }
    eng::TweenManager& tweens = engine().tweens();
    for (auto& piece : breakableObjects) {
        if (!piece) continue;
        eng::Ref<eng::Object> p = piece;
        // The callback holds a Ref and looks the piece up again, since it may be gone by the time
        // the shrinking ends.
        tweens.scale(p, 0.0f, kShrinkTime).delay(kShrinkDelay).onComplete([p] {
            if (eng::Object* o = p.get()) o->setActive(false);
        });
    }
}

}  // namespace fp
