// Watching the best run: the start screen's `İzle` control, shown while a best run can be
// watched, and the playback's own controls, `Geç` (end it) and `Hızlı` (its speed: 1, 2, 4
// times), shown while this game is a playback. The front end plays the recording; the scripts
// only ask (the playback service, Playback).
#pragma once

#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace zy::game {

// On the `İzle` control: shown on the start screen (while `Başlangıç` is) when a best run
// can be watched and this game is not itself a playback; a click asks to watch it.
struct İzle : Script {
    Ref<SceneObject> Başlangıç;  // the start screen's start control
    Ref<Canvas> Kanvas;          // İzle's own canvas

    static void describe(ClassBuilder<İzle>& c) {
        c.setting("Başlangıç", &İzle::Başlangıç).setting("Kanvas", &İzle::Kanvas).method("İzleBas", &İzle::İzleBas);
    }
    void onFrame() override;
    void İzleBas();
};

// On the playback's panel: its canvas shows while this game is a playback; `Geç` ends it, `Hızlı`
// doubles its speed up to four times, then back to once.
struct İzlemePaneli : Script {
    Ref<Canvas> Kanvas;  // the panel
    Ref<Text> HızYazı;   // the speed control's label

    static void describe(ClassBuilder<İzlemePaneli>& c) {
        c.setting("Kanvas", &İzlemePaneli::Kanvas)
            .setting("HızYazı", &İzlemePaneli::HızYazı)
            .method("Geç", &İzlemePaneli::Geç)
            .method("Hızlı", &İzlemePaneli::Hızlı)
            .framesWhilePaused();
    }
    void onFrame() override;
    void Geç();
    void Hızlı();
};

}  // namespace zy::game
