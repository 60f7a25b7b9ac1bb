#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "economy/PlayerUpgrade.h"
#include "tests/CaseName.h"
#include "tests/economy/UpgradeParts.h"

namespace {

using fp::PlayerUpgrade;
using paytest::PayInRig;

constexpr float kZoneZ = 4.0f;

const std::string kPaidKey = "(0.0, 1.0, 4.0)PaidCoin";

// A level with the player's capacity upgrade zone 4 units ahead of the player. Stored values the
// level reads are set before it is built.
struct PlayerLevel {
    PayInRig rig{{}};
    PlayerUpgrade* upgrade = nullptr;

    explicit PlayerLevel(int coins = 0, const std::function<void(PayInRig&)>& stored = {}) {
        rig.extend = [this](PayInRig& r) {
            upgrade = &econtest::upgradeZone<PlayerUpgrade>(r, "CapacityZone", eng::Vec3(0, 1, kZoneZ));
        };
        if (stored) stored(rig);
        rig.build(coins);
    }
    fp::Purchase& zone() { return *upgrade->purchase; }
    bool buy() {
        rig.walkTo(kZoneZ);
        const int before = rig.pm->level;
        const bool bought = rig.runUntil([&] { return rig.pm->level > before; }, 8.0f);
        rig.walkTo(0);
        return bought;
    }
    int events(const std::string& name) const {
        const auto names = rig.eventNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
};

// The player's maxLevel is a scene value (3 unless set); the rig's player is made inside the
// build, so a test that needs another one sets it and lets the zone check itself again, as a
// tutorial does after changing a table.
void setPlayerMaxLevel(PlayerLevel& l, int maxLevel) {
    l.rig.pm->maxLevel = maxLevel;
    l.upgrade->isCheck = false;
    l.upgrade->Check();
}

TEST(PlayerUpgrade, ANewGameStartsAtLevelZeroCarryingFiveForAHundred) {
    PlayerLevel l;
    setPlayerMaxLevel(l, 10);
    EXPECT_EQ(l.rig.pm->level, 0);
    EXPECT_EQ(l.rig.inv->maxItem, 5) << "capacity 3 and the two extra items";
    EXPECT_EQ(l.zone().price, 100);
    EXPECT_EQ(econtest::levelLabel(*l.upgrade), "LV0");
    EXPECT_FALSE(l.zone().isFinish);
    EXPECT_FALSE(econtest::maxShown(*l.upgrade));
    EXPECT_EQ(l.rig.prefs().getString("Player", "absent"), "0_3");
    const auto& open = l.rig.gm->purchaseList;
    EXPECT_NE(std::find(open.begin(), open.end(), eng::Ref<fp::Purchase>(&l.zone())), open.end());
}

TEST(PlayerUpgrade, BuyingALevelRaisesTheCapacityAndAsksTheNextPrice) {
    PlayerLevel l(250);
    setPlayerMaxLevel(l, 10);
    ASSERT_TRUE(l.buy());
    EXPECT_EQ(l.rig.pm->level, 1);
    EXPECT_EQ(l.rig.inv->maxItem, 6);
    EXPECT_EQ(l.rig.prefs().getString("Player", ""), "1_4");
    EXPECT_EQ(l.zone().price, 200);
    EXPECT_EQ(econtest::levelLabel(*l.upgrade), "LV1");
    EXPECT_EQ(l.rig.inv->GetCoin(), 150);
    EXPECT_EQ(l.events("level1-UpgradePlayer"), 1);
    EXPECT_EQ(l.upgrade->eventName(), "UpgradePlayer");
}

TEST(PlayerUpgrade, LevelTenCarriesThirteenAndShowsTheMaxSign) {
    PlayerLevel l(0, [](PayInRig& r) { r.prefs().setString("Player", "10_13"); });
    setPlayerMaxLevel(l, 10);
    EXPECT_EQ(l.rig.pm->level, 10);
    EXPECT_EQ(l.rig.inv->maxItem, 15) << "capacity 13 and the two extra items";
    EXPECT_TRUE(l.zone().isFinish);
    EXPECT_TRUE(econtest::maxShown(*l.upgrade));
    EXPECT_FALSE(econtest::priceShown(*l.upgrade));
    EXPECT_FALSE(l.upgrade->levelText->object().activeSelf());
    EXPECT_FALSE(l.zone().bubbleText->activeSelf());
    // A finished zone takes nothing.
    l.rig.inv->SetCoin(500);
    l.rig.walkTo(kZoneZ);
    l.rig.run(4.0f);
    EXPECT_EQ(l.rig.inv->GetCoin(), 500);
}

TEST(PlayerUpgrade, ThePlayersMaxLevelEndsTheUpgradesEarlier) {
    PlayerLevel l(0, [](PayInRig& r) { r.prefs().setString("Player", "3_6"); });
    setPlayerMaxLevel(l, 3);
    EXPECT_EQ(l.rig.inv->maxItem, 8) << "level 3's capacity still applies";
    EXPECT_TRUE(l.zone().isFinish);
    EXPECT_TRUE(econtest::maxShown(*l.upgrade));
}

// A damaged record, or a level beyond the table, reads as "0_3": the player carries 5, the zone
// asks the first price less what was already paid into it, and the wallet is untouched.
struct DamagedCase {
    std::string stored;
};
class PlayerUpgradeDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(PlayerUpgradeDamaged, ReadsAsTheDefaultRecordAndKeepsTheMoney) {
    const std::string stored = GetParam().stored;
    testing::internal::CaptureStderr();
    PlayerLevel l(70, [&stored](PayInRig& r) {
        r.prefs().setString("Player", stored);
        r.prefs().setInt(kPaidKey, 30);
    });
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\"Player\""), std::string::npos) << "the warning names the key: " << log;
    EXPECT_EQ(l.rig.pm->level, 0);
    EXPECT_EQ(l.rig.inv->maxItem, 5);
    EXPECT_EQ(l.zone().price, 70) << "100 less the 30 paid";
    EXPECT_EQ(econtest::levelLabel(*l.upgrade), "LV0");
    EXPECT_EQ(l.rig.prefs().getString("Player", ""), "0_3");
    EXPECT_EQ(l.rig.inv->GetCoin(), 70);
    // The zone goes on selling from there.
    ASSERT_TRUE(l.buy());
    EXPECT_EQ(l.rig.pm->level, 1);
    EXPECT_EQ(l.rig.inv->GetCoin(), 0);
}

INSTANTIATE_TEST_SUITE_P(Records, PlayerUpgradeDamaged,
                         ::testing::Values(DamagedCase{"x_3"}, DamagedCase{"15_18"}, DamagedCase{"-2_3"},
                                           DamagedCase{"2.5_3"}, DamagedCase{"4"}),
                         [](const auto& info) { return fptest::caseName("stored " + info.param.stored); });

}  // namespace
