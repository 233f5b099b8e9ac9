// The best total, the restart control's look and the key hint.
#include "game/hud/labels.h"

#include "game/common/keys.h"
#include "game/flow/language.h"
#include "game/flow/restart.h"
#include "platform/engine/services.h"
#include "platform/foundation/input.h"
#include "platform/foundation/prefs.h"
#include "platform/services/ads.h"

namespace zy::game {

namespace {
// Refreshes three labels each frame from the stored best total, the readiness of an advertisement
// and the screen's shape. The first two return early while what they show is still right.
const Color kLive{0.18f, 0.49f, 0.2f, 1.0f};  // the game's green controls
const Color kDisabled{0.35f, 0.37f, 0.4f, 0.85f};
}  // namespace

void RekorYazısı::onSceneStart() {
    // A stored total of 0 or more differs from -1, so the call below writes the text at once.
    gösterilen = -1;
    onFrame();
}

void RekorYazısı::onFrame() {
    const int32_t best = prefs().getInt(keys::Rekor);
    const std::string language = dil(*this);
    // A language switch must rewrite the text even when the total is unchanged.
    if (best == gösterilen && language == dilde) return;
    gösterilen = best;
    dilde = language;
    Text* t = object().get<Text>();
    if (!t) return;
    t->text = metin(*this, "rekor", best);
    t->setEnabled(best > 0);
}

void RestartDüğmesi::onFrame() {
    const bool ready = ads().isReady(Reset::kPlacement);
    const char* key = ready ? "tekrar" : "reklam.yükleniyor";
    // The label's own text serves as the memory of the last state, so a change of readiness or
    // language gets past this test.
    if (Yazı->text == metin(*this, key)) return;
    Resim->color = ready ? kLive : kDisabled;
    yaz(*this, *Yazı, key);
    Yazı->fontSize = ready ? 46.0f : 28.0f;
}

void Klavyeİpucu::onSceneStart() {
    object().setActive(input().hasKeyboard());
    onFrame();
}

void Klavyeİpucu::onFrame() {
    Text* t = object().get<Text>();
    if (!t) return;
    const ScreenRect s = services().ui.screen().safeRect();
    yaz(*this, *t, s.h > s.w ? "ipucu.dik" : "ipucu");
}

}  // namespace zy::game
