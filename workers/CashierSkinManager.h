#pragma once
// CashierSkinManager: chooses and shows the cashier's skin from the owned cashier skins (the save
// record's cashierSkins) among the worker template's skin list, gives the worker the chosen
// skin's animator without skates: the cashier stands.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "workers/Skin.h"

namespace fp {

class CashierServer;

class CashierSkinManager : public eng::ComponentOf<CashierSkinManager> {
public:
    std::vector<Skin> serverSkins;   // the looks of this worker template (scene)
    int specialSkin = SkinDatabaseTypes::cashierSpecial;  // the special skin kind: an owned one ends the choice (scene)
    eng::Ref<CashierServer> server;     // the worker (on the same object when unset)

    // "serverSkins", "specialSkin", "server"
    void fields(eng::FieldVisitor& v) override;

    // Chooses and shows the skin (see Skin.h); with no owned cashier skin nothing changes. The text
    // argument is not used. Called when the worker starts.
    void UpdateCashierSkins(const std::string& unused);
};

}  // namespace fp
