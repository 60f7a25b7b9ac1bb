#pragma once
// EndLevelTut: the small guide of level scenes without a tutorial of their own. It stays quiet
// until the player can afford the level zone, then shows the arrow over it (spot 0) with the title
// "You can unlock the next level", and hides them again once the level zone's action is gone. The
// indicator at the player's feet points at the arrow while it shows more than
// kIndicatorRange units away.
//
// Stored: "Levelx" (int, default 0), read at start as the state; the game never writes it. A
// value outside the states reads as WAITFINALDOOR.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class UIText;
}

namespace fp {

class BuyLevel;
class CheckBuying;
class PlayerInventory;
class TargetIndicator;

class EndLevelTut : public eng::ComponentOf<EndLevelTut> {
public:
    enum class State : int { WAITFINALDOOR = 0, BUYFINALDOOR = 1, FINISH = 2 };

    static constexpr float kIndicatorRange = 5;   // world units (ground plane)
    static constexpr float kBobDrop = 1.5f;       // world units the arrow's base sinks, 1 s each way
    static constexpr float kBobLeg = 1.0f;        // seconds

    // ---- scene parts ----
    std::vector<eng::Ref<eng::Object>> pos;       // spot 0: over the level zone
    eng::Ref<eng::Object> arrow;
    eng::Ref<eng::Object> arrowBase;              // the arrow's first child when unset
    eng::Ref<eng::UIText> titleText;
    eng::Ref<eng::Object> canvas;                 // the title's panel
    eng::Ref<CheckBuying> checkBuy;               // the zone checker (the level's when unset)
    eng::Ref<eng::Object> player;                 // the object tagged "Player" when unset
    eng::Ref<TargetIndicator> indicator;          // found when unset (inactive ones too)
    eng::Ref<BuyLevel> buyLevel;                  // the level-completion action
    int finaldoorCost = 0;                        // money at which the arrow appears (scene)
    State state = State::WAITFINALDOOR;

    // "pos", "arrow", "arrowBase", "titleText", "canvas", "checkBuy", "player", "indicator",
    // "buyLevel", "finaldoorCost", "state"
    void fields(eng::FieldVisitor& v) override;
    // Arrow base, player, indicator found; the state from "Levelx" (FINISH shows every unfinished
    // zone); the arrow hidden.
    void start() override;
    // The indicator, then the state's test.
    void update() override;

    static const char* StateName(State s);  // "WAITFINALDOOR", "BUYFINALDOOR", "FINISH"

private:
    void showGuide(bool on);
    PlayerInventory* inventory() const;
};

}  // namespace fp
