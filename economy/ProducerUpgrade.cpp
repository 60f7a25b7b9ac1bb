/*
 * Turns a pump's upgrade level into its working values. Check reads the level from the record and
 * Result raises it by one; both pass it to LevelUp, which sets the pump from the tables, updates
 * the zone's display, pulses the parts and writes the record back. The pump's own level field
 * carries the state between purchases.
 */
#include "economy/ProducerUpgrade.h"

#include "economy/UpgradeTable.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "frame/Keys.h"
#include "frame/PositionText.h"
#include "production/Producer.h"
#include "production/PumpObject.h"

namespace fp {

void ProducerUpgrade::fields(eng::FieldVisitor& v) {
    commonFields(v);
    v.field("id", id);
    v.field("producer", producer);
    v.field("renderers", renderers);
    v.field("capacity", capacity);
    v.field("producerTime", producerTime);
    v.field("productionTime", productionTime);
    v.field("cost", cost);
}

// The key follows the pump's position, so the pump and this zone share one record; the zone's own
// position serves only while no pump is known.
std::string ProducerUpgrade::RecordKey() const {
    const Producer* pump = producer.get();
    return keys::compose(pump ? positionText(pump->object()) : positionText(object()), keys::Prod.name);
}

void ProducerUpgrade::Check() {
    TakeZone();
    if (!producer) producer = object().getInParent<Producer>();
    Producer* pump = producer.get();
    if (!pump) return;
    pumpObject = pump->get<PumpObject>();
    const UpgradeRecord r = LoadRecord(engine(), RecordScope::Level, RecordKey(), keys::Prod.def, 4,
                                       UpgradeTable(capacity).size());
    // A record "2_5_5_24" gives level 2, both capacities 5 and 24 / 10 = 2.4 s. LevelUp then sets
    // the same fields again from the tables, so for a given level the tables decide.
    pump->level = r.level();
    pump->inputCapacity = static_cast<int>(r.field(1));
    pump->outputCapacity = static_cast<int>(r.field(2));
    pump->productionTime = r.field(3) / 10.0f;
    LevelUp(pump->level, true);
    isCheck = true;
}

void ProducerUpgrade::Result() {
    Producer* pump = producer.get();
    if (!pump) return;
    pump->level += 1;
    LevelUp(pump->level, false);
}

// Expects a pump: LevelUp returns before this call when there is none.
void ProducerUpgrade::applyLevel(int L) {
    Producer* pump = producer.get();
    const UpgradeTable capacities(capacity), times(producerTime), strokes(productionTime);
    pump->level = L;
    pump->inputCapacity = capacities.at(L);
    pump->outputCapacity = capacities.at(L);
    pump->productionTime = static_cast<float>(times.at(L)) / 10.0f;
    // At level 2 the table holds -12, so s = -1.2 and the building's speed is (-1.2 + 1) × 0.45 +
    // 0.45 = 0.36.
    const float s = static_cast<float>(strokes.at(L)) * 0.1f;
    pump->animSpeed = s;
    if (PumpObject* building = pumpObject.get()) building->speed = (s + 1.0f) * 0.45f + 0.45f;
    pump->isOutputCapacityFull = false;
}

void ProducerUpgrade::LevelUp(int L, bool isStarting) {
    Producer* pump = producer.get();
    if (!pump) return;
    const UpgradeTable costs(cost);
    // Must precede the test below, which compares the pump's level with its maxLevel.
    applyLevel(L);
    if (costs.has(L) && pump->level < pump->maxLevel)
        ShowNextLevel(costs.at(L), L);
    else
        ShowTopLevel();
    pulse();
    const UpgradeTable times(producerTime);
    // The time is taken from the table in tenths, the unit Check divides by 10, and not from the
    // pump's value in seconds.
    const std::string record = JoinRecord({L, pump->inputCapacity, pump->outputCapacity}) + "_" +
                               RecordNumber(static_cast<float>(times.at(L)));
    StoreRecord(engine(), RecordScope::Level, RecordKey(), record);
    if (!isStarting) {
        pump->UpdateInputText();
        SendEvent("PumpUpgrade" + std::to_string(id));
    }
}

void ProducerUpgrade::pulse() {
    eng::TweenManager& tweens = engine().tweens();
    // The first two parts stretch in height and the third in width; two ping-pong legs of 0.2 s
    // bring each back after 0.4 s.
    for (std::size_t i = 0; i < renderers.size() && i < 3; ++i) {
        eng::Object* part = renderers[i].get();
        if (!part) continue;
        tweens.cancel(part, true);  // a pulse still running ends where it began
        if (i < 2)
            tweens.scaleY(part, kPulseScale, kPulseLeg).loops(2, eng::LoopType::PingPong);
        else
            tweens.scaleX(part, kPulseScale, kPulseLeg).loops(2, eng::LoopType::PingPong);
    }
}

}  // namespace fp
