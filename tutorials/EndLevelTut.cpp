/*
 * Runs a three-state guide that tells the player when the next level is affordable. start() fills
 * the unset references and reads the saved state; update() first points the foot indicator at the
 * arrow, then tests the current state. The states run one way: enough coins bring up the arrow and
 * title, and the end of the level action hides them. State changes stay in memory, so a restart
 * depends on the stored value alone.
 */
#include "tutorials/EndLevelTut.h"

#include <cmath>

#include "economy/CheckBuying.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/Tween.h"
#include "engine/UIText.h"
#include "engine/World.h"
#include "frame/Keys.h"
#include "player/PlayerInventory.h"
#include "player/TargetIndicator.h"
#include "progression/BuyLevel.h"

namespace fp {

void EndLevelTut::fields(eng::FieldVisitor& v) {
    v.field("pos", pos);
    v.field("arrow", arrow);
    v.field("arrowBase", arrowBase);
    v.field("titleText", titleText);
    v.field("canvas", canvas);
    v.field("checkBuy", checkBuy);
    v.field("player", player);
    v.field("indicator", indicator);
    v.field("buyLevel", buyLevel);
    v.field("finaldoorCost", finaldoorCost);
    v.field("state", state);
}

void EndLevelTut::start() {
    if (!arrowBase)
        if (eng::Object* a = arrow.get()) arrowBase = eng::Ref<eng::Object>(a->child(0));
    if (!player) player = eng::Ref<eng::Object>(world().findWithTag("Player"));
    if (!indicator) indicator = eng::Ref<TargetIndicator>(world().findObjectOfType<TargetIndicator>(true));
    if (!checkBuy) checkBuy = eng::Ref<CheckBuying>(CheckBuying::shared);
    const int stored = engine().prefs().getInt(keys::Levelx.name, keys::Levelx.def);
    // The range is tested before the cast, so update() sees only named states: 2 gives FINISH,
    // while 3 or -1 gives WAITFINALDOOR.
    state = stored >= 0 && stored <= static_cast<int>(State::FINISH) ? static_cast<State>(stored) : State::WAITFINALDOOR;
    if (state == State::FINISH)
        if (CheckBuying* c = checkBuy.get()) c->OpenAll();
    if (eng::Object* a = arrow.get()) a->setActive(false);
}

void EndLevelTut::update() {
    if (TargetIndicator* ind = indicator.get()) {
        eng::Object* a = arrow.get();
        const eng::Vec3 at = ind->object().position();
        // Height is left out of the distance. An offset of 3 in x and 4 in z gives 5, which is not
        // beyond the range, so the indicator stays off. A missing or hidden arrow counts as near.
        const bool far = a && a->activeSelf() && std::hypot(a->position().x - at.x, a->position().z - at.z) > kIndicatorRange;
        if (ind->object().activeSelf() != far) ind->object().setActive(far);
        if (far) ind->SetPos(a);
    }
    switch (state) {
        case State::WAITFINALDOOR: {
            const PlayerInventory* inv = inventory();
            if (inv && inv->coin >= finaldoorCost) {
                showGuide(true);
                if (eng::UIText* t = titleText.get()) t->setText("You can unlock the next level");
                eng::Object* a = arrow.get();
                if (a && !pos.empty() && pos[0]) a->setPosition(pos[0]->position());
                if (eng::Object* base = arrowBase.get()) {
                    // Any earlier tween is cancelled and the base put back at zero first;
                    // otherwise the new bob would start from wherever the old one had left it.
                    engine().tweens().cancel(base);
                    base->setLocalPosition(eng::Vec3(0));
                    engine().tweens().localMoveY(arrowBase, -kBobDrop, kBobLeg).loops(-1, eng::LoopType::PingPong);
                }
                state = State::BUYFINALDOOR;
            }
            break;
        }
        case State::BUYFINALDOOR: {
            const BuyLevel* b = buyLevel.get();
            // An unset action counts as finished too, so the guide does not stay up waiting for
            // something the scene lacks.
            if (!b || !b->isActiveAndEnabled()) {
                showGuide(false);
                state = State::FINISH;
            }
            break;
        }
        case State::FINISH: break;
    }
}

void EndLevelTut::showGuide(bool on) {
    if (eng::Object* a = arrow.get()) a->setActive(on);
    if (eng::Object* c = canvas.get()) c->setActive(on);
}

const char* EndLevelTut::StateName(State s) {
    switch (s) {
        case State::WAITFINALDOOR: return "WAITFINALDOOR";
        case State::BUYFINALDOOR: return "BUYFINALDOOR";
        case State::FINISH: return "FINISH";
    }
    return "?";
}

PlayerInventory* EndLevelTut::inventory() const {
    eng::Object* p = player.get();
    return p ? p->get<PlayerInventory>() : nullptr;
}

}  // namespace fp
