// The new record on the results: when the results store a new best (their trophy shows), the
// word "YENİ REKOR!" shows beside the title with the best before it under it (none the first
// time), its own short sound plays once and the word flashes for a moment.
#pragma once

#include "platform/audio/audio.h"
#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace zy::game {

// On the word `YeniRekor` (its Text, hidden until then, and its AudioSource).
struct YeniRekor : Script {
    static constexpr float kFlaş = 1.2f;  // seconds of real time the word flashes
    Ref<Canvas> Sonuç;                    // the results canvas
    Ref<Image> Kupa;                      // the results' trophy: shown when a new best is stored
    Ref<Text> Önceki;                     // the best before this run
    Ref<AudioSource> As;                  // the new record's sound

    static void describe(ClassBuilder<YeniRekor>& c) {
        c.setting("Sonuç", &YeniRekor::Sonuç)
            .setting("Kupa", &YeniRekor::Kupa)
            .setting("Önceki", &YeniRekor::Önceki)
            .setting("As", &YeniRekor::As)
            .state("önceki", &YeniRekor::önceki)
            .state("gösterildi", &YeniRekor::gösterildi);
    }
    void onSceneStart() override;
    void onFrame() override;

private:
    int32_t önceki = 0;       // the stored best before this run's
    bool gösterildi = false;  // the word has shown
    float süre = 0.0f;        // real seconds since it showed
};

}  // namespace zy::game
