#pragma once
// InternetConnectionManager: the connectivity watch of a level, in the cohorts "CheckInternet -
// iOS" and "CheckInternet - Android" only. One second after it starts, and then every
// checkDuration seconds, it checks the network: without it the offline panel shows and the whole
// game stands still (time scale 0, the level clock and the interstitial timer stopped); with it
// the time scale is 1 again and clock and timer run again, unless a screen is open over the park or
// an advertisement plays (settings, a gift's choice, a video...): that overlay keeps them stopped
// until it closes. The waits are on unscaled time, so the watch goes on while the game stands.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace fp {

class InternetConnectionManager : public eng::ComponentOf<InternetConnectionManager> {
public:
    eng::Ref<eng::Object> offlinePanel;  // shown while offline (scene)
    float checkDuration = 5;             // seconds between checks, unscaled (scene)

    static constexpr float kFirstCheckAfter = 1.0f;  // seconds, unscaled

    void fields(eng::FieldVisitor& v) override;  // "offlinePanel", "checkDuration"
    void start() override;

    // One check now (the watch's step).
    void Check();

private:
    eng::Routine watch();
};

}  // namespace fp
