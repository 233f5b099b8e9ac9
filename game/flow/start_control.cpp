/*
 * Creation clears the stored run flag; a press sets it.
 */
#include "game/flow/start_control.h"

#include "game/common/keys.h"
#include "platform/foundation/prefs.h"

namespace zy::game {

// Preferences outlive a scene reload, so an old 1 would linger.
void StartButonu::onCreate() { prefs().setInt(keys::Yürü, 0); }

void StartButonu::MarşaBas() {
    prefs().setInt(keys::Yürü, 1);
    object().setActive(false);
}

}  // namespace zy::game
