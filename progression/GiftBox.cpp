#include "progression/GiftBox.h"

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/ParticleEffect.h"
#include "engine/Rigidbody.h"
#include "engine/TextLabel.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "frame/GameManager.h"

namespace fp {

void GiftBox::fields(eng::FieldVisitor& v) {
    v.field("topRb", topRb);
    v.field("text", text);
    v.field("confetti", confetti);
}

void GiftBox::SetText(const std::string& s) {
    if (eng::TextLabel* t = text.get()) t->text = s;
}

void GiftBox::showBubble(bool on) {
    eng::TextLabel* t = text.get();
    if (!t) return;
    if (eng::Object* bubble = t->object().parent()) bubble->setActive(on);
}

void GiftBox::Open(eng::Object* panel, bool willPanelOpen) {
    startRoutine(OpenGift(eng::Ref<eng::Object>(panel), willPanelOpen));
}

eng::Routine GiftBox::OpenGift(eng::Ref<eng::Object> panel, bool willPanelOpen) {
    eng::TweenManager& tweens = engine().tweens();
    // 1. The lid jumps off, the confetti flies.
    if (eng::Rigidbody* lid = topRb.get()) {
        lid->useGravity = true;
        lid->setKinematic(false);
        lid->addForce(eng::Vec3(0, kLidForce, 0));
    }
    if (eng::ParticleEffect* c = confetti.get()) {
        c->object().setActive(true);
        c->play();
    }
    co_await eng::seconds(kLidDelay);
    // 2.
    if (!willPanelOpen) {
        showBubble(true);
        co_await eng::seconds(kBubbleSeconds);
    }
    // 3. The lid goes; the choice waits for the player.
    if (eng::Rigidbody* lid = topRb.get()) tweens.scale(&lid->object(), 0.0f, kShrinkSeconds).ease(eng::Ease::InBack);
    if (willPanelOpen) {
        if (eng::Object* p = panel.get()) p->setActive(true);
        if (GameManager* gm = GameManager::gm) gm->isPaused = true;
        for (;;) {
            co_await eng::nextFrame();
            const eng::Object* p = panel.get();
            if (!p || !p->activeSelf()) break;
        }
    } else {
        co_await eng::seconds(kLingerSeconds);
    }
    // 4. The box goes. Its end is left to a tween, so that this routine is over before its object is
    // destroyed rather than destroying the object it runs on.
    showBubble(false);
    tweens.scale(&object(), 0.0f, kShrinkSeconds).ease(eng::Ease::InBack);
    eng::World* w = &world();
    const eng::Ref<eng::Object> self(&object());
    tweens.value(eng::Ref<eng::Object>(), 0.0f, 1.0f, kShrinkSeconds * 2, [](float) {}).onComplete([w, self] {
        if (eng::Object* o = self.get()) w->destroy(o);
    });
}

}  // namespace fp
