#include "economy/CheckBuying.h"

#include "economy/Purchase.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "frame/GameManager.h"

namespace fp {

CheckBuying* CheckBuying::shared = nullptr;

void CheckBuying::fields(eng::FieldVisitor& v) { v.field("dontCheck", dontCheck); }

void CheckBuying::wake() { shared = this; }

void CheckBuying::onDestroy() {
    if (shared == this) shared = nullptr;
}

void CheckBuying::CheckBuy() {
    if (dontCheck) return;
    OpenAll();
}

void CheckBuying::CloseAll() {
    GameManager* gm = GameManager::gm;
    if (!gm) return;
    // A copy: hiding a zone may change the list.
    const std::vector<eng::Ref<Purchase>> zones = gm->purchaseList;
    for (auto it = zones.rbegin(); it != zones.rend(); ++it)
        if (Purchase* z = it->get()) z->object().setActive(false);
}

void CheckBuying::OpenAll() {
    GameManager* gm = GameManager::gm;
    if (!gm) return;
    // A copy: a zone shown for the first time may restore itself and leave the list (and may show
    // the open zones again, which takes the next kept copy).
    const std::size_t depth = openDepth_++;
    if (openCopies_.size() <= depth) openCopies_.resize(depth + 1);
    openCopies_[depth].assign(gm->purchaseList.begin(), gm->purchaseList.end());
    for (std::size_t i = openCopies_[depth].size(); i-- > 0;)
        if (Purchase* z = openCopies_[depth][i].get(); z && !z->isFinish) z->object().setActive(true);
    openCopies_[depth].clear();  // no zone kept alive by the copy
    --openDepth_;
}

}  // namespace fp
