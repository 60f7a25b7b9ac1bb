#pragma once
// The workers' component types, made loadable from scene files under their class names.
namespace eng {
class ComponentRegistry;
}

namespace fp {

// ServerStats, CarrierSkinManager, PumperSkinManager, CashierSkinManager, CarrierServer,
// PumperServer, CashierServer.
void registerWorkerComponents(eng::ComponentRegistry& registry);

}  // namespace fp
