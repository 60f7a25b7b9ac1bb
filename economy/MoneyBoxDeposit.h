#pragma once
// MoneyBoxDeposit: the money box's pay-in zone (tag "DepositArea"). While the player stands still
// in it (PlayerManager calls CanBuy every physics step), coins drop from the wallet into the box
// one at a time, up to maxValue:
//   - a coin takes buyDelay seconds: 0.2 s at first, 0.05 s less for every 0.1 s of standing, never
//     below 0.05 s (20 coins a second) and never raised again in the scene;
//   - after more than 5 s of standing, when the wallet holds at least what is still missing, the
//     rest is paid in one step and the box is full;
//   - a player who walks (currentSpeed not 0), has no money, or finds the box full pays nothing.
// The capacity comes from the money box upgrade (UpgradeCapacity); lowering it below the content
// keeps the content, and the box then takes nothing until the capacity is above it again.
//
// Stored: "DepositMoney" (plain preference key, int, default 0) = depositValue, written with every
// coin and every standing step. It is read at wake-up and again at start (after every object of the
// scene has woken, so that a new level's reset by the player's stack is seen). The piggy bank
// (MoneyBoxBreaker) pays it out and empties the box.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class TextLabel;
}

namespace fp {

class PlayerManager;

class MoneyBoxDeposit : public eng::ComponentOf<MoneyBoxDeposit> {
public:
    static constexpr float kFillAfter = 5.0f;        // seconds of standing before the rest goes at once
    static constexpr float kSpeedUpEvery = 0.1f;     // seconds of standing per buyDelay step
    static constexpr float kSpeedUpStep = 0.05f;     // seconds off buyDelay per step
    static constexpr float kMinBuyDelay = 0.05f;
    static constexpr float kMaxBuyDelay = 1.0f;
    static constexpr float kTextPulse = 1.25f;       // the value label's scale at the top of a coin's pulse
    static constexpr float kCoinFlight = 0.2f;       // seconds of a coin's flight into the box
    static constexpr float kNoteAbovePlayer = 1.5f;  // world units above the player a flying coin starts

    int depositValue = 0;                       // money in the box
    int maxValue = 0;                           // capacity (set by the upgrade)
    float waitedTime = 0;                       // seconds of standing since the player entered
    float buyDelay = 0.2f;                      // seconds per coin (scene start value)
    float timer = 0;                            // seconds toward the next buyDelay step
    bool isBuying = false;                      // a coin is on its way
    eng::Ref<eng::TextLabel> depositValueText;  // shows depositValue (scene)
    eng::Vec3 textScale{1};                     // the label's normal scale, taken when enabled
    std::string buySound;                       // played when the box is filled at once (scene)

    // "buyDelay", "depositValueText", "buySound"; "depositValue", "maxValue" for the state dump
    void fields(eng::FieldVisitor& v) override;
    void wake() override;       // depositValue := "DepositMoney"
    void onEnable() override;   // isBuying cleared, the value shown, the label's scale taken
    void start() override;      // "DepositMoney" again, the value shown

    // Every physics step while `player` stands in the zone: see above.
    void CanBuy(PlayerManager& player);
    // The box now takes `value` coins; the content is left as it is.
    void UpgradeCapacity(int value);
    // Empties the box (the piggy bank was broken) and stores 0.
    void Empty();
    // Shows depositValue on the label.
    void ShowValue();

private:
    eng::Routine CoinStep(eng::Ref<PlayerManager> player);
    void BuyWithDelay();
    void Store();
    void FlyCoin(PlayerManager& player);
};

}  // namespace fp
