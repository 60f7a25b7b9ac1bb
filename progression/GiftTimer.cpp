/*
 * Runs two separate countdowns: a setter shows the background, stores the seconds and writes the
 * first text, then update takes off the frame time and rewrites the text. The background goes off
 * in the first frame that finds the value at or below 0, or the level finished; a finished level
 * also stops the counting.
 */
#include "progression/GiftTimer.h"

#include <cmath>
#include <cstdio>

#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/UIImage.h"
#include "engine/UIText.h"
#include "frame/GameManager.h"

namespace fp {

void GiftTimer::fields(eng::FieldVisitor& v) {
    v.field("giftBG", giftBG);
    v.field("text", text);
    v.field("giftBG2", giftBG2);
    v.field("rewardText", rewardText);
    v.field("rewardSprite", rewardSprite);
    v.field("sprites", sprites);
}

std::string GiftTimer::Clock(float seconds, bool padMinutes) {
    const float s = seconds > 0 ? seconds : 0;
    const int minutes = static_cast<int>(std::floor(s / 60.0f));
    // For 89.5 seconds this gives 1 minute and 29 seconds, because the fraction is cut, not
    // rounded.
    const int rest = static_cast<int>(std::floor(std::fmod(s, 60.0f)));
    char buf[32];
    std::snprintf(buf, sizeof buf, padMinutes ? "%02d:%02d" : "%d:%02d", minutes, rest);
    return buf;
}

void GiftTimer::SetTimer(float seconds) {
    if (eng::Object* bg = giftBG.get()) bg->setActive(true);
    timer = seconds;
    if (eng::UIText* t = text.get()) t->text = Clock(timer, true);
}

void GiftTimer::SetRewardTimer(float seconds, int index) {
    if (eng::Object* bg = giftBG2.get()) bg->setActive(true);
    // Index 9 becomes 2; a negative index fails the range test below, so the picture stays.
    if (index >= kRewardSprites) index %= kRewardSprites;
    if (eng::UIImage* img = rewardSprite.get(); img && index >= 0 && index < static_cast<int>(sprites.size()))
        img->sprite = sprites[static_cast<std::size_t>(index)];
    timer2 = seconds;
    if (eng::UIText* t = rewardText.get()) t->text = Clock(timer2, true);
}

void GiftTimer::update() {
    const float dt = time().deltaTime;
    const bool finished = GameManager::gm && GameManager::gm->isFinish;
    if (timer > 0 && !finished) {
        timer -= dt;
        // The last step can take timer below 0; Clock then writes 0:00 and the next frame hides
        // the background.
        if (eng::UIText* t = text.get()) t->text = Clock(timer, false);
    } else if (eng::Object* bg = giftBG.get(); bg && bg->activeSelf()) {
        bg->setActive(false);
    }
    if (timer2 > 0 && !finished) {
        timer2 -= dt;
        if (eng::UIText* t = rewardText.get()) t->text = Clock(timer2, true);
    } else if (eng::Object* bg = giftBG2.get(); bg && bg->activeSelf()) {
        bg->setActive(false);
    }
}

}  // namespace fp
