// The shipped level scenes 6 to 13: each holds the attractions its level sells, and all of them
// share one park, since a wrapped level can load any of these scenes over another one's stored keys
// (pay-in zones keep their paid amount by position, unlocks by id).
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "attractions/cannon/CannonController.h"
#include "attractions/dropslide/DropSlideController.h"
#include "attractions/pool/PlayerPool.h"
#include "customers/SlideManager.h"
#include "economy/BuyMoneyBox.h"
#include "economy/Purchase.h"
#include "frame/GameManager.h"
#include "production/PumpManager.h"
#include "production/VipFloatProducer.h"
#include "progression/BuyLevel.h"
#include "tests/scenario/ParkSession.h"

namespace {

using scenario::ParkSession;
using scenario::RunFolder;

constexpr double kSceneWithin = 10;  // run seconds within which the intro hands over to the level

// One row of what a scene must hold. The counts include attractions not yet bought, pool and
// moneyBox mean exactly one or none, and nextBonus is compared with the game manager's
// isNextLevelBonus.
struct LateLevel {
    int level;
    int slides;
    int dropSlides;
    int cannons;
    bool pool;
    bool moneyBox;
    int levelPrice;
    bool nextBonus;
};

// Read the first row as Level6 with 5 slides, 1 drop slide, 1 cannon, no pool, no money box, a
// level zone priced 6000 and a bonus level next. Both tests below walk this table, so a new row is
// checked for its content and against the zones of the other scenes.
const std::vector<LateLevel> kLateLevels = {
    {6, 5, 1, 1, false, false, 6000, true},   {7, 5, 1, 0, false, true, 7000, false},
    {8, 5, 0, 2, false, false, 10000, false}, {9, 5, 2, 0, false, true, 12000, true},
    {10, 6, 0, 1, true, true, 14000, false},  {11, 6, 1, 1, false, true, 16000, false},
    {12, 6, 2, 1, false, false, 18000, true}, {13, 6, 2, 2, true, true, 20000, false},
};

// The level preference has to be written before frames run, because the intro decides from it
// which scene to hand over to. The result is false when the scene does not come up in time or the
// session has failed, and callers assert on it.
bool loadLevel(ParkSession& s, int level) {
    s.prefs().setInt("PlayerLevel", level);
    const std::string scene = "Level" + std::to_string(level);
    if (!s.runUntil([&] { return s.sceneName() == scene; }, kSceneWithin)) return false;
    s.frame();
    return !s.failed();
}

// The true argument takes in inactive objects too, which matters because attractions still for
// sale wait hidden.
template <class T>
int countOf(ParkSession& s) {
    return static_cast<int>(s.world().findObjectsOfType<T>(true).size());
}

// Climbs to the root first and then appends names on the way back, so a Pool under Park gives
// "/Park/Pool".
std::string pathOf(const eng::Object& o) {
    return (o.parent() ? pathOf(*o.parent()) : std::string()) + "/" + o.name;
}

// Where a zone stands, at the resolution its stored amount is keyed by.
std::string spotOf(const eng::Object& o) {
    const eng::Vec3 p = o.position();
    char text[96];
    // One decimal is kept, so an x of 2.26 reads as 2.3 and zones closer than that can fall on the
    // same spot.
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return text;
}

class LateLevels : public ::testing::TestWithParam<LateLevel> {};

TEST_P(LateLevels, HoldTheSlidesPumpsAndAttractionsTheLevelSells) {
    const LateLevel c = GetParam();
    RunFolder folder;
    ParkSession s(folder, "");
    ASSERT_TRUE(s.ok());
    ASSERT_TRUE(loadLevel(s, c.level));

    auto slides = s.world().findObjectsOfType<fp::SlideManager>(true);
    // An assertion rather than an expectation, since the next line indexes the first element.
    ASSERT_EQ(slides.size(), 1u);
    EXPECT_EQ(static_cast<int>(slides[0]->lockedSlides.size()), c.slides);
    auto pumps = s.world().findObjectsOfType<fp::PumpManager>(true);
    ASSERT_EQ(pumps.size(), 1u);
    EXPECT_EQ(pumps[0]->lockedPump.size(), 4u) << "single, multiple, watermelon and banana pumps";
    EXPECT_EQ(countOf<fp::VipFloatProducer>(s), 1) << "VIP groups need a unicorn";
    EXPECT_EQ(countOf<fp::DropSlideController>(s), c.dropSlides);
    EXPECT_EQ(countOf<fp::CannonController>(s), c.cannons);
    EXPECT_EQ(countOf<fp::PlayerPool>(s), c.pool ? 1 : 0);
    EXPECT_EQ(countOf<fp::BuyMoneyBox>(s), c.moneyBox ? 1 : 0);

    auto levels = s.world().findObjectsOfType<fp::BuyLevel>(true);
    ASSERT_EQ(levels.size(), 1u);
    fp::Purchase* levelZone = levels[0]->object().get<fp::Purchase>();
    ASSERT_NE(levelZone, nullptr);
    EXPECT_EQ(levelZone->price, c.levelPrice);
    ASSERT_NE(fp::GameManager::gm, nullptr);
    EXPECT_EQ(fp::GameManager::gm->isNextLevelBonus, c.nextBonus);
}

INSTANTIATE_TEST_SUITE_P(Scenes, LateLevels, ::testing::ValuesIn(kLateLevels),
                         [](const ::testing::TestParamInfo<LateLevel>& i) {
                             // The level number becomes the case's suffix, such as Level6, and
                             // gtest needs these suffixes to be unique, so a level may have one
                             // row only.
                             return "Level" + std::to_string(i.param.level);
                         });

TEST(LateLevelsShared, EveryZoneStandsOnOneSpotAtOnePriceInAllOfThem) {
    struct Seen {
        std::string spot;
        int price;
        int level;
    };
    std::map<std::string, Seen> byPath;       // zone path -> where it stood first
    std::map<std::string, std::string> bySpot;  // spot -> the zone path that stands there
    // The two maps outlive the loop while folder and session are new for each level, so nothing
    // stored by one scene can affect the next.
    for (const LateLevel& c : kLateLevels) {
        RunFolder folder;
        ParkSession s(folder, "");
        ASSERT_TRUE(s.ok());
        ASSERT_TRUE(loadLevel(s, c.level)) << "Level" << c.level;
        for (fp::Purchase* zone : s.world().findObjectsOfType<fp::Purchase>(true)) {
            const eng::Object& o = zone->object();
            const std::string path = pathOf(o), spot = spotOf(o);
            const bool levelZone = o.get<fp::BuyLevel>() != nullptr;
            // The first scene with a path fills the entry and later ones leave it alone, so each
            // later scene is compared with the first sighting.
            auto [at, first] = byPath.try_emplace(path, Seen{spot, zone->price, c.level});
            if (!first) {
                EXPECT_EQ(at->second.spot, spot) << path << " in Level" << c.level << " and Level" << at->second.level;
                // The zone that sells the next level is meant to differ in price, 6000 in Level6
                // against 7000 in Level7, so only its spot is compared.
                if (!levelZone) {
                    EXPECT_EQ(at->second.price, zone->price)
                        << path << " in Level" << c.level << " and Level" << at->second.level;
                }
            }
            // The reverse check: a spot already held by another path would make two different
            // zones share one stored amount.
            auto [holder, fresh] = bySpot.try_emplace(spot, path);
            if (!fresh) {
                EXPECT_EQ(holder->second, path) << "two zones share " << spot << " (Level" << c.level << ")";
            }
        }
    }
    // Keeps the test from passing emptily if the search for zones found few or none.
    EXPECT_GT(byPath.size(), 20u) << "the zones of pumps, slides, staff, upgrades and attractions";
}

}  // namespace
