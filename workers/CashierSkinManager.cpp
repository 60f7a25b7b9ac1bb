/*
 * Picks an owned cashier skin through chooseSkin and points the worker's anim at that entry's
 * animator, which CashierServer then drives.
 */
#include "workers/CashierSkinManager.h"

#include "engine/Animator.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "frame/AutoSave.h"
#include "workers/CashierServer.h"

namespace fp {

void CashierSkinManager::fields(eng::FieldVisitor& v) {
    v.field("serverSkins", serverSkins);
    v.field("specialSkin", specialSkin);
    v.field("server", server);
}

void CashierSkinManager::UpdateCashierSkins(const std::string&) {
    if (!server) server = get<CashierServer>();
    const AutoSave* save = AutoSave::instance;
    if (!save) return;
    const int chosen = chooseSkin(serverSkins, save->_cashierSkins, specialSkin, false);
    // A negative index means that no skin was chosen; the worker then keeps the animator it had.
    if (chosen < 0 || !server) return;
    if (static_cast<std::size_t>(chosen) < serverSkins.size())
        server->anim = serverSkins[static_cast<std::size_t>(chosen)].skinAnimator;
}

}  // namespace fp
