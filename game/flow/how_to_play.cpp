// How to play.
#include "game/flow/how_to_play.h"

#include "game/flow/language.h"
#include "platform/foundation/input.h"

namespace zy::game {

// Chosen once per scene start. yaz leaves the key on each text, so a later change of language
// still rewrites the right line.
void NasılOynanır::onSceneStart() {
    const bool keys = input().hasKeyboard();
    yaz(*this, *Yön, keys ? "nasıl.yön.klavye" : "nasıl.yön.dokunma");
    yaz(*this, *Ateş, keys ? "nasıl.ateş.klavye" : "nasıl.ateş.dokunma");
}

void NasılOynanır::Aç() { Ekran->setEnabled(true); }

void NasılOynanır::Kapat() { Ekran->setEnabled(false); }

}  // namespace zy::game
