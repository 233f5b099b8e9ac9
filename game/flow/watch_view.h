// Watching looks like watching: throughout a playback of a recorded run the word "TEKRAR" ("REPLAY")
// shows at the bottom of the screen, and the steering, fire and pause controls and the results'
// TEKRAR are not drawn (their pictures and labels). They are
// still there for the recording's own taps (a control's picture is taken away, not the control),
// so the playback goes exactly as the run went.
#pragma once

#include <vector>

#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace zy::game {

struct İzlemeGörünümü : Script {
    Ref<Canvas> Kanvas;                        // the word's canvas
    std::vector<Ref<SceneObject>> Kontroller;  // the controls not drawn during a playback

    static void describe(ClassBuilder<İzlemeGörünümü>& c) {
        c.setting("Kanvas", &İzlemeGörünümü::Kanvas)
            .setting("Kontroller", &İzlemeGörünümü::Kontroller)
            .framesWhilePaused();
    }
    void onFrame() override;

private:
    bool gizli = false;  // the controls' pictures are taken away
};

}  // namespace zy::game
