#pragma once
// CustomEventManager: names and sends the game's analytics events. Every game event is tracked as
// "level" + stored level + "-" + name ("level4-Completed"); events of purchases and upgrades also
// count as a player action for interstitial pacing.
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace fp {

class CustomEventManager : public eng::ComponentOf<CustomEventManager> {
public:
    static CustomEventManager* SharedInstance;  // set when it wakes

    int executionOrder() const override { return -50; }  // its static instance is set before the readers wake
    void wake() override;
    void onDestroy() override;

    // Tracks "level" + "PlayerLevel" (default 1) + "-" + eventName, without properties; with
    // willShowAd, then reports a player action to the interstitial pacing (AdManager), if the
    // level has one.
    void SendCustomEvent(std::string_view eventName, bool willShowAd);
    // Tracks "level " + level + "-" + eventName (a blank after "level") with one property.
    void SendCustomEventWithData(int level, std::string_view eventName, std::string_view propertyName,
                                 std::string_view propertyValue);
    void SendCustomEventWithData(int level, std::string_view eventName, std::string_view propertyName,
                                 int propertyValue);

    // The two event names, for callers and tests.
    static std::string eventName(int storedLevel, std::string_view name);
    static std::string eventNameWithData(int level, std::string_view name);

private:
    std::string name_;  // SendCustomEvent's name, built in place: rides send one every few seconds
};

}  // namespace fp
