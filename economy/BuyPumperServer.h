#pragma once
// BuyPumperServer: the pumpers' hire zone (see ServerHireZone for the whole road of a hire).
//
// Stored: "PumperisSold" ("flag_count", default "0_0"), "PumperJustBought" (1 right after a hire).
// Event: "UnloaderHired" + the count of pumpers hired in this level ("UnloaderHired2"); eventName "HirePumper".
// Workers made here are PumperServer copies of `serverPrefab`, in WAIT, listed in the game
// manager's pumperServer.
#include "economy/ServerHireZone.h"

namespace fp {


class BuyPumperServer : public eng::ComponentOf<BuyPumperServer, ServerHireZone> {
public:

    BuyPumperServer() { type = 1; }

    // "serverPrefab", "spawnPos", "upgradeArea", "upgradeScript", "type"
    void fields(eng::FieldVisitor& v) override;

protected:
    keys::StringKey HireKey() const override { return keys::PumperisSold; }
    std::string_view JustBoughtKey() const override { return keys::PumperJustBought.name; }
    std::string_view HiredEvent() const override { return "UnloaderHired"; }
    std::string_view EventString() const override { return "HirePumper"; }
    bool Enlist(eng::Object& worker) override;
};

}  // namespace fp
