#pragma once
// CarrierSkinManager: chooses and shows the carrier's skin from the owned carrier skins (the save
// record's carrierSkins) among the worker template's skin list, gives the worker the chosen
// skin's animator and puts the worker on its skates (the worker speed factor is above 1).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "workers/Skin.h"

namespace fp {

class CarrierServer;

class CarrierSkinManager : public eng::ComponentOf<CarrierSkinManager> {
public:
    std::vector<Skin> serverSkins;   // the looks of this worker template (scene)
    int specialSkin = SkinDatabaseTypes::carrierSpecial;  // the special skin kind: an owned one ends the choice (scene)
    eng::Ref<CarrierServer> server;     // the worker (on the same object when unset)

    // "serverSkins", "specialSkin", "server"
    void fields(eng::FieldVisitor& v) override;

    // Chooses and shows the skin (see Skin.h); with no owned carrier skin nothing changes. The text
    // argument is not used. Called when the worker starts.
    void UpdateCarrierSkins(const std::string& unused);
};

}  // namespace fp
