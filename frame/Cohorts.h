#pragma once
// The cohort strings the frame compares with the publishing services' answer (exact equality;
// any other value, the empty string included, is the default behaviour). Each switch accepts an
// iOS and an Android form of one cohort name.
#include <string>
#include <string_view>

namespace fp::cohorts {

inline constexpr std::string_view AmusementParkIos = "AmusementPark - iOS";
inline constexpr std::string_view AmusementParkAndroid = "AmusementPark - Android";
inline constexpr std::string_view BundleNewLevelsIos = "BundleNewLevels - iOS";
inline constexpr std::string_view BundleNewLevelsAndroid = "BundleNewLevels - Android";
inline constexpr std::string_view CheckInternetIos = "CheckInternet - iOS";
inline constexpr std::string_view CheckInternetAndroid = "CheckInternet - Android";
inline constexpr std::string_view Level1AdIos = "Level1Ad - iOS";
inline constexpr std::string_view Level1AdAndroid = "Level1Ad - Android";

// True when `cohort` is `name` + " - iOS" or `name` + " - Android" (e.g. name "BundleNewLevels").
inline bool isEitherPlatform(std::string_view cohort, std::string_view name) {
    if (cohort.size() <= name.size() || cohort.substr(0, name.size()) != name) return false;
    const std::string_view rest = cohort.substr(name.size());
    return rest == " - iOS" || rest == " - Android";
}

inline bool isAmusementPark(std::string_view c) { return c == AmusementParkIos || c == AmusementParkAndroid; }
inline bool isBundleNewLevels(std::string_view c) { return c == BundleNewLevelsIos || c == BundleNewLevelsAndroid; }
inline bool isCheckInternet(std::string_view c) { return c == CheckInternetIos || c == CheckInternetAndroid; }
inline bool isLevel1Ad(std::string_view c) { return c == Level1AdIos || c == Level1AdAndroid; }

}  // namespace fp::cohorts
