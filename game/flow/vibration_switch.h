// The vibration switch `Titreşim`, beside the sound switch: its label says the state; a click
// turns the device's vibrations off or on and stores the choice under "TitreşimKapalı" (1 = off,
// 0 = on; missing: on). Where the device cannot vibrate (the front end says so) the switch is
// not shown; the stored choice is kept as it is.
#pragma once

#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace zy::game {

struct TitreşimDüğmesi : Script {
    Ref<Text> Yazı;

    static void describe(ClassBuilder<TitreşimDüğmesi>& c) {
        c.setting("Yazı", &TitreşimDüğmesi::Yazı).method("Değiştir", &TitreşimDüğmesi::Değiştir);
    }
    void onSceneStart() override;
    void Değiştir();

private:
    void show();
};

}  // namespace zy::game
