#pragma once
// ProductSkinManager: chooses the look of a pump's floats from the float skins the player owns.
// The pump (the Producer on the same object) gets the chosen record's deflated object and float
// template, and its sign shows the record's icon. The choice is the record of the last owned float
// skin, in the saved order, that this pump has a record for; record 0 when none matches. Floats
// already made keep their look.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace fp {

class ObjectType;
class Producer;

class ProductSkinManager : public eng::ComponentOf<ProductSkinManager> {
public:
    // Float skin kinds (the skin database's values).
    static constexpr int FLOATDEFAULT = 3, FLOATDONUT = 4, FLOATRAINBOW = 5;

    // One look of this pump's floats.
    struct FloatSkin {
        int skinType = FLOATDEFAULT;          // the float skin kind
        eng::Ref<eng::Object> deflatedObject; // the deflated float of this look
        eng::Ref<ObjectType> product;         // the float template of this look
        std::string floatIcon;                // sprite name shown on the pump's sign
        void fields(eng::FieldVisitor& v);    // "skinType", "deflatedObject", "product", "floatIcon"
    };

    eng::Ref<Producer> producer;                 // the pump on the same object, found at wake-up
    eng::Ref<eng::Object> currentDeflatedObject; // the deflated object of the look chosen last
    std::vector<FloatSkin> floatSkins;           // the looks this pump knows (scene)
    std::string unlockedSkins;                   // not read

    // "floatSkins", "unlockedSkins"
    void fields(eng::FieldVisitor& v) override;
    // Chooses the skin, before the pump's start-up copies the deflated object.
    void wake() override;

    // Chooses the skin from the saved owned float skins (the argument is not used). Called at
    // wake-up and for every unlocked pump when a float skin is unlocked.
    void UpdateFloatSkins(int selectedSkin);
    // Index into floatSkins of the look for the owned skins `owned` (in their saved order).
    int ChooseSkin(const std::vector<int>& owned) const;
};

}  // namespace fp
