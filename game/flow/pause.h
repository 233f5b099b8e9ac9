// The player's comforts around a run: pausing (the HUD's pause control, Escape and P, a gamepad's
// Start, the window losing the focus or the gamepad going away), the pause panel with resume, the sound switch and
// quit, and the sound switch itself, remembered in the preferences store.
//
// "During a run" is from the start press (Yürü becomes 1) until the results screen shows, the
// seconds after a crash (Yürü back at 0) included. Outside a run nothing pauses: Escape asks to
// quit where the platform allows it, and a window away from the focus is only made quiet.
//
// Resuming is not at once: `Devam` starts a countdown of 3 s of real time (3, 2, 1 on the panel)
// through which the game stays paused; Escape, P or Start during it go back to the panel. Quitting from
// the panel asks first (the canvas `ÇıkışSor`: `Evet` quits, `Hayır` goes back; Escape and P
// answer no). Enter and Space press `Devam` and `Hayır` through their AnaDüğme. A screen over the
// start screen or the panel (the settings, how to play) takes Escape and P: they close it.
#pragma once

#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace zy::game {

// On the pause panel's object (its canvas is the panel, `Duraklatıldı`). Keeps its onFrame while
// the game is paused, to read the keys and the focus and to count the countdown down.
struct Duraklatma : Script {
    static constexpr float kGeriSayım = 3.0f;  // seconds of real time before the game goes on

    Ref<SceneObject> Düğme;                    // the HUD's pause control: shown during a run while not paused
    Ref<Canvas> Panel;                         // the pause panel: shown while paused
    Ref<Canvas> Sonuç;                         // the results canvas: the run is over once it shows
    Ref<SceneObject> Ses;                      // the settings control: on the start screen and the pause panel
    Ref<SceneObject> Çıkış;                    // quit: only where the platform lets a game quit
    Ref<SceneObject> DevamDüğmesi;             // the resume control `Devam`
    Ref<Text> Sayaç;                           // the countdown's figure
    Ref<Canvas> Soru;                          // the exit question
    std::vector<Ref<SceneObject>> Kontroller;  // the run's controls: hidden on the start screen
    std::vector<Ref<Canvas>> Üstekiler;        // screens over the start screen and the panel (the
                                               // settings, how to play): Escape or P close them

    static void describe(ClassBuilder<Duraklatma>& c) {
        c.setting("Düğme", &Duraklatma::Düğme)
            .setting("Panel", &Duraklatma::Panel)
            .setting("Sonuç", &Duraklatma::Sonuç)
            .setting("Ses", &Duraklatma::Ses)
            .setting("Çıkış", &Duraklatma::Çıkış)
            .setting("DevamDüğmesi", &Duraklatma::DevamDüğmesi)
            .setting("Sayaç", &Duraklatma::Sayaç)
            .setting("Soru", &Duraklatma::Soru)
            .setting("Kontroller", &Duraklatma::Kontroller)
            .setting("Üstekiler", &Duraklatma::Üstekiler)
            .state("koşu", &Duraklatma::koşu)
            .state("kalan", &Duraklatma::kalan)
            .state("soruyor", &Duraklatma::soruyor)
            .method("Duraklat", &Duraklatma::Duraklat)
            .method("Devam", &Duraklatma::Devam)
            .method("Çık", &Duraklatma::Çık)
            .method("Evet", &Duraklatma::Evet)
            .method("Hayır", &Duraklatma::Hayır)
            .framesWhilePaused();
    }
    void onSceneStart() override;
    void onFrame() override;

    void Duraklat();  // pauses, during a run
    void Devam();     // from the panel: resumes after the countdown
    void Çık();       // from the panel: asks first; elsewhere asks the platform to quit
    void Evet();      // the question's yes: quit
    void Hayır();     // the question's no: back to the panel

private:
    bool koşu = false;     // a run is on (see the file's note)
    float kalan = 0.0f;    // seconds of the countdown left; 0: none running
    bool soruyor = false;  // the exit question shows
    void show();
};

// On the sound switch `Ses` (on the settings panel): its label says the state; a click turns the sound off or on and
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
