/*
 * Builds event names and hands them to the publishing services. SendCustomEvent takes the level
 * from the preference store, while SendCustomEventWithData uses the level its caller passes and
 * adds one property. Callers reach the component through SharedInstance, so that pointer has to be
 * tested or the component must have woken first.
 */
#include "frame/CustomEventManager.h"

#include <charconv>

#include "engine/Engine.h"
#include "engine/PreferenceStore.h"
#include "engine/PublishingServices.h"
#include "ads_settings/AdManager.h"
#include "frame/Keys.h"

namespace fp {

CustomEventManager* CustomEventManager::SharedInstance = nullptr;

void CustomEventManager::wake() { SharedInstance = this; }

void CustomEventManager::onDestroy() {
    // The test keeps the pointer of an instance that woke later and took over.
    if (SharedInstance == this) SharedInstance = nullptr;
}

std::string CustomEventManager::eventName(int storedLevel, std::string_view name) {
    return "level" + std::to_string(storedLevel) + "-" + std::string(name);
}

std::string CustomEventManager::eventNameWithData(int level, std::string_view name) {
    return "level " + std::to_string(level) + "-" + std::string(name);
}

void CustomEventManager::SendCustomEvent(std::string_view name, bool willShowAd) {
    const int level = engine().prefs().getInt(keys::PlayerLevel.name, keys::PlayerLevel.def);
    char head[32] = "level";
    // Cannot run out of room: "level" takes 5 characters, an int at most 11 and the dash 1, so 17
    // of the 32.
    char* end = std::to_chars(head + 5, head + sizeof head - 1, level).ptr;
    *end++ = '-';
    name_.clear();
    name_.append(head, static_cast<std::size_t>(end - head));
    name_.append(name);
    engine().services().trackEvent(name_);
    if (willShowAd)
        if (AdManager* ads = AdManager::Instance) ads->PlayerTookAction();
}

void CustomEventManager::SendCustomEventWithData(int level, std::string_view name, std::string_view propertyName,
                                                 std::string_view propertyValue) {
    engine().services().trackEvent(eventNameWithData(level, name),
                                   {{std::string(propertyName), std::string(propertyValue)}});
}

void CustomEventManager::SendCustomEventWithData(int level, std::string_view name, std::string_view propertyName,
                                                 int propertyValue) {
    // The temporary string lives until the call returns, so the view into it stays valid.
    SendCustomEventWithData(level, name, propertyName, std::string_view(std::to_string(propertyValue)));
}

}  // namespace fp
