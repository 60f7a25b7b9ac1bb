/*
 * Runs an endless check loop that stops and resumes the level with the network. start launches
 * watch only in the checked cohorts; watch calls Check, which sets the panel, the time scale and
 * the shared GameManager flags. With no manager, only the panel and the time scale change.
 */
#include "frame/InternetConnectionManager.h"

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PublishingServices.h"
#include "engine/World.h"
#include "frame/BackButton.h"
#include "frame/Cohorts.h"
#include "frame/GameManager.h"

namespace fp {

void InternetConnectionManager::fields(eng::FieldVisitor& v) {
    v.field("offlinePanel", offlinePanel);
    v.field("checkDuration", checkDuration);
}

void InternetConnectionManager::start() {
    if (cohorts::isCheckInternet(engine().services().cohort())) startRoutine(watch());
}

eng::Routine InternetConnectionManager::watch() {
    co_await eng::secondsUnscaled(kFirstCheckAfter);
    for (;;) {
        Check();
        co_await eng::secondsUnscaled(checkDuration);
    }
}

void InternetConnectionManager::Check() {
    const bool online = engine().networkReachable();
    if (eng::Object* p = offlinePanel.get()) p->setActive(!online);
    engine().time().timeScale = online ? 1.0f : 0.0f;
    GameManager* gm = GameManager::gm;
    if (!gm) return;
    if (!online) {
        gm->isPaused = true;
        gm->canAdTimerIncrease = false;
        return;
    }
    // A screen or an advertisement still open keeps the game paused; its own close releases it.
    if (!engine().services().showing().empty() || BackButton::anyScreenOpen(world())) return;
    // Reached on every online check, not just after an outage, so a pause that no open screen or
    // advertisement accounts for ends here.
    gm->isPaused = false;
    gm->canAdTimerIncrease = true;
}

}  // namespace fp
