/*
 * Decides at level start whether a story plays, tells it sentence by sentence in a routine, and
 * then lets the banner and cross-promotion appear. The paths out, which are no story to show, the
 * last sentence faded, or a skip, all lead to endOfStory. start sets level and levelMultiplier
 * first, because the sentence timing and the end action depend on them.
 */
#include "progression/StoryManager.h"

#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/PreferenceStore.h"
#include "engine/PublishingServices.h"
#include "engine/Tween.h"
#include "engine/UIImage.h"
#include "engine/UIText.h"
#include "frame/GameManager.h"
#include "frame/Keys.h"

namespace fp {

void StoryManager::fields(eng::FieldVisitor& v) {
    v.field("storyObjects", storyObjects);
    v.field("uiImage", uiImage);
    v.field("backgroundImage", backgroundImage);
    v.field("sentenceText", sentenceText);
    v.field("levelText", levelText);
    v.field("mainObject", mainObject);
    v.field("isSkipable", isSkipable);
    v.field("sentenceSpeed", sentenceSpeed);
}

void StoryManager::start() {
    GameManager* gm = GameManager::gm;
    const int shown = gm ? gm->GetDeletableInt(keys::StoryShown) : engine().prefs().getInt(keys::StoryShown.name, 0);
    willShowStory = shown == 0;
    level = engine().prefs().getInt(keys::PlayerLevel.name, keys::PlayerLevel.def);
    levelMultiplier = level == 1 ? 1 : 2;
    const bool bonus = gm && gm->isBonusLevel;
    if (eng::UIText* t = levelText.get()) t->setText(bonus ? "Bonus Level" : "Level " + std::to_string(level));

    // Level 3 takes storyObjects[2]; with five entries, level 6 has no story. The pointer goes
    // into the vector and the routine keeps a reference through it across its waits, so
    // storyObjects must not be resized while a story runs.
    currentStory_ = nullptr;
    if (level <= kLastStoryLevel && !bonus && level >= 1 && static_cast<std::size_t>(level) <= storyObjects.size())
        currentStory_ = &storyObjects[static_cast<std::size_t>(level - 1)];
    if (currentStory_ && willShowStory) {
        startRoutine(showStory());
        return;
    }
    endOfStory();
}

eng::Routine StoryManager::showStory() {
    const StoryObject& story = *currentStory_;
    const float d = sentenceSeconds();
    if (story.willChangeBackground)
        if (eng::UIImage* bg = backgroundImage.get()) bg->color = story.backGroundColor;
    // Alpha starts at 0 so that the first sentence is invisible until its fade begins.
    if (story.willChangeTextColor)
        if (eng::UIText* t = sentenceText.get()) t->color = {story.textColor.r, story.textColor.g, story.textColor.b, 0};
    if (eng::Object* panel = mainObject.get()) panel->setActive(true);
    // Stored before the first sentence, so a story skipped or left halfway counts as shown.
    if (GameManager* gm = GameManager::gm) gm->AddDeletableInt(keys::StoryShown.name, 1);
    if (eng::UIImage* picture = uiImage.get()) picture->sprite = story.storyImage;
    if (eng::UIText* t = sentenceText.get()) t->setText("");

    eng::TweenManager& tweens = engine().tweens();
    eng::Ref<StoryManager> self(this);
    auto alpha = [self](float v) {
        if (StoryManager* s = self.get()) s->setSentenceAlpha(v);
    };
    for (const std::string& sentence : story.sentences) {
        if (eng::UIText* t = sentenceText.get()) t->setText(sentence);
        // The fade takes d/2 but the wait is d, which leaves the sentence fully visible for the
        // other half. With sentenceSpeed 1.2 on level 2, d is 2.4: 1.2 s in, 1.2 s held, 1.2 s
        // out. The tweens belong to this object, which is how CloseStory can cancel them.
        tweens.value(&object(), 0, 255, d / 2, alpha).ease(eng::Ease::Linear);
        co_await eng::seconds(d);
        tweens.value(&object(), 255, 0, d / 2, alpha).ease(eng::Ease::Linear);
        co_await eng::seconds(d / 2);
    }
    if (eng::Object* panel = mainObject.get()) panel->setActive(false);
    endOfStory();
}

void StoryManager::setSentenceAlpha(float value0to255) {
    if (eng::UIText* t = sentenceText.get()) t->color.a = value0to255 / 255.0f;
}

bool StoryManager::receiveMessage(const std::string& method, const std::string&) {
    if (method != "CloseStory") return false;
    CloseStory();
    return true;
}

// The routine never reaches its own endOfStory after a skip, so it is called here.
void StoryManager::CloseStory() {
    if (!isSkipable) return;
    // Hiding the manager's object ends the story's routine and its fades with it.
    engine().tweens().cancel(&object());
    object().setActive(false);
    endOfStory();
}

// The services may become ready much later, so the callback checks that the manager still exists.
void StoryManager::endOfStory() {
    eng::Ref<StoryManager> self(this);
    engine().services().onInitialisationFinished([self] {
        StoryManager* s = self.get();
        if (!s || s->level < 2) return;
        s->engine().services().showBanner();
        s->engine().services().showCrossPromotion();
    });
}

bool StoryManager::screenOpen() const {
    const eng::Object* panel = mainObject.get();
    return panel && panel->activeInHierarchy();
}

int StoryManager::screenOrder() const {
    const eng::Canvas* c = object().getInParent<eng::Canvas>();
    return c ? c->sortOrder : 0;
}

}  // namespace fp
