// KontrolDüzeni: the run's controls laid out as the player chose, from the frame a choice changes
// (the settings write the keys; this reads them every frame, on the pause panel too):
// - "SolEl" = 1 (left-handed): the HUD and the run's controls mirrored left to right, so the fire
//   control and the pause control stand on the left; the steering arrows keep their sides (the
//   mirror of one is where the other stands, so the layout is today's, mirrored).
// - "YarımEkran" = 1 (steering by halves): two controls covering the left and the right half of
//   the safe area steer while held, under every other control (the fire and pause controls answer
//   where they are), shown whenever the steering buttons are.
// With both keys missing or 0 nothing moves and the halves stay hidden.
#pragma once

#include <vector>

#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace zy::game {

struct KontrolDüzeni : Script {
    std::vector<Ref<SceneObject>> Yansıyanlar;  // objects whose elements SolEl mirrors, with their children
    std::vector<Ref<SceneObject>> Sabitler;     // among them, what stays where it is (the arrows)
    Ref<Canvas> Yarılar;                        // the canvas of the half-screen controls
    Ref<SceneObject> Sol;                       // the steering button the halves are shown with
    bool yansıtıldı = false;                    // private: the layout is mirrored now

    static void describe(ClassBuilder<KontrolDüzeni>& c) {
        c.setting("Yansıyanlar", &KontrolDüzeni::Yansıyanlar)
            .setting("Sabitler", &KontrolDüzeni::Sabitler)
            .setting("Yarılar", &KontrolDüzeni::Yarılar)
            .setting("Sol", &KontrolDüzeni::Sol)
            .state("yansıtıldı", &KontrolDüzeni::yansıtıldı)
            .framesWhilePaused();
    }
    void onSceneStart() override { apply(); }
    void onFrame() override { apply(); }

private:
    void apply();
    void mirror(SceneObject& o);
};

}  // namespace zy::game
