// Restart and video advertising: the only calls the game makes to the advertisement service.
#include "game/flow/restart.h"

#include <stdexcept>

#include "game/audio/sounds.h"
#include "game/common/lookup.h"
#include "game/hud/results.h"
#include "platform/services/ads.h"

namespace zy::game {

void Reset::onSceneStart() {
    reklamıd = kGameId;
    ads().initialise(reklamıd, false);
}

void Reset::Resetle() {
    if (!ads().isReady(kPlacement)) return;
    // The count-up may still be going: what it has yet to write, the record above all, is written
    // now, before the scene that holds it goes.
    need<RestartKanvası>(*sonuç, "RestartKanvası").Kalanları_Yaz();
    need<Ambiyans_Kapat>(*g, "Ambiyans_Kapat").As->stop();
    ads().show();
    load->setEnabled(true);
    loadScene(0);
}

void Reset::reklamHazır(const std::string&) { log("Reklam Hazır"); }

void Reset::reklamHata(const std::string&) {
    throw std::logic_error("Reset: advertisement error notification is not implemented");
}

}  // namespace zy::game
