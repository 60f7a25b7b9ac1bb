#pragma once
// DolphinPoolConsumer: one dolphin-pool customer (pool index 20). Its routine runs through the
// scheduler as "DolphinConsumer.Update" (per frame, budget 4 per step), registered while the
// component is enabled, so with n customers each runs about every n/4-th frame.
//
// States: spawn → GOINGTOSLIDE → INLINE → (head at its slot) GOINGTOENTERZONE → (at enterPos)
// WAITSLIDE → (a dolphin passes, 5 tickets there) SLIDING → (the dolphin passes its exit point)
// GOINGOUTSIDE → switched off at the area's exit (back to the pool). "Near" is within the agent's
// stopping distance + 0.5 (ground plane):
//   GOINGTOSLIDE      heads for waitPos + forward × 2; near: joins the end of the line, INLINE (at once)
//   INLINE            heads for its slot; near: the head goes GOINGTOENTERZONE (at once), the others
//                     turn toward waitPos (factor 15 × frame time)
//   GOINGTOENTERZONE  heads for enterPos; near: WAITSLIDE, turning to a heading of 90° over 0.5 s
//   WAITSLIDE, SLIDING  the pool moves it
//   GOINGOUTSIDE      heads for exitLoc; near: switched off
// While its agent is on, "isRunning" is set exactly when it is farther than stop + 0.5 from its
// destination.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class Animator;
class AudioSource;
class NavAgent;
}  // namespace eng

namespace fp {

class DolphinPoolController;
class MoodController;

class DolphinPoolConsumer : public eng::ComponentOf<DolphinPoolConsumer> {
public:
    enum class state : int {
        NOTHING = 0, IDLE = 1, GOINGTOSLIDE = 2, INLINE = 3, WAITSLIDE = 4, GOINGTOENTERZONE = 5, SLIDING = 6,
        GOINGOUTSIDE = 7,
    };
    static constexpr float kNear = 0.5f;
    static constexpr float kTurnFactor = 15.0f;
    static constexpr float kWaitHeading = 90.0f;  // degrees about the vertical at the boarding spot
    static constexpr float kWaitTurn = 0.5f;      // seconds
    static constexpr int kBudget = 4;
    static inline const char* const kJob = "DolphinConsumer.Update";

    eng::Ref<eng::NavAgent> agent;
    eng::Ref<eng::Animator> anim;
    state ConsumerState = state::NOTHING;
    eng::Ref<DolphinPoolController> dolphinPoolController;
    std::vector<eng::Ref<eng::Object>> bodys;     // body models (template)
    eng::Ref<eng::Object> body;
    eng::Ref<eng::Object> empty;                  // orientation marker (template; made when left out)
    eng::Ref<eng::Object> exitLoc;
    eng::Ref<MoodController> moodController;
    eng::Vec3 moodLocalPos{0};
    eng::Ref<eng::Object> scaryPos;               // (template)
    eng::Ref<eng::AudioSource> source;
    std::string slideSound;                       // (template)

    // "ConsumerState", "bodys", "empty", "scaryPos", "slideSound"
    void fields(eng::FieldVisitor& v) override;
    // Creation: mood controller, source, one body at local zero, agent (turning along its path),
    // animator, the mood icons' local position.
    void wake() override;
    void onEnable() override;   // registers "DolphinConsumer.Update"
    void onDisable() override;  // removes it

    // The scheduler job (see the file comment).
    void DolphinConsumerUpdate();
    float DistanceToDestination() const;

private:
    void HeadFor(eng::Vec3 p);
    float FlatDistance(eng::Vec3 p) const;
    bool Near(eng::Vec3 p) const;
};

}  // namespace fp
