#pragma once
// ProducerUpgrade: a pump's upgrade zone, inside the pump's own subtree (its unlock action gives it
// the pump's `id`). Each level raises the pump's stack capacities and shortens its conversion and
// its pump stroke:
//
//   level                 0     1      2     3      4     5      6     7      8     9 (top)
//   capacities            3     4      5     6      7     8      9     10     11    12
//   productionTime, s     3.5   2.5    2.4   2.3    2.2   2.1    2.0   1.9    1.8   1.7
//   stroke (speed), s     0.45  0.405  0.36  0.315  0.27  0.225  0.18  0.135  0.09  0.045
//   price                 100   150    200   250    300   350    400   500    550   -
// with productionTime = producerTime[L] / 10, the stroke = (productionTime[L] × 0.1 + 1) × 0.45 +
// 0.45 and animSpeed = productionTime[L] × 0.1 (−1.0 … −1.9; the float's inflation plays at its
// size). The pump's maxLevel (scene) can stop the upgrades earlier. Every level clears the pump's
// isOutputCapacityFull (a larger output has room again) and pulses the three `renderers`.
//
// Stored (level-scoped): the pump's position text + "Prod", "level_inCap_outCap_tenths", default
// "0_3_3_35", the same record the pump reads at its start.
// Event "PumpUpgrade" + id per purchase, after the pump's input bubble is refreshed; eventName
// "UpgradeProducer".
#include <string>
#include <vector>

#include "economy/UpgradeAction.h"

namespace fp {

class Producer;
class PumpObject;

class ProducerUpgrade : public eng::ComponentOf<ProducerUpgrade, UpgradeAction> {
public:
    static inline const std::string kEventString = "UpgradeProducer";
    static constexpr float kPulseScale = 1.2f;   // the parts' scale at the top of a pulse
    static constexpr float kPulseLeg = 0.2f;     // seconds each way

    std::string capacity = "3,4,5,6,7,8,9,10,11,12";
    std::string producerTime = "35,25,24,23,22,21,20,19,18,17";       // tenths of a second
    std::string productionTime = "-10,-11,-12,-13,-14,-15,-16,-17,-18,-19";
    std::string cost = "100,150,200,250,300,350,400,500,550";
    int id = 0;                                       // given by the pump's unlock action
    eng::Ref<Producer> producer;                      // the pump (scene; else the pump above the zone)
    eng::Ref<PumpObject> pumpObject;                  // its building, found by Check()
    std::vector<eng::Ref<eng::Object>> renderers;     // the pump's three pulsing parts (scene)

    ProducerUpgrade() { eventString = kEventString; }

    // "moneyImage", "maxText", "levelText", "id", "producer", "renderers", and the four tables
    void fields(eng::FieldVisitor& v) override;

    // ---- IAction ----
    void Check() override;   // the pump record into the pump; the current level silently
    void Result() override;  // one level more, with its event

    void LevelUp(int L, bool isStarting);
    // P + "Prod".
    std::string RecordKey() const;

private:
    void applyLevel(int L);
    void pulse();
};

}  // namespace fp
