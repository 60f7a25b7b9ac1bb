#pragma once
// BuyCarrierServer: the carriers' hire zone (see ServerHireZone for the whole road of a hire).
//
// Stored: "CarrierisSold" ("flag_count", default "0_0"), "CarrierJustBought" (1 right after a hire).
// Event: "CarrierHired" + the count of carriers hired in this level ("CarrierHired2"); eventName "HireCarrier".
// Workers made here are CarrierServer copies of `serverPrefab`, in WAIT, listed in the game
// manager's carrierServer.
#include "economy/ServerHireZone.h"

namespace fp {

class ServerUpgrade;

class BuyCarrierServer : public eng::ComponentOf<BuyCarrierServer, ServerHireZone> {
public:
    eng::Ref<ServerUpgrade> serverUpgrade;   // the ServerUpgrade on upgradeArea (scene)

    BuyCarrierServer() { type = 0; }

    // "serverPrefab", "spawnPos", "upgradeArea", "upgradeScript", "type", "serverUpgrade"
    void fields(eng::FieldVisitor& v) override;

protected:
    keys::StringKey HireKey() const override { return keys::CarrierisSold; }
    std::string_view JustBoughtKey() const override { return keys::CarrierJustBought.name; }
    std::string_view HiredEvent() const override { return "CarrierHired"; }
    std::string_view EventString() const override { return "HireCarrier"; }
    bool Enlist(eng::Object& worker) override;
};

}  // namespace fp
