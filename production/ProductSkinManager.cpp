/*
 * Turns the player's saved float skins into one look and writes it into the pump's fields. Wake-up
 * finds the pump first and then runs the same refresh that later calls use. The refresh gathers
 * the owned kinds, picks a record index and hands that record over, remembering its deflated
 * object for the next change.
 */
#include "production/ProductSkinManager.h"

#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/SpriteLabel.h"
#include "frame/AutoSave.h"
#include "frame/ObjectType.h"
#include "production/Producer.h"

namespace fp {

void ProductSkinManager::FloatSkin::fields(eng::FieldVisitor& v) {
    v.field("skinType", skinType);
    v.field("deflatedObject", deflatedObject);
    v.field("product", product);
    v.field("floatIcon", floatIcon);
}

void ProductSkinManager::fields(eng::FieldVisitor& v) {
    v.field("floatSkins", floatSkins);
    v.field("unlockedSkins", unlockedSkins);
}

void ProductSkinManager::wake() {
    producer = get<Producer>();
    UpdateFloatSkins(0);
}

int ProductSkinManager::ChooseSkin(const std::vector<int>& owned) const {
    int index = 0;
    // A later match overwrites an earlier one: with records of kinds 3, 4, 5 and owned 3, 5, 4 the
    // index goes 0, 2, 1. Kinds without a record change nothing.
    for (int skin : owned)
        for (std::size_t r = 0; r < floatSkins.size(); ++r)
            if (floatSkins[r].skinType == skin) index = static_cast<int>(r);
    return index;
}

void ProductSkinManager::UpdateFloatSkins(int /*selectedSkin*/) {
    // ChooseSkin returns 0 even for an empty list, which would index out of range below.
    if (floatSkins.empty()) return;
    std::vector<int> owned;
    if (AutoSave* save = AutoSave::instance)
        for (const SkinData& s : save->_floatSkins) owned.push_back(s.skinType);
    const FloatSkin& skin = floatSkins[static_cast<std::size_t>(ChooseSkin(owned))];

    if (Producer* pump = producer.get()) {
        pump->deflatedObject = skin.deflatedObject;
        pump->deflatedObjectType = skin.deflatedObject ? skin.deflatedObject->get<ObjectType>() : nullptr;
        pump->product = skin.product;
        if (eng::SpriteLabel* sign = pump->spriteRenderer.get()) sign->sprite = skin.floatIcon;
    }
    // The new object takes over the old one's rotation, so currentDeflatedObject may be replaced
    // only afterwards.
    if (eng::Object* old = currentDeflatedObject.get()) {
        old->setActive(false);
        if (eng::Object* now = skin.deflatedObject.get()) now->setRotation(old->rotation());
    }
    currentDeflatedObject = skin.deflatedObject;
}

}  // namespace fp
