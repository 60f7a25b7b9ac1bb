/*
 * Keeps the stored hire record and the workers in the scene in step. Check() rebuilds workers from
 * the record at start, while Result() adds one worker and writes the raised count back. Both read
 * the record through StoredCount(), create workers through Spawn(), and end by swapping this zone
 * for the upgrade zone. They share isStarted, which stops a restore from running after a hire.
 */
#include "economy/ServerHireZone.h"

#include <algorithm>
#include <cstdio>

#include "economy/OpenZones.h"
#include "economy/Purchase.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PublishingServices.h"
#include "engine/World.h"
#include "frame/Cohorts.h"
#include "frame/CustomEventManager.h"
#include "frame/GameManager.h"
#include "production/LevelStore.h"

namespace fp {

void ServerHireZone::hireFields(eng::FieldVisitor& v) {
    v.field("serverPrefab", serverPrefab);
    v.field("spawnPos", spawnPos);
    v.field("upgradeArea", upgradeArea);
    v.field("upgradeScript", upgradeScript);
    v.field("type", type);
    v.field("isStarted", isStarted);
}

void ServerHireZone::start() {
    // Kept as a member because eventName() returns a reference to it.
    eventName_ = std::string(EventString());
    Check();
}

// The record's count, with `hired` its flag; a count out of range is reported and clamped.
int ServerHireZone::StoredCount(bool& hired) {
    const keys::StringKey key = HireKey();
    const std::string record = production::readLevelString(engine(), key.name, key.def);
    const auto f = production::recordFields(record);
    hired = production::recordInt(f, 0, 0) == 1;
    const int count = production::recordInt(f, 1, 0);
    // A record of "1_3" yields 3, and "1_9" yields 4; the stored text itself is not rewritten
    // here.
    const int kept = std::clamp(count, 0, kMostWorkers);
    if (kept != count)
        std::fprintf(stderr, "floatpark: warning: stored \"%s\" = \"%s\": worker count not in 0..%d; using %d\n",
                     std::string(key.name).c_str(), record.c_str(), kMostWorkers, kept);
    return kept;
}

void ServerHireZone::Spawn(eng::Vec3 at) {
    const eng::Object* templ = serverPrefab.get();
    if (!templ) return;
    eng::Object& worker = world().instantiate(*templ, at, eng::Quat(1, 0, 0, 0));
    // Enlisting comes before activation, so the worker is already in WAIT and listed when it
    // becomes active. A copy that fails to enlist is reported but still activated.
    if (!Enlist(worker)) {
        std::fprintf(stderr, "floatpark: warning: hire zone \"%s\": worker template \"%s\" has no worker of its kind\n",
                     object().name.c_str(), templ->name.c_str());
    }
    worker.setActive(true);
}

void ServerHireZone::Check() {
    if (isStarted) return;
    isStarted = true;
    // 1.
    purchase = get<Purchase>();
    bool hired = false;
    const int count = StoredCount(hired);
    // With no hire on record the zone stays open for purchase, yet isStarted remains set, so later
    // calls return at once.
    if (!hired) return;
    // 2.
    finishZone(purchase.get());
    // 3. Restored workers stand where the player is in the cohorts that keep them beside it.
    eng::Vec3 at = spawnPos ? spawnPos->position() : object().position();
    // Moves only restored workers; a fresh hire in Result() uses the spawn point in every cohort.
    // Without a tagged player the spawn point stays in use.
    if (cohorts::isEitherPlatform(engine().services().cohort(), "DontDeleteServers"))
        if (eng::Object* player = world().findWithTag("Player")) at = player->position();
    for (int i = 0; i < count; ++i) Spawn(at);
    // 4.
    if (eng::Object* up = upgradeArea.get()) up->setActive(true);
    object().setActive(false);
}

void ServerHireZone::Result() {
    purchase = get<Purchase>();
    isStarted = true;  // a later Check() must not restore on top of this hire
    // 1. and 2.
    finishZone(purchase.get());
    production::writeLevelInt(engine(), JustBoughtKey(), 1);
    // 3. and 4.
    bool hired = false;
    // The flag read here is ignored, since a hire writes it as 1 anyway. From the default "0_0"
    // the count becomes 1, the record "1_1", and the event name ends in 1.
    const int count = StoredCount(hired) + 1;
    Spawn(spawnPos ? spawnPos->position() : object().position());
    // 5.
    const std::string record = "1_" + std::to_string(count);
    // The game manager takes the record when there is one; otherwise it goes straight to the
    // preferences, so the hire is still stored.
    if (GameManager* gm = GameManager::gm)
        gm->AddDeletableString(HireKey().name, record);
    else
        engine().prefs().setString(HireKey().name, record);
    // 6.
    if (CustomEventManager* events = CustomEventManager::SharedInstance)
        events->SendCustomEvent(std::string(HiredEvent()) + std::to_string(count), true);
    HireServerHook::Hire(type);
    // 7.
    if (eng::Object* up = upgradeArea.get()) up->setActive(true);
    // The cool-down holds off payment until the player leaves, so someone still standing there
    // after the hire does not start paying for an upgrade at once.
    if (Purchase* upZone = upgradeScript.get()) upZone->onCoolDown = true;
    object().setActive(false);
}

}  // namespace fp
