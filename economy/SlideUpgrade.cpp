/*
 * Loads, raises and applies a slide's level, which lives in the SlideController while the scene
 * runs and in a level-scoped record between loads. Check() finds the slide and its renderer and
 * loads the record, and Result() adds one to the slide's level. Both go through LevelUp(), which
 * sets the capacity, the zone's display, the colour and the record. Check() has to come first,
 * because Result() counts on from the level it loaded.
 */
#include "economy/SlideUpgrade.h"

#include <algorithm>

#include "customers/SlideController.h"
#include "economy/UpgradeTable.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/MeshRenderer.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "frame/Keys.h"

namespace fp {

void SlideUpgrade::SlideColour::fields(eng::FieldVisitor& v) { v.field("color", color); }

void SlideUpgrade::fields(eng::FieldVisitor& v) {
    commonFields(v);
    v.field("slideController", slideController);
    v.field("colours", colours);
    v.field("capacity", capacity);
    v.field("cost", cost);
}

// Resolve slideController before building the key: without it the zone's own name is used, which
// can point to a different record.
std::string SlideUpgrade::RecordKey() const {
    const SlideController* slide = slideController.get();
    return keys::compose(slide ? slide->object().name : object().name, keys::SlideUpgradeRecord.name);
}

void SlideUpgrade::Check() {
    TakeZone();
    eng::Object* parent = object().parent();
    if (!slideController) slideController = object().getInParent<SlideController>();
    if (eng::Object* third = parent ? parent->child(2) : nullptr)
        if (eng::Object* first = third->child(0)) slideRenderer = first->get<eng::MeshRenderer>();
    SlideController* slide = slideController.get();
    if (!slide) return;
    const UpgradeRecord r = LoadRecord(engine(), RecordScope::Level, RecordKey(), keys::SlideUpgradeRecord.def, 2,
                                       UpgradeTable(capacity).size());
    slide->level = r.level();
    slide->inputCapacity = static_cast<int>(r.field(1));
    LevelUp(slide->level, true);
    isCheck = true;
}

void SlideUpgrade::Result() {
    SlideController* slide = slideController.get();
    if (!slide) return;
    slide->level += 1;
    LevelUp(slide->level, false);
}

void SlideUpgrade::LevelUp(int L, bool /*isStarting*/) {
    SlideController* slide = slideController.get();
    if (!slide) return;
    const UpgradeTable capacities(capacity), costs(cost);
    slide->level = L;
    // The table decides the capacity, not the record: level 3 gives 5 with the default table, so a
    // changed table takes effect on the next load.
    slide->inputCapacity = capacities.at(L);
    // Level 9 has no entry among the nine default prices, so it is the top. A slide maxLevel of 5
    // stops at level 5 although a price of 600 exists.
    if (costs.has(L) && slide->level < slide->maxLevel)
        ShowNextLevel(costs.at(L), L);
    else
        ShowTopLevel();
    recolour(L);
    StoreRecord(engine(), RecordScope::Level, RecordKey(), JoinRecord({L, slide->inputCapacity}));
}

void SlideUpgrade::recolour(int L) {
    eng::MeshRenderer* r = slideRenderer.get();
    if (!r) return;
    eng::TweenManager& tweens = engine().tweens();
    eng::Object* o = &r->object();
    if (!colours.empty()) {
        const int entry = std::clamp(L, 0, static_cast<int>(colours.size()) - 1);
        const eng::Color to = colours[static_cast<std::size_t>(entry)].color;
        // The tween outlives this call, so it holds a Ref and checks it at each step instead of
        // keeping the raw pointer.
        eng::Ref<eng::MeshRenderer> target = r;
        tweens.color(o, r->color, to, kColourTime, [target](eng::Color c) {
            if (eng::MeshRenderer* m = target.get()) m->color = c;
        });
    }
    tweens.scaleY(o, kBumpScale, kBumpLeg).loops(2, eng::LoopType::PingPong);
}

}  // namespace fp
