/*
 * Registers the interstitial pacing and settings components under the names by which scene files
 * refer to them.
 */
#include "ads_settings/AdsSettingsComponents.h"

#include "ads_settings/AdManager.h"
#include "ads_settings/SettingScript.h"
#include "engine/ComponentRegistry.h"

namespace fp {

void registerAdsSettingsComponents(eng::ComponentRegistry& r) {
    r.add<AdManager>("AdManager");
    r.add<SettingScript>("SettingScript");
}

}  // namespace fp
