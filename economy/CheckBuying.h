#pragma once
// CheckBuying: one per level (static `shared`); shows or hides every open pay-in zone at once.
// The wallet asks it to show the open zones on every change of the money count; the tutorials
// close them all and open them again, and hold it with dontCheck meanwhile.
#include "engine/Component.h"

namespace fp {

class CheckBuying : public eng::ComponentOf<CheckBuying> {
public:
    static CheckBuying* shared;   // the level's checker, set at wake-up

    bool dontCheck = false;       // while true, CheckBuy does nothing (scene, tutorials)

    void fields(eng::FieldVisitor& v) override;  // "dontCheck"
    void wake() override;
    void onDestroy() override;

    // Unless dontCheck: activates every zone of the game manager's purchaseList that exists and is
    // not finished, from the last to the first.
    void CheckBuy();
    // Hides every zone of the list / shows every unfinished one.
    void CloseAll();
    void OpenAll();
};

}  // namespace fp
