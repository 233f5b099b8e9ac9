// Pause, the pause panel with its countdown and exit question, and the sound switch.
#include "game/flow/pause.h"

#include <cmath>

#include "game/common/controls.h"
#include "game/common/keys.h"
#include "game/flow/language.h"
#include "platform/engine/services.h"
#include "platform/foundation/input.h"
#include "platform/foundation/prefs.h"

namespace zy::game {

void Duraklatma::onSceneStart() {
    koşu = false;
    kalan = 0.0f;
    soruyor = false;
    services().app.setPaused(false);
    show();
}

void Duraklatma::onFrame() {
    if (prefs().getInt(keys::Yürü) == 1) koşu = true;
    if (Sonuç->live()) koşu = false;

    const bool toggle = pausePressed(input());
    // A gamepad that goes away mid-run pauses it, as the focus going away does.
    const bool away = !services().app.focused() || input().padLost();
    bool over = false;  // a screen over this one takes the keys: they close it
    for (auto& u : Üstekiler)
        if (u->live()) {
            over = true;
            if (toggle) u->setEnabled(false);
        }
    if (over) {
        // Nothing under it answers the keys meanwhile.
    } else if (services().app.paused()) {
        if (soruyor) {
            if (toggle) Hayır();  // Escape or P: the safe answer
        } else if (kalan > 0.0f) {
            if (toggle || away) {
                kalan = 0.0f;  // back to the panel
            } else {
                kalan -= services().time.frameRealTime();
                if (kalan <= 1e-4f) {  // frames of 1/60 s end it after exactly 180
                    kalan = 0.0f;
                    services().app.setPaused(false);
                }
            }
        } else if (toggle) {
            Devam();
        }
    } else if (koşu) {
        if (toggle || away) Duraklat();
    } else if (input().pressed(Key::Escape)) {
        Çık();
    }
    // Away from the focus the game is not heard (during a run it is paused as well).
    services().sound.mix().quiet = !services().app.focused();
    show();
}

void Duraklatma::Duraklat() {
    if (!koşu) return;
    services().app.setPaused(true);
    kalan = 0.0f;
    soruyor = false;
    show();
}

void Duraklatma::Devam() {
    if (!services().app.paused() || soruyor || kalan > 0.0f) return;
    kalan = kGeriSayım;
    show();
}

void Duraklatma::Çık() {
    if (!services().app.canQuit()) return;
    if (services().app.paused()) {
        if (kalan > 0.0f) return;
        soruyor = true;
        show();
        return;
    }
    services().app.requestQuit();
}

void Duraklatma::Evet() {
    if (soruyor && services().app.canQuit()) services().app.requestQuit();
}

void Duraklatma::Hayır() {
    soruyor = false;
    show();
}

void Duraklatma::show() {
    const bool paused = services().app.paused();
    const bool counting = paused && kalan > 0.0f;
    const bool panel = paused && !counting && !soruyor;
    const bool startScreen = !koşu && prefs().getInt(keys::Yürü) == 0 && !Sonuç->live();
    Düğme->setActive(koşu && !paused);
    Panel->setEnabled(paused);
    DevamDüğmesi->setActive(!counting);
    Sayaç->object().setActive(counting);
    if (counting) Sayaç->text = std::to_string(static_cast<int>(std::ceil(kalan)));
    Soru->setEnabled(paused && soruyor);
    Ses->setActive(panel || startScreen);
    Çıkış->setActive(services().app.canQuit() && !counting);
    for (auto& c : Kontroller) c->setActive(!startScreen);
    // A run that plays needs no hand on the screen for a while: keep it from going dark.
    services().device.setKeepAwake(koşu && !paused);
}

void SesDüğmesi::onSceneStart() {
    services().sound.mix().switchedOff = prefs().getInt(keys::SesKapalı) == 1;
    show();
}

void SesDüğmesi::Değiştir() {
    const bool off = !services().sound.mix().switchedOff;
    services().sound.mix().switchedOff = off;
    prefs().setInt(keys::SesKapalı, off ? 1 : 0);
    show();
}

void SesDüğmesi::show() { yaz(*this, *Yazı, services().sound.mix().switchedOff ? "ses.kapalı" : "ses.açık"); }

}  // namespace zy::game
