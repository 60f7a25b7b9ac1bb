#pragma once
// IAction: what a pay-in zone buys. A component on the zone's object (beside its Purchase) that
// implements this does the unlock or upgrade; the zone only collects the money.
//
//   Check()    restores the bought state from the stored keys when the level scene starts (the game
//              manager calls it at its wake-up for every zone that is neither an upgrade nor marked
//              dontCheck; many actions call it again from their own start). Silent: no event, no money.
//              Safe to run more than once.
//   Result()   applies the purchase, once, when the zone is paid off (after the zone reset its label
//              and pad, showed the unlock effect, played its sound, released the player and started
//              its cool-down). Stores it, sends its own event, and either finishes the zone (isFinish,
//              out of the open-zone list) or, for an upgrade with levels left, sets the next price.
//   eventName  what a rewarded purchase appends to "RewardedBuy-"; set by the action when it starts.
#include <string>

namespace eng {
class Object;
}

namespace fp {

class IAction {
public:
    virtual ~IAction() = default;
    virtual void Check() = 0;
    virtual void Result() = 0;
    virtual const std::string& eventName() const = 0;
};

// The action among the components of `zone` (the first one that implements IAction), or nullptr.
IAction* actionOf(eng::Object& zone);

}  // namespace fp
