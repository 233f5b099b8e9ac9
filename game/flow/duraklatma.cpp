// Pause, the pause panel and the sound switch.
#include "game/flow/duraklatma.h"

#include "game/common/keys.h"
#include "platform/engine/engine.h"
#include "platform/foundation/input.h"
#include "platform/foundation/prefs.h"

namespace zy::game {

void Duraklatma::onSceneStart() {
    koşu = false;
    engine().setPaused(false);
    show();
}

void Duraklatma::onFrame() {
    if (prefs().getInt(keys::Yürü) == 1) koşu = true;
    if (Sonuç->live()) koşu = false;

    const bool toggle = input().pressed(Key::Escape) || input().pressed(Key::P);
    if (engine().paused()) {
        if (toggle) Devam();
    } else if (koşu) {
        if (toggle || !engine().focused()) Duraklat();
    } else if (input().pressed(Key::Escape)) {
        Çık();
    }
    // Away from the focus the game is not heard (during a run it is paused as well).
    engine().setQuiet(!engine().focused());
    show();
}

void Duraklatma::Duraklat() {
    if (!koşu) return;
    engine().setPaused(true);
    show();
}

void Duraklatma::Devam() {
    engine().setPaused(false);
    show();
}

void Duraklatma::Çık() {
    if (engine().canQuit()) engine().requestQuit();
}

void Duraklatma::show() {
    const bool paused = engine().paused();
    Düğme->setActive(koşu && !paused);
    Panel->setEnabled(paused);
    Ses->setActive(paused || (!koşu && prefs().getInt(keys::Yürü) == 0 && !Sonuç->live()));
    Çıkış->setActive(engine().canQuit());
    // A run that plays needs no hand on the screen for a while: keep it from going dark.
    engine().device().setKeepAwake(koşu && !paused);
}

void SesDüğmesi::onSceneStart() {
    engine().setMuted(prefs().getInt(keys::SesKapalı) == 1);
    show();
}

void SesDüğmesi::Değiştir() {
    const bool off = !engine().mutedBySwitch();
    engine().setMuted(off);
    prefs().setInt(keys::SesKapalı, off ? 1 : 0);
    show();
}

void SesDüğmesi::show() { Yazı->text = engine().mutedBySwitch() ? "SES: KAPALI" : "SES: AÇIK"; }

}  // namespace zy::game
