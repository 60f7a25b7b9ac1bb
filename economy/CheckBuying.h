#pragma once
// CheckBuying: one per level (static `shared`); shows or hides every open pay-in zone at once.
// The wallet asks it to show the open zones on every change of the money count; the tutorials
// close them all and open them again, and hold it with dontCheck meanwhile.
#include <cstddef>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace fp {

class Purchase;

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

private:
    // OpenAll walks a copy of the list (showing a zone may change it); the copies are kept, one per
    // nesting depth, so that the wallet's every change does not allocate one.
    std::vector<std::vector<eng::Ref<Purchase>>> openCopies_;
    std::size_t openDepth_ = 0;
};

}  // namespace fp
