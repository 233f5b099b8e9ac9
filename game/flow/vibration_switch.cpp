// The vibration switch.
#include "game/flow/vibration_switch.h"

#include "game/common/keys.h"
#include "game/flow/language.h"
#include "platform/engine/services.h"
#include "platform/foundation/prefs.h"

namespace zy::game {

void TitreşimDüğmesi::onSceneStart() {
    services().device.setVibrationOn(prefs().getInt(keys::TitreşimKapalı) != 1);
    show();
    // A device that cannot vibrate gets no switch for it: its slot stays empty.
    if (!services().device.canVibrate()) object().setActive(false);
}

void TitreşimDüğmesi::Değiştir() {
    const bool on = !services().device.vibrationOn();
    services().device.setVibrationOn(on);
    prefs().setInt(keys::TitreşimKapalı, on ? 0 : 1);
    show();
}

void TitreşimDüğmesi::show() {
    yaz(*this, *Yazı, services().device.vibrationOn() ? "titreşim.açık" : "titreşim.kapalı");
}

}  // namespace zy::game
