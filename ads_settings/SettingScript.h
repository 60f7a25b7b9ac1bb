#pragma once
// SettingScript: the settings panel. The gear on the HUD opens it; three switches turn sound
// effects, music and haptics on and off, a button opens the publishing services' privacy settings,
// and the close button (or the back key) closes it.
//
// Stored (preference integers, 1 on, 0 off; global): "SoundOn" (default 1), "MusicOn" (default 1),
// "HapticOn" (default 0). They are applied whenever a level scene starts and at each switch:
//   sound effects: the mixer's "SfxVolume" at 0 dB on, -80 dB off;
//   music:         "MusicVolume" at -20 dB on, -80 dB off;
//   haptics:       the haptics library's global switch.
// A stored value other than 0 or 1 (a damaged store) mutes sound and music and shows their switch
// off, so a switch's picture always tells what the mixer does; haptics stay on unless 0 is stored.
// Each switch shows exactly one of its two pictures: the on picture when it is on.
//
// Open (nothing when already open): the level clock and the interstitial timer stop (isPaused,
// !canAdTimerIncrease); the panel and its background show; the panel grows from scale 0 to 1 in
// 0.25 s while the background fades in (below); the banner and the cross-promotion are hidden.
// Close (nothing when already closed): clock and timer run again; where interstitials are allowed
// (canShowAd) the banner comes back, and the cross-promotion too while gameJustStarted; the
// background fades out and the panel shrinks to 0 in 0.25 s after a 0.25 s delay, then both hide.
// Background fade: every frame the background's opacity moves by (unscaled frame seconds ÷ 20) of
// the way to its target, 255 when opening (opaque within a few frames: opacity runs 0 to 1) and 0
// when closing; it stops at the target, or when the panel hides. The tweens run on unscaled time,
// so the panel works while the game stands still.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "frame/ClosableScreen.h"

namespace eng {
class UIImage;
}

namespace fp {

class SettingScript : public eng::ComponentOf<SettingScript>, public ClosableScreen {
public:
    enum class ButtonType { Haptic = 0, Music = 1, Sound = 2 };

    static constexpr float kSfxOnDb = 0, kMusicOnDb = -20, kOffDb = -80;  // decibels
    static constexpr float kPanelSeconds = 0.25f;     // the panel's grow and shrink, unscaled
    static constexpr float kCloseDelaySeconds = 0.25f;
    static constexpr float kFadeDivisor = 20;         // fade step: unscaled seconds ÷ this, of the way
    static constexpr float kOpenOpacity = 255;        // the opening fade's target (opacity runs 0 to 1)

    eng::Ref<eng::Object> soundOnSprite, soundOffSprite;   // the switches' pictures (scene)
    eng::Ref<eng::Object> musicOnSprite, musicOffSprite;
    eng::Ref<eng::Object> hapticOnSprite, hapticOffSprite;
    eng::Ref<eng::Object> settingsPanel;                   // the panel (scene)
    eng::Ref<eng::UIImage> settingsPanelBackground;        // the background behind it (scene)
    bool isSoundOn = true, isMusicOn = true, isHapticOn = true;
    bool isSettingsPanelOn = false;                        // the panel is open

    // "soundOnSprite", "soundOffSprite", "musicOnSprite", "musicOffSprite", "hapticOnSprite",
    // "hapticOffSprite", "settingsPanel", "settingsPanelBackground"
    void fields(eng::FieldVisitor& v) override;
    void start() override;   // the stored switches reach the mixer and the haptics
    void update() override;  // the background fade
    // Buttons wired in the scene: "OpenCloseSetting" with "true" (open) or "false" (close),
    // "OpenCloseSound", "OpenCloseMusic", "OpenCloseHaptic", "OpenPrivacyButton".
    bool receiveMessage(const std::string& method, const std::string& arg) override;

    void OpenCloseSetting(bool isOpenning);
    void OpenCloseSound();
    void OpenCloseMusic();
    void OpenCloseHaptic();
    void OpenPrivacyButton();  // the publishing services' privacy settings

    // ---- ClosableScreen: the back key closes the open panel ----
    bool screenOpen() const override { return isSettingsPanelOn; }
    void closeScreen() override { OpenCloseSetting(false); }
    int screenOrder() const override;  // the sort order of its canvas

private:
    void updateButton(ButtonType type);
    void hidePanel();

    bool fading_ = false;
    float fadeTarget_ = 0;  // opacity the background moves toward
};

}  // namespace fp
