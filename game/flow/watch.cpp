// Watching the best run: the controls that ask for the playback.
#include "game/flow/watch.h"

#include <string>

#include "game/flow/language.h"
#include "platform/engine/services.h"

namespace zy::game {

void İzle::onFrame() {
    const Playback& p = services().playback;
    Kanvas->setEnabled(p.available() && !p.watching() && Başlangıç->activeInHierarchy());
}

void İzle::İzleBas() {
    if (Kanvas->enabled()) services().playback.requestWatch();
}

void İzlemePaneli::onFrame() {
    const Playback& p = services().playback;
    // Only a playback changes it: a recorded run shows it exactly as it was.
    if (!p.watching()) return;
    Kanvas->setEnabled(true);
    HızYazı->text = metin(*this, "hızlı", p.speed());
}

void İzlemePaneli::Geç() { services().playback.requestEnd(); }

void İzlemePaneli::Hızlı() {
    Playback& p = services().playback;
    p.setSpeed(p.speed() >= 4 ? 1 : p.speed() * 2);
}

}  // namespace zy::game
