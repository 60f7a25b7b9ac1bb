#pragma once
// GiftTimer: the two countdowns on the HUD, one for the running gift boost (SetTimer, GiftManager)
// and one for the running daily-reward boost (SetRewardTimer, the daily rewards).
//
// Seconds are game time. The boost countdown is written "01:30" when set (two-digit minutes and
// seconds, both rounded down) and then, every frame while it runs, without the minutes' leading
// zero ("1:29"); the daily countdown always keeps two digits ("00:45"). A countdown at or below 0
// hides its background; both hide once the level is finished (the victory ride and win screen).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class UIImage;
class UIText;
}  // namespace eng

namespace fp {

class GiftTimer : public eng::ComponentOf<GiftTimer> {
public:
    static constexpr int kRewardSprites = 7;  // one picture per calendar weekday; later days repeat them

    float timer = 0;                        // seconds left of the gift boost
    eng::Ref<eng::Object> giftBG;           // its background, shown while it runs (scene)
    eng::Ref<eng::UIText> text;             // its "m:ss" text (scene)
    float timer2 = 0;                       // seconds left of the daily-reward boost
    eng::Ref<eng::Object> giftBG2;          // its background (scene)
    eng::Ref<eng::UIText> rewardText;       // its "mm:ss" text (scene)
    eng::Ref<eng::UIImage> rewardSprite;    // the reward's picture (scene)
    std::vector<std::string> sprites;       // sprite names, by reward index (scene)

    // "giftBG", "text", "giftBG2", "rewardText", "rewardSprite", "sprites"
    void fields(eng::FieldVisitor& v) override;
    void update() override;  // both countdowns

    // Starts the gift boost countdown at `seconds`.
    void SetTimer(float seconds);
    // Starts the daily-reward countdown at `seconds` with the picture sprites[index] (index mod 7
    // from 7 on; a picture outside the list leaves the current one).
    void SetRewardTimer(float seconds, int index);

    // "mm:ss" with minutes ⌊s ÷ 60⌋ and seconds ⌊s mod 60⌋; `padMinutes` false drops the minutes'
    // leading zero ("1:29"). Negative times read as 0.
    static std::string Clock(float seconds, bool padMinutes);
};

}  // namespace fp
