/*
 * Keeps a list of opened rumble devices and fires the same short pulse on all of them. Controllers
 * and plain haptic devices go through different SDL interfaces, hence two lists; refresh rebuilds
 * both from scratch.
 */
#include "app/desktop/SdlHaptics.h"

#include <SDL.h>

namespace desk {

SdlHaptics::SdlHaptics() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) == 0;
    refresh();
}

SdlHaptics::~SdlHaptics() {
    // Devices are closed before the subsystems that own them shut down.
    closeAll();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

void SdlHaptics::closeAll() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    for (SDL_Haptic* h : haptics_) SDL_HapticClose(h);
    controllers_.clear();
    haptics_.clear();
}

void SdlHaptics::refresh() {
    // Closing first keeps repeated calls from holding handles twice.
    closeAll();
    if (!started_) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
                if (SDL_GameControllerHasRumble(c)) {
                    controllers_.push_back(c);
                    // Skips the close below, since the list now owns the handle until closeAll.
                    continue;
                }
                SDL_GameControllerClose(c);
            }
        }
    }
    // Haptic devices that are not controllers (phones' vibrators on some platforms).
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        // SDL needs rumble initialised before pulse can play it, so a device failing either step
        // is closed.
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
            haptics_.push_back(h);
        else
            SDL_HapticClose(h);
    }
}

void SdlHaptics::pulse() {
    // Controllers take a 16-bit strength, 0.35 * 65535 = 22937 after truncation; haptic devices
    // take the 0..1 value directly.
    const auto motor = static_cast<Uint16>(kStrength * 0xFFFF);
    for (SDL_GameController* c : controllers_) SDL_GameControllerRumble(c, motor, motor, kMillis);
    for (SDL_Haptic* h : haptics_) SDL_HapticRumblePlay(h, kStrength, kMillis);
}

}  // namespace desk
