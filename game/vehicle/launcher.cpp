// The missile launcher.
#include "game/vehicle/launcher.h"

#include "game/common/controls.h"
#include "game/common/keys.h"
#include "game/common/lookup.h"
#include "game/vehicle/vehicle.h"
#include "platform/foundation/input.h"
#include "platform/foundation/prefs.h"

namespace zy::game {

// Turns a fire press into one missile copy and one round less; onFrame and the described method
// Füze_Ateş pass the same gate, so at least one round is left whenever a shot spends it.
bool Tank_Ates::canFire() const {
    return prefs().getInt(keys::Yürü) == 1 && timeScale() > kMinTimeScale &&
           need<SürüsYap>(*Tank, "SürüsYap").Cephane >= 1;
}

void Tank_Ates::onFrame() {
    if (firePressed(input()) && canFire()) Füze_Ateş();
}

void Tank_Ates::Füze_Ateş() {
    if (!canFire()) return;
    instantiate(*Füze, object().position(), eulerToQuat(Vec3(0.0f, 180.0f, 0.0f)));
    need<SürüsYap>(*Tank, "SürüsYap").Cephane_azal();
}

}  // namespace zy::game
