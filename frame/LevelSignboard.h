#pragma once
// LevelSignboard: the level number sign. When it starts its text (if it has one) reads
// "LEVEL \n" followed by the stored level.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class TextLabel;
}

namespace fp {

class LevelSignboard : public eng::ComponentOf<LevelSignboard> {
public:
    eng::Ref<eng::TextLabel> text;  // optional: the sign's world text

    void fields(eng::FieldVisitor& v) override;  // "text"
    void start() override;
};

}  // namespace fp
