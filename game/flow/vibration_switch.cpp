// The vibration switch.
#include "game/flow/vibration_switch.h"

#include "game/common/keys.h"
#include "game/flow/language.h"
#include "platform/engine/engine.h"
#include "platform/foundation/prefs.h"

namespace zy::game {

void TitreşimDüğmesi::onSceneStart() {
    engine().device().setVibrationOn(prefs().getInt(keys::TitreşimKapalı) != 1);
    show();
    // A device that cannot vibrate gets no switch for it: its slot stays empty.
    if (!engine().device().canVibrate()) object().setActive(false);
}

void TitreşimDüğmesi::Değiştir() {
    const bool on = !engine().device().vibrationOn();
    engine().device().setVibrationOn(on);
    prefs().setInt(keys::TitreşimKapalı, on ? 0 : 1);
    show();
}

void TitreşimDüğmesi::show() {
    yaz(*this, *Yazı, engine().device().vibrationOn() ? "titreşim.açık" : "titreşim.kapalı");
}

}  // namespace zy::game
