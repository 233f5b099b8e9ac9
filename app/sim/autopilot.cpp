// The built-in player for the simulator. It arrives with the full game scene.
#include "app/sim/simulator.h"

namespace zy::sim {

std::unique_ptr<Autopilot> makeAutopilot() { return nullptr; }

}  // namespace zy::sim
