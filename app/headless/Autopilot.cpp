#include "app/headless/Autopilot.h"

namespace app {

void Autopilot::tick(eng::Engine& /*engine*/) {}

}  // namespace app
