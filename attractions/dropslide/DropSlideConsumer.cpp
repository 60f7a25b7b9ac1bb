/*
 * Moves one drop-slide customer through its states, one small step per scheduler call.
 * ConsumerState is shared with DropSlideController: the customer brings itself as far as boarding,
 * hands itself over with GetCustomer, then does nothing in SLIDE until the controller has set
 * exitLoc and GOINGOUTSIDE. Its place is read afresh from the controller's consumerqueue on each
 * INLINE step, so the line closes up without any message. wake() has to come first, since it fills
 * the references and colours the other methods use.
 */
#include "attractions/dropslide/DropSlideConsumer.h"

#include <algorithm>

#include "attractions/dropslide/DropSlideController.h"
#include "customers/MoodController.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/EventLog.h"
#include "engine/Fields.h"
#include "engine/MeshRenderer.h"
#include "engine/NavAgent.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "frame/Timeslice.h"

namespace fp {

void DropSlideConsumer::fields(eng::FieldVisitor& v) {
    v.field("ConsumerState", ConsumerState);
    v.field("bodys", bodys);
    v.field("empty", empty);
    v.field("slideSound", slideSound);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void DropSlideConsumer::wake() {
    moodController = object().getInChildren<MoodController>(true);
    source = get<eng::AudioSource>();
    agent = get<eng::NavAgent>();
    if (eng::NavAgent* a = agent.get()) a->updateRotation = true;
    // An empty list or an unset entry adds no body, and UpdateMaterial then has nothing to tint.
    if (!bodys.empty()) {
        const int pick = engine().random().range(0, static_cast<int>(bodys.size()));
        if (eng::Object* templ = bodys[static_cast<std::size_t>(pick)].get()) {
            eng::Object& body = world().instantiate(*templ, &object());
            body.setActive(true);
            body.setLocalPosition(eng::Vec3(0));
            body.setLocalRotation(eng::Quat(1, 0, 0, 0));
            for (eng::MeshRenderer* mr : body.getAllInChildren<eng::MeshRenderer>(true)) {
                // Both lists grow together, so index i in one belongs to index i in the other;
                // UpdateMaterial relies on that.
                mats.emplace_back(mr);
                originalColors.push_back(mr->color);
            }
        }
    }
    // The body's animator comes first among the children; the chosen body is the last child made.
    anim = object().getInChildren<eng::Animator>(true);
    if (!empty) empty = &world().create("empty", &object());
}

void DropSlideConsumer::onEnable() {
    Timeslice::Add(Timeslice::Method::Update, *this, kJob, [this] { DropSlideConsumerUpdate(); }, 1);
}

// Removing the job here keeps a switched-off customer from being stepped while it waits to be
// reused.
void DropSlideConsumer::onDisable() { Timeslice::Remove(Timeslice::Method::Update, *this, kJob); }

// ---- the scheduler job --------------------------------------------------------------------------

void DropSlideConsumer::DropSlideConsumerUpdate() {
    eng::NavAgent* a = agent.get();
    // With the agent off the flag is left alone, so the boarding sequence can set isRunning itself
    // while tweens move the customer.
    if (a && a->enabled())
        if (eng::Animator* an = anim.get()) an->setBool("isRunning", DistanceToDestination() > a->stoppingDistance + kNear);
    DropSlideController* slide = dropSlide.get();
    switch (ConsumerState) {
        case state::GOINGTOSLIDE:
            if (!a || !slide || !slide->waitPos) break;
            // An agent without a destination reads as distance 0, which counts as near, so such a
            // customer goes straight to INLINE and walks to its slot from there.
            if (DistanceToDestination() > a->stoppingDistance + kNear)
                walkTo(slide->waitPos->position());
            else
                ConsumerState = state::INLINE;
            break;
        case state::INLINE: {
            if (!a || !slide) break;
            const int k = LineIndex();
            if (k < 0) break;
            const eng::Vec3 slot = slide->LineSlot(k);
            if (flatDistanceTo(slot) > a->stoppingDistance + kNear) {
                walkTo(slot);
            } else if (k == 0) {
                ConsumerState = state::WAITSLIDE;
            } else {
                faceCapsule();
            }
            break;
        }
        case state::WAITSLIDE: {
            if (!a || !slide || !slide->waitPos) break;
            const eng::Vec3 wait = slide->waitPos->position();
            if (flatDistanceTo(wait) > a->stoppingDistance + kNearWait) {
                walkTo(wait);
            } else if (slide->isEmpty) {
                // GetCustomer clears isEmpty at once, so no other customer boards on a later step.
                // This one stays in the queue until the drop, so those behind it keep their slots.
                slide->GetCustomer(*this);
                ConsumerState = state::SLIDE;
            }
            break;
        }
        case state::GOINGOUTSIDE:
            if (!a) break;
            if (flatDistanceTo(exitLoc) > a->stoppingDistance + kNearExit) {
                walkTo(exitLoc);
            } else {
                object().setActive(false);
            }
            break;
        case state::SLIDE:
        case state::NOTHING:
        case state::IDLE: break;
    }
}

float DropSlideConsumer::flatDistanceTo(eng::Vec3 p) const {
    eng::Vec3 d = p - object().position();
    d.y = 0;
    return glm::length(d);
}

void DropSlideConsumer::walkTo(eng::Vec3 target) {
    if (eng::NavAgent* a = agent.get(); a && a->enabled()) a->setDestination(target);
}

void DropSlideConsumer::faceCapsule() {
    const DropSlideController* slide = dropSlide.get();
    if (!slide || !slide->insidePos) return;
    eng::Vec3 d = slide->insidePos->position() - object().position();
    d.y = 0;
    if (glm::length(d) < 1e-6f) return;
    // At 60 frames a second t is about 0.83; at 30 it would be 1.67 and is capped to 1. Without
    // the cap slerp would be asked to turn past the target.
    const float t = std::min(1.0f, time().deltaTime * kFaceFactor);
    object().setRotation(glm::slerp(object().rotation(), eng::lookRotation(glm::normalize(d)), t));
}

// ---- operations ---------------------------------------------------------------------------------

void DropSlideConsumer::UpdateMaterial(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    for (std::size_t i = 0; i < mats.size() && i < originalColors.size(); ++i) {
        eng::MeshRenderer* mr = mats[i].get();
        if (!mr) continue;
        // The blend starts from the recorded colour, not the current one, so repeated calls do not
        // add up and t = 0 brings the colour back. For example (0.2, 0.6, 0.4) at t = 0.5 becomes
        // (0.6, 0.3, 0.2).
        const eng::Color& c = originalColors[i];
        mr->color = eng::Color{c.r + (1 - c.r) * t, c.g * (1 - t), c.b * (1 - t), 1};
    }
}

void DropSlideConsumer::SlideSoundPlay() {
    eng::AudioSource* a = source.get();
    if (!a || slideSound.empty()) return;
    a->playOneShot(slideSound);
    engine().events().write("sound", {{"clip", slideSound}});
}

float DropSlideConsumer::DistanceToDestination() const {
    const eng::NavAgent* a = agent.get();
    if (!a || !a->hasDestination()) return 0;
    // Measured in full 3D, unlike flatDistanceTo, so a difference in height counts here.
    return glm::length(object().position() - a->destination());
}

int DropSlideConsumer::LineIndex() const {
    const DropSlideController* slide = dropSlide.get();
    if (!slide) return -1;
    for (std::size_t i = 0; i < slide->consumerqueue.size(); ++i)
        if (slide->consumerqueue[i].get() == this) return static_cast<int>(i);
    return -1;
}

}  // namespace fp
