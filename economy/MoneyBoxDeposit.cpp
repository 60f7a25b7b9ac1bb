/*
 * Moves money from the player's wallet into the box while the player stands in the zone. Each call
 * of CanBuy adds to the waiting time and starts a CoinStep, which takes at most one coin and paces
 * itself through isBuying and buyDelay. After a long enough wait CanBuy pays the whole remainder
 * itself. Both ways change depositValue, which is then stored under the key the piggy bank reads,
 * and the label follows it.
 */
#include "economy/MoneyBoxDeposit.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Haptics.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "frame/Keys.h"
#include "frame/ObjectPool.h"
#include "frame/SoundManager.h"
#include "player/PlayerInventory.h"
#include "player/PlayerManager.h"

namespace fp {

void MoneyBoxDeposit::fields(eng::FieldVisitor& v) {
    v.field("buyDelay", buyDelay);
    v.field("depositValueText", depositValueText);
    v.field("buySound", buySound);
    v.field("depositValue", depositValue);
    v.field("maxValue", maxValue);
}

void MoneyBoxDeposit::wake() {
    depositValue = engine().prefs().getInt(keys::DepositMoney.name, keys::DepositMoney.def);
}

void MoneyBoxDeposit::onEnable() {
    // A coin cut short before its end would leave the flag set, and no further coin could drop.
    isBuying = false;
    ShowValue();
    if (eng::TextLabel* t = depositValueText.get()) textScale = t->object().localScale();
}

void MoneyBoxDeposit::start() {
    depositValue = engine().prefs().getInt(keys::DepositMoney.name, keys::DepositMoney.def);
    ShowValue();
}

void MoneyBoxDeposit::ShowValue() {
    if (eng::TextLabel* t = depositValueText.get()) t->text = std::to_string(depositValue);
}

void MoneyBoxDeposit::Store() { engine().prefs().setInt(keys::DepositMoney.name, depositValue); }

void MoneyBoxDeposit::UpgradeCapacity(int value) { maxValue = value; }

void MoneyBoxDeposit::Empty() {
    depositValue = 0;
    Store();
    ShowValue();
}

void MoneyBoxDeposit::CanBuy(PlayerManager& player) {
    // 1. Full, or the player is walking.
    if (depositValue >= maxValue || player.currentSpeed != 0) return;
    // 2-3.
    waitedTime += time().fixedDeltaTime;
    // Started on every step, even while a coin is on its way; such a routine just advances the
    // speed-up timer and ends at the isBuying test.
    startRoutine(CoinStep(&player));
    // 4. Long enough on the spot: the rest in one step, when the wallet holds it.
    PlayerInventory* wallet = player.inventory.get();
    const int missing = maxValue - depositValue;
    // With a capacity of 500 and 380 in the box, 120 are missing: a wallet of 120 pays them at
    // once, one of 119 goes on coin by coin.
    if (wallet && waitedTime > kFillAfter && missing > 0 && wallet->coin >= missing) {
        wallet->SetCoin(wallet->coin - missing);
        // Carried notes stand for the wallet: as many leave the stack as coins went into the box.
        if (player.isMoneyStackable) wallet->MoveAllMoney(&object(), missing);
        depositValue = maxValue;
        BuyWithDelay();
    }
    // 5.
    Store();
}

eng::Routine MoneyBoxDeposit::CoinStep(eng::Ref<PlayerManager> player) {
    // 1. Standing makes the coins come faster.
    timer += time().deltaTime;
    if (timer > kSpeedUpEvery) {
        timer = 0;
        // From 0.2 the delay goes to 0.15, 0.1 and 0.05 in three steps, then the clamp holds it
        // there.
        buyDelay = std::clamp(buyDelay - kSpeedUpStep, kMinBuyDelay, kMaxBuyDelay);
    }
    // 2. One coin at a time, and only a coin the player has.
    PlayerManager* pm = player.get();
    PlayerInventory* wallet = pm ? pm->inventory.get() : nullptr;
    // The order matters: WithdrawMoney takes the coin, so it comes last and is not reached while
    // another coin is on its way or without a wallet.
    if (isBuying || !wallet || !wallet->WithdrawMoney()) co_return;
    // 3.
    isBuying = true;
    depositValue += 1;
    Store();
    ShowValue();
    eng::TweenManager& tweens = engine().tweens();
    // Half the delay for the label to grow, half to shrink back: 0.1 s each at 0.2. Fixed here, so
    // a speed-up during the wait applies from the next coin on.
    const float half = buyDelay / 2;
    eng::Object* label = depositValueText ? &depositValueText->object() : nullptr;
    if (label) tweens.scale(label, textScale * kTextPulse, half);
    wallet->PlaySound(wallet->dropMoneySound);
    // 4-5.
    FlyCoin(*pm);
    engine().haptics().lightPulse();
    co_await eng::seconds(half);
    // 6-7.
    if (depositValueText) tweens.scale(&depositValueText->object(), textScale, half);
    co_await eng::seconds(half);
    isBuying = false;
}

// Shows the coin's way into the box. A carried note is used first when the player stacks money,
// and the stacked count drops with it, never below 0; otherwise a pool note starts above the
// player.
void MoneyBoxDeposit::FlyCoin(PlayerManager& player) {
    PlayerInventory* wallet = player.inventory.get();
    eng::Object* note = nullptr;
    if (player.isMoneyStackable && wallet) {
        note = wallet->FindLastMoney();
        if (note) player.currentStackedMoney = std::max(0, player.currentStackedMoney - 1);
    }
    if (!note) {
        // Money shown only as a count (or coins beyond the notes carried): a flying note shows the coin.
        ObjectPool* pool = ObjectPool::SharedInstance;
        note = pool ? pool->GetPooledObject(ObjectPool::kPayInNote) : nullptr;
        // The coin is already counted and stored by CoinStep, so without a free note just the
        // flight is left out.
        if (!note) return;
        note->setPosition(player.object().position() + eng::Vec3(0, kNoteAbovePlayer, 0));
        note->setActive(true);
    }
    eng::Ref<eng::Object> n(note);
    engine().tweens().move(n, object().position(), kCoinFlight).onComplete([n] {
        if (eng::Object* o = n.get()) o->setActive(false);
    });
}

// Finishes the one-step fill. A coin's pulse may still be running on the label, so it is cancelled
// and the normal scale restored before the full value is shown.
void MoneyBoxDeposit::BuyWithDelay() {
    if (eng::TextLabel* t = depositValueText.get()) {
        engine().tweens().cancel(&t->object());
        t->object().setLocalScale(textScale);
    }
    if (SoundManager* sound = SoundManager::SharedInstance) sound->PlaySound(buySound);
    ShowValue();
}

}  // namespace fp
