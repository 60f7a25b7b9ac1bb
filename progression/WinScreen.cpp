/*
 * Writes two labels whenever the component is enabled: the level just finished, taken from the
 * level zone, and the one to come, taken from stored keys. PlayerLevel is printed as the next
 * level without adding 1, so the completion must have stored its results before this runs.
 */
#include "progression/WinScreen.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/PreferenceStore.h"
#include "engine/UIText.h"
#include "engine/World.h"
#include "frame/Keys.h"
#include "progression/BuyLevel.h"

namespace fp {

void WinScreen::fields(eng::FieldVisitor& v) {
    v.field("levelText", levelText);
    v.field("nextText", nextText);
}

void WinScreen::onEnable() {
    const eng::PreferenceStore& prefs = engine().prefs();
    if (eng::UIText* t = levelText.get()) {
        const BuyLevel* zone = world().findObjectOfType<BuyLevel>(true);
        const std::string label = zone ? zone->finishedLabel() : "";
        // Tests the start of the label only. A label of "3" gives "LEVEL 3"; an empty one, or no
        // zone, leaves the text as it was.
        if (label.rfind("Bonus", 0) == 0)
            t->text = "BONUS LEVEL";
        else if (!label.empty())
            t->text = "LEVEL " + label;
    }
    if (eng::UIText* t = nextText.get()) {
        const bool bonusNext = prefs.getString(keys::BonusLevel.name, std::string(keys::BonusLevel.def)) !=
                               keys::kNoBonusLevel;
        t->text = bonusNext ? std::string("NEXT: BONUS LEVEL")
                            : "NEXT: LEVEL " + std::to_string(prefs.getInt(keys::PlayerLevel.name,
                                                                           keys::PlayerLevel.def));
    }
}

}  // namespace fp
