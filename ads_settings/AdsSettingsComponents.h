#pragma once
// The component types of interstitial pacing and the settings screen, made loadable from scene
// files under their class names.
namespace eng {
class ComponentRegistry;
}

namespace fp {

// AdManager, SettingScript.
void registerAdsSettingsComponents(eng::ComponentRegistry& registry);

}  // namespace fp
