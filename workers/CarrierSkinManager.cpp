/*
 * Hands the scene's skin list, the save record's owned skins and the worker to wearWalkerSkin,
 * which does the choosing.
 */
#include "workers/CarrierSkinManager.h"

#include "engine/Fields.h"
#include "engine/Object.h"
#include "frame/AutoSave.h"
#include "workers/CarrierServer.h"

namespace fp {

void CarrierSkinManager::fields(eng::FieldVisitor& v) {
    v.field("serverSkins", serverSkins);
    v.field("specialSkin", specialSkin);
    v.field("server", server);
}

void CarrierSkinManager::UpdateCarrierSkins(const std::string&) {
    if (!server) server = get<CarrierServer>();
    const AutoSave* save = AutoSave::instance;
    // Without a save record the worker keeps its present look.
    if (!save) return;
    wearWalkerSkin(serverSkins, save->_carrierSkins, specialSkin, server.get());
}

}  // namespace fp
