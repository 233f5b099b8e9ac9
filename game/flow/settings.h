// The settings panel `AyarlarPaneli` and its choices. The panel opens from the settings control
// `Ayarlar` (on the start screen and the pause panel) and covers the screen under it; `AyarlarKapat`,
// Escape or P close it. Each choice is kept in the preferences store under its own key and shows
// its state at once: the sound switch and the vibration switch (their own scripts), the volume
// "SesDüzeyi" (0-100), the language "Dil" (language.h), and the switches "SarsıntıKapalı" (a calm
// camera), "SolEl" and "YarımEkran", each 1 for on and 0 for off. With every choice at its
// default the game is exactly what it was without them.
#pragma once

#include <map>
#include <vector>

#include "platform/engine/camera_shake.h"
#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace zy::game {

// On the panel's object: opens and closes it.
struct Ayarlar : Script {
    Ref<Canvas> Panel;

    static void describe(ClassBuilder<Ayarlar>& c) {
        c.setting("Panel", &Ayarlar::Panel).method("Aç", &Ayarlar::Aç).method("Kapat", &Ayarlar::Kapat);
    }
    void Aç();
    void Kapat();
};

// On a switch of a preferences key: a click turns it on (1) or off (0); its label shows the
// table's text `Açık` or `Kapalı`. A stored value other than 1 reads as off.
struct AyarAnahtarı : Script {
    std::string Anahtar;  // the preferences key
    Ref<Text> Yazı;
    std::string Açık, Kapalı;  // the label's keys in the text table

    static void describe(ClassBuilder<AyarAnahtarı>& c) {
        c.setting("Anahtar", &AyarAnahtarı::Anahtar)
            .setting("Yazı", &AyarAnahtarı::Yazı)
            .setting("Açık", &AyarAnahtarı::Açık)
            .setting("Kapalı", &AyarAnahtarı::Kapalı)
            .method("Değiştir", &AyarAnahtarı::Değiştir);
    }
    void onSceneStart() override;
    void Değiştir();

private:
    void show();
};

// On the volume `SesDüzeyi`: the level of every sound (the advertisement card's too), 0 to 100 in
// steps of 25; a click takes it a step down, from 0 back to 100. A stored level out of range is
// brought into it; missing is 100.
struct SesDüzeyiDüğmesi : Script {
    static constexpr int kAdım = 25;
    Ref<Text> Yazı;

    static void describe(ClassBuilder<SesDüzeyiDüğmesi>& c) {
        c.setting("Yazı", &SesDüzeyiDüğmesi::Yazı).method("Değiştir", &SesDüzeyiDüğmesi::Değiştir).framesWhilePaused();
    }
    void onSceneStart() override;
    void onFrame() override;  // the label follows a change of language
    void Değiştir();
    static int düzey(int stored);  // the level a stored value gives

private:
    std::string gösterilen;  // the language the label is in
    void show();
};

// The calm camera ("SarsıntıKapalı" = 1): the camera-shake receivers move nothing (their trauma
// still rises and falls as the explosions give it), and the hit flash keeps to a thin strip at
// the screen's edges. Switched back off, everything is as the scene made it.
struct SakinKamera : Script {
    static constexpr float kİnce = 14.0f;  // reference pixels of the hit flash left on screen
    std::vector<Ref<Image>> Kenarlar;      // the hit flash's edge strips

    static void describe(ClassBuilder<SakinKamera>& c) {
        c.setting("Kenarlar", &SakinKamera::Kenarlar).framesWhilePaused();
    }
    void onFrame() override;

private:
    struct Sarsıntı {
        Vec3 translation, rotation;
    };
    std::map<CameraShake*, Sarsıntı> sakinler;  // receivers stilled, with their own settings
    std::vector<glm::vec2> kenarYeri;           // the strips' own offsets, while calm
};

}  // namespace zy::game
