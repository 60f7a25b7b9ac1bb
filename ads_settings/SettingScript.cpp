/*
 * Runs the settings panel and keeps three switches in step with the mixer, the haptics, the
 * preferences and their pictures. start() loads the stored switches; each toggle then flips its
 * flag and derives everything else from it. OpenCloseSetting() begins a tween of the panel and a
 * background fade that update() carries on frame by frame, and hidePanel() ends both.
 * isSettingsPanelOn is the state they share: it changes when an opening or closing begins, not
 * when its animation ends.
 */
#include "ads_settings/SettingScript.h"

#include <algorithm>

#include "engine/Audio.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Haptics.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/PublishingServices.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/UIImage.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"

namespace fp {

namespace {

// A picture or panel missing from the scene is skipped, so callers need no null tests.
void show(const eng::Ref<eng::Object>& o, bool on) {
    if (eng::Object* p = o.get()) p->setActive(on);
}

}  // namespace

void SettingScript::fields(eng::FieldVisitor& v) {
    v.field("soundOnSprite", soundOnSprite);
    v.field("soundOffSprite", soundOffSprite);
    v.field("musicOnSprite", musicOnSprite);
    v.field("musicOffSprite", musicOffSprite);
    v.field("hapticOnSprite", hapticOnSprite);
    v.field("hapticOffSprite", hapticOffSprite);
    v.field("settingsPanel", settingsPanel);
    v.field("settingsPanelBackground", settingsPanelBackground);
}

void SettingScript::start() {
    // Reads the preferences without writing them back. A stored sound value of 7 gives isSoundOn
    // false and -80 dB, and the 7 stays until the first toggle turns the flag true and stores 1.
    eng::PreferenceStore& prefs = engine().prefs();
    const int sound = prefs.getInt(keys::SoundOn.name, keys::SoundOn.def);
    const int haptic = prefs.getInt(keys::HapticOn.name, keys::HapticOn.def);
    const int music = prefs.getInt(keys::MusicOn.name, keys::MusicOn.def);

    isMusicOn = music == 1;
    engine().audio().setVolume("MusicVolume", isMusicOn ? kMusicOnDb : kOffDb);
    isSoundOn = sound == 1;
    engine().audio().setVolume("SfxVolume", isSoundOn ? kSfxOnDb : kOffDb);
    isHapticOn = haptic != 0;
    engine().haptics().setEnabled(isHapticOn);

    // updateButton() reads the flags, so these calls must follow the assignments above.
    updateButton(ButtonType::Haptic);
    updateButton(ButtonType::Sound);
    updateButton(ButtonType::Music);
}

// Returns false for a name it does not handle. For OpenCloseSetting, an argument other than "true"
// or "1" means close.
bool SettingScript::receiveMessage(const std::string& method, const std::string& arg) {
    if (method == "OpenCloseSetting") OpenCloseSetting(arg == "true" || arg == "1");
    else if (method == "OpenCloseSound") OpenCloseSound();
    else if (method == "OpenCloseMusic") OpenCloseMusic();
    else if (method == "OpenCloseHaptic") OpenCloseHaptic();
    else if (method == "OpenPrivacyButton") OpenPrivacyButton();
    else return false;
    return true;
}

// ---- the switches ---------------------------------------------------------------------------------

void SettingScript::OpenCloseSound() {
    // The flag flips first, because the volume, the stored value and the picture are all taken
    // from it.
    isSoundOn = !isSoundOn;
    engine().audio().setVolume("SfxVolume", isSoundOn ? kSfxOnDb : kOffDb);
    engine().prefs().setInt(keys::SoundOn.name, isSoundOn ? 1 : 0);
    updateButton(ButtonType::Sound);
}

void SettingScript::OpenCloseMusic() {
    isMusicOn = !isMusicOn;
    engine().audio().setVolume("MusicVolume", isMusicOn ? kMusicOnDb : kOffDb);
    engine().prefs().setInt(keys::MusicOn.name, isMusicOn ? 1 : 0);
    updateButton(ButtonType::Music);
}

void SettingScript::OpenCloseHaptic() {
    isHapticOn = !isHapticOn;
    engine().haptics().setEnabled(isHapticOn);
    engine().prefs().setInt(keys::HapticOn.name, isHapticOn ? 1 : 0);
    updateButton(ButtonType::Haptic);
}

void SettingScript::OpenPrivacyButton() { engine().services().showPrivacySettings(); }

void SettingScript::updateButton(ButtonType type) {
    switch (type) {
        case ButtonType::Haptic:
            show(hapticOnSprite, isHapticOn);
            show(hapticOffSprite, !isHapticOn);
            break;
        case ButtonType::Music:
            show(musicOnSprite, isMusicOn);
            show(musicOffSprite, !isMusicOn);
            break;
        case ButtonType::Sound:
            show(soundOnSprite, isSoundOn);
            show(soundOffSprite, !isSoundOn);
            break;
    }
}

// ---- the panel ------------------------------------------------------------------------------------

void SettingScript::OpenCloseSetting(bool isOpenning) {
    GameManager* gm = GameManager::gm;
    eng::TweenManager& tweens = engine().tweens();
    eng::PublishingServices& services = engine().services();
    eng::Object* panel = settingsPanel.get();
    eng::UIImage* background = settingsPanelBackground.get();
    if (isOpenning) {
        // A second open would otherwise set the panel back to scale 0 and grow it again.
        if (isSettingsPanelOn) return;
        if (gm) {
            gm->isPaused = true;
            gm->canAdTimerIncrease = false;
        }
        isSettingsPanelOn = true;
        if (background) {
            background->object().setActive(true);
            background->color.a = 0;
        }
        fadeTarget_ = kOpenOpacity;
        // Without a background there is nothing to fade, and update() returns at once.
        fading_ = background != nullptr;
        if (panel) {
            tweens.cancel(panel);  // a close still shrinking it would hide it at its end
            panel->setActive(true);
            // Growth starts from 0 even when a closing was interrupted halfway; z stays 1, as the
            // panel is flat.
            panel->setLocalScale(eng::Vec3(0, 0, 1));
            tweens.scale(panel, eng::Vec3(1), kPanelSeconds).unscaled();
        }
        services.hideCrossPromotion();
        services.hideBanner();
        return;
    }
    // Without this test a stray close would restart the clock and the ad timer while something
    // else, such as an interstitial, holds them stopped.
    if (!isSettingsPanelOn) return;
    if (gm) {
        gm->isPaused = false;
        gm->canAdTimerIncrease = true;
        if (gm->canShowAd) {
            if (gm->gameJustStarted) services.showCrossPromotion();
            services.showBanner();
        }
    }
    // From here screenOpen() reports the panel closed, although it is still visible while it
    // shrinks. hidePanel() needs the flag cleared too, or it would return without hiding anything.
    isSettingsPanelOn = false;
    fadeTarget_ = 0;
    fading_ = background != nullptr;
    if (panel) {
        tweens.cancel(panel);
        // The tween ends about half a second later (0.25 s delay plus 0.25 s shrink), so the
        // callback goes through a Ref and does nothing if this component is gone by then.
        eng::Ref<SettingScript> self(this);
        tweens.scale(panel, eng::Vec3(0, 0, 1), kPanelSeconds)
            .delay(kCloseDelaySeconds)
            .unscaled()
            .onComplete([self] {
                if (SettingScript* s = self.get()) s->hidePanel();
            });
    } else {
        // With no panel to shrink, no tween would ever call hidePanel(), so the background is
        // hidden at once.
        hidePanel();
    }
}

void SettingScript::hidePanel() {
    if (isSettingsPanelOn) return;  // opened again meanwhile
    show(settingsPanel, false);
    if (eng::UIImage* background = settingsPanelBackground.get()) background->object().setActive(false);
    fading_ = false;
}

void SettingScript::update() {
    if (!fading_) return;
    eng::UIImage* background = settingsPanelBackground.get();
    if (!background) {
        fading_ = false;
        return;
    }
    float& a = background->color.a;
    // Example for opening with 0.02 s frames: the first step is 255 × 0.02 / 20 = 0.255, and the
    // fourth passes 1 and is clamped to it.
    a += (fadeTarget_ - a) * (time().unscaledDeltaTime / kFadeDivisor);
    a = std::clamp(a, 0.0f, 1.0f);
    // The target is clamped as well, because opacity stops at 1 and would never equal 255; the
    // exact comparison works since both sides come from the same clamp.
    if (a == std::clamp(fadeTarget_, 0.0f, 1.0f)) fading_ = false;
}

int SettingScript::screenOrder() const {
    // A panel outside any canvas gets order 0.
    const eng::Canvas* c = object().getInParent<eng::Canvas>();
    return c ? c->sortOrder : 0;
}

}  // namespace fp
