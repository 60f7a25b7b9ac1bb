#pragma once
// The amusement park of a shipped level (scene 18: stored level 6 in the "AmusementPark - iOS"
// cohort), run headless as the game runs it, for the whirlwind and dolphin pool tests. The park is
// opened before the level loads (the stored flag) or later by paying its zone's action; tickets can
// be waiting on a stand from the level's stored count, and the player can fetch more from the
// dispenser and carry them to a stand as a player does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attractions/amusement/AmusementParkMoneyZone.h"
#include "attractions/amusement/TicketControlPoint.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "player/PlayerInventory.h"
#include "tests/scenario/ParkSession.h"

namespace whirltest {

struct ParkOptions {
    bool parkOpen = true;     // "AmusementParkUnlocked" stored as 1
    int whirlwindTickets = 0; // on the whirlwind's stand at level start
    int dolphinTickets = 0;   // on the dolphin pool's stand at level start
};

// Stand positions as the scene places them (their stored counts are keyed by position).
inline const char* const kWhirlwindStandKey = "TicketCount(-18.0, 0.0, 61.0)";
inline const char* const kDolphinStandKey = "TicketCount(18.0, 0.0, 61.0)";

struct Park {
    scenario::RunFolder folder;
    scenario::ParkSession s;

    explicit Park(ParkOptions o = {}) : s(folder, "", "run", {"--cohort", "AmusementPark - iOS"}) {
        if (!s.ok()) return;
        s.prefs().setInt("PlayerLevel", 6);
        if (o.parkOpen) s.prefs().setInt("AmusementParkUnlocked", 1);
        if (o.whirlwindTickets) s.prefs().setInt(kWhirlwindStandKey, o.whirlwindTickets);
        if (o.dolphinTickets) s.prefs().setInt(kDolphinStandKey, o.dolphinTickets);
        loaded = s.runUntil([&] { return s.sceneName() == "Level18"; }, 10);
        s.frame();
    }
    bool loaded = false;

    double now() const { return s.clock(); }
    template <class F>
    bool runFor(double seconds, F&& done) {
        return s.runUntil(done, s.clock() + seconds);
    }
    void runFor(double seconds) { s.runTo(s.clock() + seconds); }

    template <class T>
    T* named(const std::string& name) {
        eng::Object* o = s.world().findByName(name, true);
        return o ? o->get<T>() : nullptr;
    }
    template <class T>
    std::vector<T*> active() {
        return s.world().findObjectsOfType<T>();
    }
    fp::PlayerInventory* player() {
        eng::Object* p = s.find("Player");
        return p ? p->get<fp::PlayerInventory>() : nullptr;
    }

    // Steers the joystick straight toward the object `name` until the player is within 0.4 of it.
    bool walkTo(const std::string& name, double limit = 20) {
        eng::Object* target = s.world().findByName(name, true);
        eng::Object* p = s.find("Player");
        if (!target || !p) return false;
        const bool there = runFor(limit, [&] {
            eng::Vec3 d = target->position() - p->position();
            d.y = 0;
            if (glm::length(d) <= 0.4f) return true;
            const eng::Vec3 n = glm::normalize(d);
            s.engine().input().setJoystick(eng::Vec2(n.x, n.z));
            return false;
        });
        s.engine().input().release();
        s.frame();
        return there;
    }
    // Takes a few tickets at the dispenser and walks them to the stand whose zone is `standZone`.
    bool carryTicketsTo(const std::string& standZone) {
        fp::PlayerInventory* inv = player();
        if (!inv || !walkTo("TicketArea")) return false;
        if (!runFor(2, [&] { return inv->tickets.size() >= 3; })) return false;
        return walkTo(standZone, 30);
    }
};

}  // namespace whirltest
