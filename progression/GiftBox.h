#pragma once
// GiftBox: the gift box that drops in at the gift manager's spot; its object is the trigger tagged
// "Gift" that the player walks into (GiftManager::GetGift).
//
// Opening (OpenGift), in seconds of game time:
//   0    the lid is let go (a free body pushed up by a force of 600) and the confetti shows
//   0.3  without the panel: the bubble over the box shows its text
//   1.3  (0.3 with the panel) the lid shrinks away over 0.5 s; with the panel, the panel shows,
//        the level clock stops (GameManager::isPaused) and the box waits until the panel is gone;
//        without it, the box waits 1 s
//   then the bubble goes, the box shrinks away over 0.5 s and is destroyed 0.5 s later.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace eng {
class ParticleEffect;
class Rigidbody;
class TextLabel;
}  // namespace eng

namespace fp {

class GiftBox : public eng::ComponentOf<GiftBox> {
public:
    static constexpr float kLidForce = 600;       // newtons, straight up
    static constexpr float kLidDelay = 0.3f;      // seconds from the lid's jump to what follows
    static constexpr float kBubbleSeconds = 1.0f; // seconds the bubble shows before the lid goes
    static constexpr float kShrinkSeconds = 0.5f; // seconds of the lid's and the box's shrinking
    static constexpr float kLingerSeconds = 1.0f; // seconds the box stays open without the panel

    eng::Ref<eng::Rigidbody> topRb;           // the lid, kinematic until the box opens (scene)
    eng::Ref<eng::TextLabel> text;            // the text in the bubble; the bubble is its parent (scene)
    eng::Ref<eng::ParticleEffect> confetti;   // (scene)

    // "topRb", "text", "confetti"
    void fields(eng::FieldVisitor& v) override;

    // Opens the box as above; `panel` is the choice panel, shown when `willPanelOpen`.
    void Open(eng::Object* panel, bool willPanelOpen);
    // The opening as a routine (Open starts it on the box).
    eng::Routine OpenGift(eng::Ref<eng::Object> panel, bool willPanelOpen);
    // The bubble's text (the boost's name once it is chosen).
    void SetText(const std::string& s);

private:
    void showBubble(bool on);
};

}  // namespace fp
