#pragma once
// ServerHireZone: what the carrier and pumper hire zones (BuyCarrierServer, BuyPumperServer) share.
// A hire creates one worker from the worker template at `spawnPos` in WAIT, lists it with the game
// manager, stores the hire and shows the kind's worker upgrade zone (`upgradeArea`, inactive until
// the first hire) in its place. The worker upgrade hands back to this zone at worker levels 2, 5
// and 8 (ServerUpgrade), so one zone serves every hire of its kind.
//
// Stored (level-scoped): the hire record ("CarrierisSold" / "PumperisSold", default "0_0"): a flag,
// 1 once a worker of the kind was hired in this level, and how many were, joined by "_"; also
// "CarrierJustBought" / "PumperJustBought" = 1 right after a hire (the worker upgrade clears it).
// Restoring (Check, once) re-creates that many workers, at the player's position in the cohorts
// "DontDeleteServers - Android" and "DontDeleteServers - iOS"; a count outside 0…4 (a damaged
// record) is reported and clamped, since a level never hires more than four of a kind.
#include <functional>
#include <string>
#include <string_view>

#include "economy/IAction.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "frame/Keys.h"

namespace fp {

class Purchase;

// The task system's hire count (ProgressionManager.HireServer(type), type 0 carrier, 1 pumper,
// 2 cashier), set by the level's task manager when it wakes; unset, a hire counts nothing.
struct HireServerHook {
    static inline std::function<void(int type)> HireServer;
    static void Hire(int type) {
        if (HireServer) HireServer(type);
    }
};

class ServerHireZone : public eng::Component, public IAction {
public:
    static constexpr int kMostWorkers = 4;   // of one kind in a level (hire plus three hand-overs)

    // ---- scene ----
    eng::Ref<eng::Object> serverPrefab;      // the worker template to copy
    eng::Ref<eng::Object> spawnPos;          // where hired workers appear
    eng::Ref<eng::Object> upgradeArea;       // the kind's worker upgrade zone, inactive until the first hire
    eng::Ref<Purchase> upgradeScript;        // that zone's Purchase
    int type = 0;                            // worker type: 0 carrier, 1 pumper

    // ---- state ----
    eng::Ref<Purchase> purchase;             // the zone on this object, taken by Check()
    bool isStarted = false;                  // Check() has run: it restores only once

    void start() override;   // eventName; Check()

    // ---- IAction ----
    // When the hire record's flag is 1: finishes the zone, re-creates the hired workers (WAIT, listed),
    // shows the upgrade zone and hides this one. Silent; once per zone.
    void Check() override;
    // One more worker at spawnPos; the record "1_" + count; JustBought 1; the event + count; the hire
    // hook; the upgrade zone shown on cool-down; this zone finished and hidden.
    void Result() override;
    const std::string& eventName() const override { return eventName_; }

protected:
    // What differs by kind.
    virtual keys::StringKey HireKey() const = 0;           // "CarrierisSold" / "PumperisSold"
    virtual std::string_view JustBoughtKey() const = 0;    // "CarrierJustBought" / "PumperJustBought"
    virtual std::string_view HiredEvent() const = 0;       // "CarrierHired" / "UnloaderHired"
    virtual std::string_view EventString() const = 0;      // "HireCarrier" / "HirePumper"
    // Sets the new worker's state to WAIT and adds it to the game manager's list of its kind;
    // false when the copy has no worker component of the kind.
    virtual bool Enlist(eng::Object& worker) = 0;

    void hireFields(eng::FieldVisitor& v);

private:
    void Spawn(eng::Vec3 at);
    int StoredCount(bool& hired);
    std::string eventName_;
};

}  // namespace fp
