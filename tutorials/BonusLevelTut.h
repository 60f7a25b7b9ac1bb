#pragma once
// BonusLevelTut: the bonus levels' guide. It stays quiet until the wallet holds the level zone's
// price, then shows the arrow over the level zone (spot 0) with the title "You can unlock the next
// level" (the camera pans to it when it is far, as LevelGuide says). It stores nothing.
#include "tutorials/LevelGuide.h"

namespace fp {

class BonusLevelTut : public eng::ComponentOf<BonusLevelTut, LevelGuide> {
public:
    enum class State : int { WAITFINAL = 0, FINAL = 1 };

    State step() const { return static_cast<State>(state); }

    void fields(eng::FieldVisitor& v) override;
    void start() override;   // the parts found; the arrow hidden
    void update() override;  // the indicator, then the step

    static const char* StateName(State s);
    static const char* StateName(int s) { return StateName(static_cast<State>(s)); }
};

}  // namespace fp
