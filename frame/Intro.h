#pragma once
// Intro: the first scene's loader. It fills a loading bar at a randomly uneven pace and, once the
// bar is full and the publishing services have started, chooses the level scene for the stored
// level and loads it. In the cohorts "CheckInternet - iOS" and "CheckInternet - Android" it stops
// on the offline panel while the device has no network, until the retry control finds one.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class UIImage;
}

namespace fp {

class Intro : public eng::ComponentOf<Intro> {
public:
    int level = 1;                          // the stored level, read by LoadScene
    eng::Ref<eng::UIImage> loadingBar;      // its fill shows currentTime / loadingDelay (scene)
    float loadingDelay = 2;                 // seconds of a full bar at the mean pace (scene)
    float currentTime = 0;                  // bar progress, seconds
    bool isLoaded = false;                  // the load was asked for (or the offline panel shown)
    eng::Ref<eng::Object> offlinePanel;     // (scene)
    bool willCheckInternetConnection = false;

    static constexpr int kTargetFrameRate = 60;

    void fields(eng::FieldVisitor& v) override;  // "loadingBar", "loadingDelay", "offlinePanel"
    void wake() override;    // frame rate 60; the connection check in its cohorts
    void update() override;  // the bar, then the load once it is full
    // The retry button is wired by name in the scene: "TryToConnectInternet".
    bool receiveMessage(const std::string& method, const std::string& arg) override;

    // Chooses the level scene for "PlayerLevel" and "BonusLevel" and asks for it.
    void LoadScene();
    // The offline panel's retry control: with the network back, hide the panel and load.
    void TryToConnectInternet();

private:
    void loadWhenServicesReady();
};

}  // namespace fp
