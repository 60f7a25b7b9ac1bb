#pragma once
// CanoeManager: one canoe of the river. Its animator plays the looping clip "Canoe", which carries
// the canoe round the course and calls AddCustomer as it passes the boarding point and
// RemoveCustomer as it passes the landing point. At start the clip plays from `value` of the way
// through, so the canoes of one river are spread along the course.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class Animator;
}

namespace fp {

class CanoeCustomer;
class RiverSlideManager;

class CanoeManager : public eng::ComponentOf<CanoeManager> {
public:
    static inline const std::string kLoopState = "Canoe";

    eng::Ref<eng::Animator> anim;                 // on this object (found when left out)
    float value = 0;                              // 0..1: where in the loop it starts
    eng::Ref<eng::Object> sitPosition1;           // seats
    eng::Ref<eng::Object> sitPosition2;
    std::vector<eng::Ref<CanoeCustomer>> customers;  // riders aboard
    eng::Ref<RiverSlideManager> riverManager;

    // "anim", "value", "sitPosition1", "sitPosition2", "riverManager"
    void fields(eng::FieldVisitor& v) override;
    void start() override;  // plays "Canoe" from `value`

    // Loop clip events.
    void AddCustomer();     // the boarding point: RiverSlideManager::AddCustomerToCanoe
    void RemoveCustomer();  // the landing point: RiverSlideManager::RemoveCustomerToCanoe
    bool receiveMessage(const std::string& method, const std::string& arg) override;

    // Riders aboard now.
    int Riders() const;
};

}  // namespace fp
