/*
 * Ties component classes to the text names under which a ComponentRegistry knows them, in one
 * function that a caller runs on its registry. It covers rendering, cameras, UI, animation,
 * particles and sound.
 */
#include "engine/VisualComponents.h"

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/ComponentRegistry.h"
#include "engine/FollowCamera.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleEffect.h"
#include "engine/SpriteLabel.h"
#include "engine/TextLabel.h"
#include "engine/UIButton.h"
#include "engine/UIImage.h"
#include "engine/UIPanel.h"
#include "engine/UIRect.h"
#include "engine/UIScroll.h"
#include "engine/UISlider.h"
#include "engine/UIText.h"
#include "engine/VerticalLayout.h"

namespace eng {

void registerVisualComponents(ComponentRegistry& r) {
    // The string is separate from the class name: renaming a class leaves the registered name
    // alone, while changing the string breaks scene files that use the old one.
    r.add<MeshRenderer>("MeshRenderer");
    r.add<TextLabel>("TextLabel");
    r.add<SpriteLabel>("SpriteLabel");
    r.add<Camera>("Camera");
    r.add<FollowCamera>("FollowCamera");
    r.add<Canvas>("Canvas");
    r.add<UIRect>("UIRect");
    r.add<UIPanel>("UIPanel");
    r.add<UIImage>("UIImage");
    r.add<UIText>("UIText");
    r.add<UIButton>("UIButton");
    r.add<UISlider>("UISlider");
    r.add<UIScroll>("UIScroll");
    r.add<VerticalLayout>("VerticalLayout");
    r.add<Animator>("Animator");
    r.add<ParticleEffect>("ParticleEffect");
    r.add<AudioSource>("AudioSource");
}

}  // namespace eng
