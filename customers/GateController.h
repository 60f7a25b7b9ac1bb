#pragma once
// GateController: a swing gate that opens while customers pass. The first customer (tag
// "Consumer") into its trigger swings the leaves open (left to 90°, right to −90° about local Y,
// 0.2 s); once as many have left as entered, they swing shut (0.4 s) and the counts start over.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace fp {

class GateController : public eng::ComponentOf<GateController> {
public:
    static constexpr float kOpenAngle = 90.0f;   // degrees about local Y
    static constexpr float kOpenTime = 0.2f;     // seconds
    static constexpr float kCloseTime = 0.4f;    // seconds

    eng::Ref<eng::Object> leftGate;   // the two leaves (scene)
    eng::Ref<eng::Object> rightGate;
    int enterCount = 0;               // customers in since the gate last shut
    int exitCount = 0;

    void fields(eng::FieldVisitor& v) override;  // "leftGate", "rightGate"
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;
};

}  // namespace fp
