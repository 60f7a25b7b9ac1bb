#pragma once
// Every preference-store key the game uses, with its type and the default a missing key reads as.
//
// Sections: key kinds · global keys (never wiped) · level-scoped keys (registered through the game
// manager's level-scoped reads and wiped when the level is completed) · composed keys.
//
// A composed key is a plain concatenation without separators: a prefix (an object's position
// text, an object name or an id in decimal) followed by the part given here, or the part followed
// by the suffix, as each entry says. Position text: frame/PositionText.h.
#include <string>
#include <string_view>

namespace fp::keys {

// ---- key kinds ----
struct IntKey {
    std::string_view name;
    int def;
};
struct FloatKey {
    std::string_view name;
    float def;
};
struct StringKey {
    std::string_view name;
    std::string_view def;
};

// ---- global keys ----
inline constexpr IntKey PlayerLevel{"PlayerLevel", 1};       // levels completed plus one; only grows
inline constexpr StringKey BonusLevel{"BonusLevel", "empty"};  // pending bonus scene index, or "empty"
inline constexpr std::string_view kNoBonusLevel = "empty";
inline constexpr FloatKey AdTimer{"AdTimer", 0.0f};          // interstitial timer carried between runs, seconds
inline constexpr IntKey SoundOn{"SoundOn", 1};               // sound effects on (1) or off (0)
inline constexpr IntKey MusicOn{"MusicOn", 1};
inline constexpr IntKey HapticOn{"HapticOn", 0};
inline constexpr IntKey PlayerSkate{"PlayerSkate", 0};       // 1 once the player owns the skate
inline constexpr StringKey Player{"Player", "0_3"};          // player upgrade record
inline constexpr IntKey CarryBonusFromTask{"CarryBonusFromTask", 0};         // extra carried items
inline constexpr IntKey MoneyMultiplierFromTask{"MoneyMultiplierFromTask", 100};  // percent
inline constexpr StringKey ClaimedTasksWithAd{"ClaimedTasksWithAd", ""};
inline constexpr StringKey ClaimedTasksWithoutAd{"ClaimedTasksWithoutAd", ""};
inline constexpr StringKey RewardTime{"RewardTime", "empty"};  // "RewardTime" + day number
inline constexpr IntKey CashierSold{"CashierSold", 0};       // 1 once the cashier is hired
inline constexpr IntKey Levelx{"Levelx", 0};                 // end-of-level tutorial step; only read

// ---- level-scoped keys ----
inline constexpr FloatKey Time{"Time", 0.0f};                // seconds played in the level
inline constexpr IntKey ConsumerCount{"ConsumerCount", 0};   // customers served in the level
inline constexpr IntKey PlayerMoney{"playerMoney", 0};
inline constexpr IntKey IsNewLevel{"isNewLevel", 1};         // 1 until the first start reset the money box
inline constexpr IntKey DepositMoney{"DepositMoney", 0};     // money in the money box
inline constexpr IntKey WillMoneySpawn{"willMoneySpawn", 0};
inline constexpr StringKey BoxesArea{"BoxesArea", "0_150"};  // box supply upgrade record
inline constexpr StringKey MoneySaver{"MoneySaver", "0_300"};  // money box upgrade record
inline constexpr StringKey ServerPumper{"ServerPumper", "0_20_1_0_1"};
inline constexpr StringKey ServerCarrier{"ServerCarrier", "0_20_1_0_1"};       // as the upgrade zone reads it
inline constexpr StringKey ServerCarrierStats{"ServerCarrier", "0_20_1_0"};    // as the worker stats read it
inline constexpr IntKey PumperJustBought{"PumperJustBought", 0};
inline constexpr IntKey CarrierJustBought{"CarrierJustBought", 0};
inline constexpr StringKey PumperisSold{"PumperisSold", "0_0"};
inline constexpr StringKey CarrierisSold{"CarrierisSold", "0_0"};
inline constexpr IntKey SinglePumpisSold{"SinglePumpisSold", 0};
inline constexpr IntKey MultiplePumpisSold{"MultiplePumpisSold", 0};
inline constexpr IntKey WatermelonPumpisSold{"WatermelonPumpisSold", 0};
inline constexpr IntKey BananaPumpisSold{"BananaPumpisSold", 0};
inline constexpr IntKey MoneyBoxisSold{"MoneyBoxisSold", 0};
inline constexpr IntKey IceCreamStandSold{"IceCreamStandSold", 0};
inline constexpr IntKey AmusementParkUnlocked{"AmusementParkUnlocked", 0};
inline constexpr IntKey RegisterMoney{"RegisterMoney", 0};   // also written with the plain store
inline constexpr IntKey IceCreamMoney{"IceCreamMoney", 0};
inline constexpr IntKey CurrentAmount{"CurrentAmount", 0};   // progress of the current task
inline constexpr IntKey RecievedGiftCount{"RecievedGiftCount", 0};
inline constexpr IntKey StoryShown{"StoryShown", 0};
inline constexpr IntKey Tutorial{"Tutorial", 0};             // first-level tutorial step
inline constexpr IntKey Level2{"Level2", 0};                 // tutorial step of that level
inline constexpr IntKey Level3{"Level3", 0};
inline constexpr IntKey Level4{"Level4", 0};
inline constexpr IntKey Level5{"Level5", 0};

// ---- composed level-scoped keys: prefix + part ----
inline constexpr IntKey PaidCoin{"PaidCoin", 0};             // position text + "PaidCoin"
inline constexpr StringKey SlideRecord{"Slide", "0_55"};     // slide object name + "Slide", as the slide reads it
inline constexpr StringKey SlideUpgradeRecord{"Slide", "0_2"};  // the same key as its upgrade zone reads it
inline constexpr StringKey Prod{"Prod", "0_3_3_35"};         // position text + "Prod": pump upgrade record
inline constexpr StringKey ProdData{"ProdData", "0_0"};      // position text + "ProdData"; only read
inline constexpr IntKey OldInput{"OldInput", 0};             // position text + "OldInput"
inline constexpr IntKey OldOutput{"OldOutput", 0};           // position text + "OldOutput"
inline constexpr IntKey Proccessing{"Proccessing", 0};       // position text + "Proccessing"
inline constexpr IntKey SlideisSold{"SlideisSold", 0};       // slide id + "SlideisSold"

// ---- composed level-scoped keys: part + suffix ----
inline constexpr IntKey AmusementPoolSold{"AmusementPoolSold-", 0};  // + id
inline constexpr IntKey CannonSold{"CannonSold-", 0};                // + id
inline constexpr IntKey DropSlideSold{"DropSlideSold-", 0};          // + id
inline constexpr IntKey OldMoney{"OldMoney", 0};                     // + position text
inline constexpr IntKey TicketCount{"TicketCount", 0};               // + position text

// The key `prefix` + `part` (or `part` + suffix: pass them in the order of the key).
inline std::string compose(std::string_view first, std::string_view second) {
    std::string k;
    k.reserve(first.size() + second.size());
    k.append(first);
    k.append(second);
    return k;
}

}  // namespace fp::keys
