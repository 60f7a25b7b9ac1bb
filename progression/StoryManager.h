#pragma once
// StoryManager: the story screen at the start of each of the first 13 levels, once per level.
//
// At the level's start (stored level L = "PlayerLevel", default 1):
//   1. The story is to be shown while the level-scoped "StoryShown" is 0. Sentences last
//      d = sentenceSpeed × levelMultiplier seconds, levelMultiplier 1 on level 1, 2 on later levels
//      (level 1's sentences go twice as fast).
//   2. The level label reads "Bonus Level" on a bonus level, else "Level " + L.
//   3. On a regular level L <= 13 the story is storyObjects[L − 1]; if it is to be shown, it starts.
//      A bonus level has no story of its own, and a level without an entry has none either: no
//      screen shows and the level goes straight on (step 4).
//   4. Otherwise the end-of-story action runs once the publishing services are ready.
// The story, as a routine on game time:
//   the background and the sentence colour take the story's colours when it asks for them (the
//   sentence transparent), the panel shows, "StoryShown" becomes 1, the picture is the story's
//   and the sentence empty; for each sentence: it shows and fades in over d/2 s, stays until d s
//   after it appeared, fades out over d/2 s (alpha = value ÷ 255 of a 0..255 value tween); then
//   the panel hides and the end-of-story action runs when the services are ready.
//   So a story of n sentences lasts 1.5 × n × d seconds.
// Skipping (CloseStory, the panel's skip button, the back key): only when isSkipable; the story
// manager's object hides, which ends the story, and the end-of-story action runs.
// End-of-story action: from level 2 on, the banner and the cross-promotion show; on level 1 nothing.
//
// The screen counts as open over the park (interstitials wait for it) while the panel shows. The
// back key on a story that may not be skipped does nothing (the key is taken, nothing closes).
// Stored: "StoryShown" (int, level-scoped, default 0): 1 once this level's story was shown; wiped
// with the level, so each level's story shows once, and replaying an unfinished level shows none.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "frame/ClosableScreen.h"
#include "progression/StoryObject.h"

namespace eng {
class UIImage;
class UIText;
}  // namespace eng

namespace fp {

class StoryManager : public eng::ComponentOf<StoryManager>, public ClosableScreen {
public:
    static constexpr int kLastStoryLevel = 13;  // levels after it have no story

    std::vector<StoryObject> storyObjects;    // index = level − 1 (scene)
    eng::Ref<eng::UIImage> uiImage;           // the picture (scene)
    eng::Ref<eng::UIImage> backgroundImage;   // the screen's background (scene)
    eng::Ref<eng::UIText> sentenceText;       // (scene)
    eng::Ref<eng::UIText> levelText;          // (scene)
    eng::Ref<eng::Object> mainObject;         // the story panel (scene)
    bool isSkipable = true;                   // the skip button works (scene)
    float sentenceSpeed = 1.2f;               // seconds, before levelMultiplier (scene)
    bool willShowStory = false;               // runtime
    int levelMultiplier = 1;                  // runtime
    int level = 1;                            // runtime

    // "storyObjects", "uiImage", "backgroundImage", "sentenceText", "levelText", "mainObject",
    // "isSkipable", "sentenceSpeed"
    void fields(eng::FieldVisitor& v) override;
    void start() override;
    // "CloseStory": the skip button.
    bool receiveMessage(const std::string& method, const std::string& arg) override;

    void CloseStory();
    // The story chosen for this level, or nullptr (none, or not shown in this level).
    const StoryObject* currentStory() const { return currentStory_; }
    // Seconds one sentence stays (d above).
    float sentenceSeconds() const { return sentenceSpeed * static_cast<float>(levelMultiplier); }

    // ---- ClosableScreen ----
    bool screenOpen() const override;         // the panel shows
    void closeScreen() override { CloseStory(); }
    int screenOrder() const override;         // the sort order of its canvas

private:
    eng::Routine showStory();
    void endOfStory();
    void setSentenceAlpha(float value0to255);

    const StoryObject* currentStory_ = nullptr;
};

}  // namespace fp
