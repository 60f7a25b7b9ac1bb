/*
 * Drives the first scene from loading bar to level load. wake decides whether the network matters,
 * update fills the bar and asks for the load once, and loadWhenServicesReady defers LoadScene
 * until the services have started. isLoaded ends that part of update; when it ended on the offline
 * panel, only the TryToConnectInternet message starts the load.
 */
#include "frame/Intro.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/PublishingServices.h"
#include "engine/Random.h"
#include "engine/UIImage.h"
#include "frame/Cohorts.h"
#include "frame/Keys.h"
#include "frame/SceneChoice.h"

namespace fp {

void Intro::fields(eng::FieldVisitor& v) {
    v.field("loadingBar", loadingBar);
    v.field("loadingDelay", loadingDelay);
    v.field("offlinePanel", offlinePanel);
}

void Intro::wake() {
    engine().time().targetFrameRate = kTargetFrameRate;
    if (cohorts::isCheckInternet(engine().services().cohort())) willCheckInternetConnection = true;
}

void Intro::update() {
    // The factor is at most 1, so with loadingDelay 2 the bar needs about 2 to 4 seconds of
    // deltaTime.
    currentTime += engine().time().deltaTime * engine().random().range(0.5f, 1.0f);
    if (eng::UIImage* bar = loadingBar.get())
        bar->setFillAmount(loadingDelay > 0 ? std::clamp(currentTime / loadingDelay, 0.0f, 1.0f) : 1.0f);
    if (currentTime < loadingDelay || isLoaded) return;
    // Without the cohort flag a missing network does not hold up the load.
    if (!engine().networkReachable() && willCheckInternetConnection) {
        if (eng::Object* p = offlinePanel.get()) p->setActive(true);
    } else {
        loadWhenServicesReady();
    }
    isLoaded = true;
}

void Intro::loadWhenServicesReady() {
    // The callback can run after this object is gone, so it holds a Ref and tests it instead of
    // capturing this.
    eng::Ref<Intro> self = this;
    engine().services().onInitialisationFinished([self] {
        if (Intro* intro = self.get()) intro->LoadScene();
    });
}

bool Intro::receiveMessage(const std::string& method, const std::string&) {
    if (method != "TryToConnectInternet") return false;
    TryToConnectInternet();
    return true;
}

void Intro::TryToConnectInternet() {
    if (!engine().networkReachable()) return;
    isLoaded = true;
    if (eng::Object* p = offlinePanel.get()) p->setActive(false);
    loadWhenServicesReady();
}

void Intro::LoadScene() {
    eng::PreferenceStore& prefs = engine().prefs();
    level = prefs.getInt(keys::PlayerLevel.name, keys::PlayerLevel.def);
    const std::string bonus = prefs.getString(keys::BonusLevel.name, std::string(keys::BonusLevel.def));
    SceneChoiceInput in;
    in.storedLevel = level;
    in.fromFirstScene = true;
    in.cohort = engine().services().cohort();
    in.bonusLevel = bonus;
    loadChosenScene(engine(), in);
}

}  // namespace fp
