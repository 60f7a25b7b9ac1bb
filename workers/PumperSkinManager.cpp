/*
 * Dresses a pumper from the skin list in the save singleton, leaving choice and skates to
 * wearWalkerSkin; without a save instance it returns before touching any model.
 */
#include "workers/PumperSkinManager.h"

#include "engine/Fields.h"
#include "engine/Object.h"
#include "frame/AutoSave.h"
#include "workers/PumperServer.h"

namespace fp {

void PumperSkinManager::fields(eng::FieldVisitor& v) {
    v.field("serverSkins", serverSkins);
    v.field("specialSkin", specialSkin);
    v.field("server", server);
}

void PumperSkinManager::UpdatePumperSkins(const std::string&) {
    if (!server) server = get<PumperServer>();
    const AutoSave* save = AutoSave::instance;
    if (!save) return;
    wearWalkerSkin(serverSkins, save->_pumperSkins, specialSkin, server.get());
}

}  // namespace fp
