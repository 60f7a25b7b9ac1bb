/*
 * Switches a shared panel on at request and off again by timer or early close; both ways end in
 * closeScreen, which clears isOpen so that the next request is accepted.
 */
#include "progression/RewardedAdUIManager.h"

#include "engine/Fields.h"
#include "engine/Object.h"

namespace fp {

RewardedAdUIManager* RewardedAdUIManager::instance = nullptr;

void RewardedAdUIManager::fields(eng::FieldVisitor& v) { v.field("popUpPanel", popUpPanel); }

void RewardedAdUIManager::wake() { instance = this; }

void RewardedAdUIManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void RewardedAdUIManager::OpenPopUP() {
    if (isOpen) return;
    isOpen = true;
    if (eng::Object* p = popUpPanel.get()) p->setActive(true);
    hiding_ = startRoutine(hideLater());
}

eng::Routine RewardedAdUIManager::hideLater() {
    co_await eng::secondsUnscaled(kShowSeconds);
    closeScreen();
}

void RewardedAdUIManager::closeScreen() {
    // An early close has to stop the timer: closed at 1 s and reopened at 1.5 s, the pop-up would
    // otherwise be hidden by the old timer at 2 s.
    hiding_.stop();
    if (eng::Object* p = popUpPanel.get()) p->setActive(false);
    isOpen = false;
}

}  // namespace fp
