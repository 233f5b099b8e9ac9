// Reset: the restart behind the results screen. Initialises the advertisement service at every
// scene load; the restart control goes ahead only with a video ready, settles the results screen
// (so that a record the run beat is stored, however early the press), shows the video, puts up
// the loading canvas and reloads the scene (only the preferences store carries over).
#pragma once

#include <string>

#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace zy::game {

struct Reset : Script {
    // This build's entry with the advertisement service.
    static constexpr const char* kGameId = "4718203";
    static constexpr const char* kPlacement = "video";

    Ref<SceneObject> g;      // carries Ambiyans_Kapat (the ambience)
    Ref<Canvas> load;        // the loading canvas
    Ref<SceneObject> sonuç;  // the results canvas, carrying RestartKanvası

    static void describe(ClassBuilder<Reset>& c) {
        c.setting("g", &Reset::g)
            .setting("load", &Reset::load)
            .setting("sonuç", &Reset::sonuç)
            .state("reklamıd", &Reset::reklamıd)
            .method("Resetle", &Reset::Resetle);
    }
    void onSceneStart() override;
    // Bound to the restart control.
    void Resetle();

    // The service's listener notifications. Reset never registers itself with the service, so
    // nothing calls them; they are kept for a service that would.
    void reklamHazır(const std::string& placement);  // logs "Reklam Hazır"
    void reklamHata(const std::string& message);     // not implemented: throws
    void reklamBaşladı(const std::string& /*placement*/) {}
    void reklamBitti(const std::string& /*placement*/, int /*showResult*/) {}

private:
    std::string reklamıd;
};

}  // namespace zy::game
