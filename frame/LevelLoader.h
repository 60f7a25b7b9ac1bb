#pragma once
// LevelLoader: the hand-over to the next scene. The completed level creates it from a template;
// as soon as it starts it chooses the scene for the stored level (the finished level's manager
// says whether a bonus level follows) and loads it.
#include "engine/Component.h"

namespace fp {

class LevelLoader : public eng::ComponentOf<LevelLoader> {
public:
    int level = 1;  // the stored level, read when it starts

    void fields(eng::FieldVisitor& v) override;  // "level"
    void start() override;
};

}  // namespace fp
