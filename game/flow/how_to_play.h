// How to play: the start screen's `NasılOynanır` opens one screen (`NasılOynanırEkranı`, over the
// start screen) that shows the controls of the device in use (the keys where there is a
// keyboard, the on-screen controls otherwise), what each gauge is, and what scores, category by
// category as the results count them. `NasılKapat`, Escape or P close it.
#pragma once

#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace zy::game {

struct NasılOynanır : Script {
    Ref<Canvas> Ekran;
    Ref<Text> Yön;   // the steering line
    Ref<Text> Ateş;  // the firing (and pausing) line

    static void describe(ClassBuilder<NasılOynanır>& c) {
        c.setting("Ekran", &NasılOynanır::Ekran)
            .setting("Yön", &NasılOynanır::Yön)
            .setting("Ateş", &NasılOynanır::Ateş)
            .method("Aç", &NasılOynanır::Aç)
            .method("Kapat", &NasılOynanır::Kapat);
    }
    void onSceneStart() override;
    void Aç();
    void Kapat();
};

}  // namespace zy::game
