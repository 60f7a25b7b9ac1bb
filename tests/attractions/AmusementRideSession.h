#pragma once
// The shipped amusement level 14 run headless with its park already open (stored as opened earlier
// in the level), for the ticket rides: a ride's ticket stand can be given a stored count before the
// level loads, and the ride's parts are looked up by their scene names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/World.h"
#include "frame/PositionText.h"
#include "tests/scenario/ParkSession.h"

namespace ridetest {

inline const std::vector<std::string> kAmusementCohort = {"--cohort", "AmusementPark - iOS"};
inline const std::string kLevel = "Level14";  // stored level 2 in the amusement cohort

// Where amusement.py puts the stands: each ride's spot + (0, 0, -9).
inline const eng::Vec3 kPoolCarsStand{-18, 0, 81};
inline const eng::Vec3 kRiverStand{18, 0, 81};

struct RidePark {
    scenario::RunFolder folder;
    scenario::ParkSession s{folder, "", "run", kAmusementCohort};

    // Opens the park in the stored level and puts `tickets` on the stand at `stand` before the level
    // loads; runs until the level is there.
    bool load(eng::Vec3 stand, int tickets) {
        if (!s.ok()) return false;
        s.prefs().setInt("PlayerLevel", 2);
        s.prefs().setInt("AmusementParkUnlocked", 1);
        s.prefs().setInt("TicketCount" + fp::positionText(stand), tickets);
        if (!s.runUntil([&] { return s.sceneName() == kLevel; }, 10)) return false;
        s.frame();
        return true;
    }
    template <class T>
    T* component(const std::string& name) {
        eng::Object* o = s.world().findByName(name, true);
        return o ? o->get<T>() : nullptr;
    }
    template <class T>
    std::vector<T*> all() {
        return s.world().findObjectsOfType<T>(true);
    }
};

}  // namespace ridetest
