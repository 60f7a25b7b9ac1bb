#pragma once
// InternetConnectionManager: the connectivity watch of a level, in the cohorts "CheckInternet -
// iOS" and "CheckInternet - Android" only. One second after it starts, and then every
// checkDuration seconds, it checks the network: without it the offline panel shows and the whole
// game stands still (time scale 0, the level clock and the interstitial timer stopped); with it
// everything runs again. The waits are on unscaled time, so the watch goes on while the game stands.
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
