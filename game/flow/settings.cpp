// The settings panel and its switches, the volume and the calm camera.
#include "game/flow/settings.h"

#include <algorithm>
#include <cmath>

#include "game/common/keys.h"
#include "game/flow/language.h"
#include "platform/engine/services.h"
#include "platform/foundation/prefs.h"
#include "platform/scene/scene.h"

namespace zy::game {

void Ayarlar::Aç() { Panel->setEnabled(true); }

void Ayarlar::Kapat() { Panel->setEnabled(false); }

void AyarAnahtarı::onSceneStart() { show(); }

void AyarAnahtarı::Değiştir() {
    prefs().setInt(Anahtar, prefs().getInt(Anahtar) == 1 ? 0 : 1);
    show();
}

void AyarAnahtarı::show() { yaz(*this, *Yazı, prefs().getInt(Anahtar) == 1 ? Açık : Kapalı); }

int SesDüzeyiDüğmesi::düzey(int stored) { return std::clamp(stored, 0, 100); }

void SesDüzeyiDüğmesi::onSceneStart() { show(); }

void SesDüzeyiDüğmesi::onFrame() {
    if (dil(*this) != gösterilen) show();
}

void SesDüzeyiDüğmesi::Değiştir() {
    const int now = düzey(prefs().getInt(keys::SesDüzeyi, 100));
    // Down a step; from 0 (or a level between steps, down to the step under it) back to the top.
    const int next = now == 0 ? 100 : (now - 1) / kAdım * kAdım;
    prefs().setInt(keys::SesDüzeyi, next);
    show();
}

void SesDüzeyiDüğmesi::show() {
    const int level = düzey(prefs().getInt(keys::SesDüzeyi, 100));
    services().sound.mix().volume = static_cast<float>(level) / 100.0f;
    gösterilen = dil(*this);
    Yazı->text = metin(*this, "ses.düzeyi", level);
}

void SakinKamera::onFrame() {
    const bool calm = prefs().getInt(keys::SarsıntıKapalı) == 1;
    auto& receivers = object().scene().registry<CameraShake>();
    if (calm) {
        for (CameraShake* r : receivers) {
            if (sakinler.count(r)) continue;
            sakinler[r] = {r->maxTranslation, r->maxRotation};
            r->maxTranslation = r->maxRotation = Vec3(0.0f);
        }
    } else {
        for (auto& [r, own] : sakinler) {
            if (std::find(receivers.begin(), receivers.end(), r) == receivers.end()) continue;  // gone
            r->maxTranslation = own.translation;
            r->maxRotation = own.rotation;
        }
        sakinler.clear();
    }
    // The flash's strips hang past the edges; calm, they move out until only a thin strip shows.
    if (calm && kenarYeri.empty()) {
        for (auto& k : Kenarlar) {
            UiRect& r = k->rect;
            kenarYeri.push_back(r.offset);
            const glm::vec2 out{r.offset.x == 0.0f ? 0.0f : std::copysign(r.size.x - kİnce, r.offset.x),
                                r.offset.y == 0.0f ? 0.0f : std::copysign(r.size.y - kİnce, r.offset.y)};
            r.offset = out;
        }
    } else if (!calm && !kenarYeri.empty()) {
        for (size_t i = 0; i < Kenarlar.size() && i < kenarYeri.size(); ++i) Kenarlar[i]->rect.offset = kenarYeri[i];
        kenarYeri.clear();
    }
}

}  // namespace zy::game
