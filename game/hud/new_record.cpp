// The new record's word, the best before it, its sound and its flash.
#include "game/hud/new_record.h"

#include <cmath>

#include "game/common/keys.h"
#include "game/flow/language.h"
#include "platform/foundation/prefs.h"

namespace zy::game {

namespace {
const Color kSarı{1.0f, 0.878f, 0.541f, 1.0f};  // the results' yellow
const Color kBeyaz{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

void YeniRekor::onSceneStart() {
    önceki = prefs().getInt(keys::Rekor);
    gösterildi = false;
    süre = 0.0f;
}

void YeniRekor::onFrame() {
    Text& word = *object().get<Text>();
    if (!gösterildi) {
        // The best before this run: read until the results store the new one (in the frame the
        // trophy shows, whichever script runs first, this still holds the value before it).
        if (!Kupa->enabled()) önceki = prefs().getInt(keys::Rekor);
        if (!Sonuç->live() || !Kupa->enabled()) return;
        gösterildi = true;
        word.setEnabled(true);
        Önceki->setEnabled(önceki > 0);
        As->play();
    }
    if (önceki > 0) Önceki->text = metin(*this, "önceki", önceki);  // follows the language
    süre += unscaledDeltaTime();
    // Flashes between yellow and white, four times a second, then stays yellow.
    const bool white = süre < kFlaş && std::fmod(süre, 0.25f) >= 0.125f;
    word.color = white ? kBeyaz : kSarı;
}

}  // namespace zy::game
