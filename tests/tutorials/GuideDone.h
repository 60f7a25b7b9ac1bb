#pragma once
// For tests of a later level that are about something else than its guide: the guide's stored step
// set to its wait for the level price, as when a player has done with it, so the level's zones are
// all open, the wallet keeps what is stored and the guide holds nothing back.
#include <string>

#include "engine/PreferenceStore.h"
#include "engine/World.h"
#include "tutorials/Level2Tut.h"
#include "tutorials/Level3Tut.h"
#include "tutorials/Level4Tut.h"
#include "tutorials/Level5Tut.h"

namespace guide {

inline void guideDone(eng::PreferenceStore& prefs, int level) {
    if (level == 2) prefs.setInt("Level2", static_cast<int>(fp::Level2Tut::State::WAITFINAL));
    else if (level == 3) prefs.setInt("Level3", static_cast<int>(fp::Level3Tut::State::WAITFINAL));
    else if (level == 4) prefs.setInt("Level4", static_cast<int>(fp::Level4Tut::State::WAITFINAL));
    else if (level >= 5) prefs.setInt("Level5", static_cast<int>(fp::Level5Tut::State::WAITFINAL));
}

// The level's guide (if any) has run its step's entry, which may set the customers' VIP chance: a
// test's own setting made after this stays.
inline bool guideSettled(eng::World& world) {
    const fp::LevelGuide* g = world.findObjectOfType<fp::Level4Tut>();
    if (!g) g = world.findObjectOfType<fp::Level5Tut>();
    return !g || (g->started() && g->isMove);
}

}  // namespace guide
