/*
 * Writes the stored level into the sign once, at start, so a level stored later does not show on
 * it; a missing key reads as level 1.
 */
#include "frame/LevelSignboard.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/PreferenceStore.h"
#include "engine/TextLabel.h"
#include "frame/Keys.h"

namespace fp {

void LevelSignboard::fields(eng::FieldVisitor& v) { v.field("text", text); }

void LevelSignboard::start() {
    if (eng::TextLabel* t = text.get()) {
        const int level = engine().prefs().getInt(keys::PlayerLevel.name, keys::PlayerLevel.def);
        t->text = ("LEVEL \n" + std::to_string(level));
    }
}

}  // namespace fp
