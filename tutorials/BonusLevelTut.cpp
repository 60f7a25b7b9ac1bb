/*
 * Runs a two-step guide: update() waits until the wallet covers the level zone's price, then
 * switches to FINAL, which shows the arrow from the next update on.
 */
#include "tutorials/BonusLevelTut.h"

#include "economy/Purchase.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace fp {

void BonusLevelTut::fields(eng::FieldVisitor& v) { commonFields(v); }

void BonusLevelTut::start() {
    FindParts();
    state = static_cast<int>(State::WAITFINAL);
    ShowGuide(false);
}

void BonusLevelTut::update() {
    CommonUpdate();
    switch (step()) {
        case State::WAITFINAL:
            // No step leads back, so spending the money later does not return the guide to
            // waiting.
            if (levelBuy && !levelBuy->isFinish && Money() >= FinalPrice()) SetState(static_cast<int>(State::FINAL));
            break;
        case State::FINAL:
            if (!isMove) {
                ShowGuide(true, "You can unlock the next level");
                MoveArrow(0);
            }
            break;
    }
}

const char* BonusLevelTut::StateName(State s) {
    switch (s) {
        case State::WAITFINAL: return "WAITFINAL";
        case State::FINAL: return "FINAL";
    }
    // Reached through StateName(int) with a number outside the enum.
    return "?";
}

}  // namespace fp
