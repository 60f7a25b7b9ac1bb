#pragma once
// ProgressMission: one task of the level scenes' task table, offered at one level. While it is the
// current task its counter advances on the game events of its kind; at neededAmount it is complete
// and its reward waits to be claimed.
#include <string>

#include "engine/Fields.h"
#include "frame/Types.h"
#include "progression/Reward.h"

namespace fp {

// What a task counts.
enum class MissionType : int {
    CUSTOMERSERVE = 0,  // customers served after their ride; a float with partners counts 2
    HIRESERVER = 1,     // workers of serverType hired
    VIPSERVE = 2,       // VIP customers served
    PUMPFLOAT = 3,      // floats of floatTypeForPump finished by any pump
    COLLECTMONEY = 4,   // money credited to the wallet, multipliers included
};

// Worker kinds, as the hire zones report them.
struct ServerTypes {
    enum Type : int { CARRIER = 0, PUMPER = 1, CASHIER = 2 };
};

struct ProgressMission {
    int missionId = 0;                  // key of claims and progress records
    int level = 1;                      // the stored level at which the task is offered
    int neededAmount = 1;               // the counter's goal
    std::string missionDescription;     // shown on the task's row
    MissionType missionType = MissionType::CUSTOMERSERVE;
    std::string missionIcon;            // sprite name shown on the task's row
    Types::Type floatTypeForPump = Types::SINGLERING;     // PUMPFLOAT only
    ServerTypes::Type serverType = ServerTypes::CARRIER;  // HIRESERVER only
    Reward reward;

    // "missionId", "level", "neededAmount", "missionDescription", "missionType", "missionIcon",
    // "floatTypeForPump", "serverType", "reward"
    void fields(eng::FieldVisitor& v) {
        v.field("missionId", missionId);
        v.field("level", level);
        v.field("neededAmount", neededAmount);
        v.field("missionDescription", missionDescription);
        v.field("missionType", missionType);
        v.field("missionIcon", missionIcon);
        v.field("floatTypeForPump", floatTypeForPump);
        v.field("serverType", serverType);
        v.field("reward", reward);
    }
};

}  // namespace fp
