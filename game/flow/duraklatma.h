// The player's comforts around a run: pausing (the HUD's pause control, Escape and P, the window
// losing the focus), the pause panel with resume, the sound switch and quit, and the sound switch
// itself, remembered in the preferences store.
//
// "During a run" is from the start press (Yürü becomes 1) until the results screen shows, the
// seconds after a crash (Yürü back at 0) included. Outside a run nothing pauses: Escape asks to
// quit where the platform allows it, and a window away from the focus is only made quiet.
#pragma once

#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace zy::game {

// On the pause panel's object (its canvas is the panel, `Duraklatıldı`). Keeps its onFrame while
// the game is paused, to read the keys and the focus.
struct Duraklatma : Script {
    Ref<SceneObject> Düğme;  // the HUD's pause control: shown during a run while not paused
    Ref<Canvas> Panel;       // the pause panel: shown while paused
    Ref<Canvas> Sonuç;       // the results canvas: the run is over once it shows
    Ref<SceneObject> Ses;    // the sound switch: on the start screen and the pause panel
    Ref<SceneObject> Çıkış;  // quit: only where the platform lets a game quit

    static void describe(ClassBuilder<Duraklatma>& c) {
        c.setting("Düğme", &Duraklatma::Düğme)
            .setting("Panel", &Duraklatma::Panel)
            .setting("Sonuç", &Duraklatma::Sonuç)
            .setting("Ses", &Duraklatma::Ses)
            .setting("Çıkış", &Duraklatma::Çıkış)
            .state("koşu", &Duraklatma::koşu)
            .method("Duraklat", &Duraklatma::Duraklat)
            .method("Devam", &Duraklatma::Devam)
            .method("Çık", &Duraklatma::Çık)
            .framesWhilePaused();
    }
    void onSceneStart() override;
    void onFrame() override;

    void Duraklat();  // pauses, during a run
    void Devam();     // resumes
    void Çık();       // asks the platform to quit

private:
    bool koşu = false;  // a run is on (see the file's note)
    void show();
};

// On the sound switch `Ses`: its label says the state; a click turns the sound off or on and
// stores the choice under "SesKapalı" (1 = off; the key is missing while the sound is on).
struct SesDüğmesi : Script {
    Ref<Text> Yazı;

    static void describe(ClassBuilder<SesDüğmesi>& c) {
        c.setting("Yazı", &SesDüğmesi::Yazı).method("Değiştir", &SesDüğmesi::Değiştir);
    }
    void onSceneStart() override;
    void Değiştir();

private:
    void show();
};

}  // namespace zy::game
