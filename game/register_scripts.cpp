// The one list of script classes. A new class is added here and nowhere else.
#include "game/register_scripts.h"

#include "game/audio/sesler.h"
#include "game/flow/start_butonu.h"
#include "game/hud/gostergeler.h"
#include "game/vehicle/surus_yap.h"
#include "platform/services/camera_shake.h"

namespace zy::game {

void registerScripts(Registry& r) {
    // Engine components that run as scripts.
    r.add<CameraShake>("CameraShake");

    // Game flow
    r.add<StartButonu>("StartButonu");

    // --- vehicle, road, world, HUD gauges, sounds, camera (road branch) ---
    // Player vehicle
    r.add<SürüsYap>("SürüsYap");
    r.add<Takip>("Takip");
    // HUD gauges
    r.add<Göstergeler>("Göstergeler");
    // Sounds
    r.add<Sesler>("Sesler");
    r.add<İtem_Sesler>("İtem_Sesler");
    r.add<Ambiyans_Kapat>("Ambiyans_Kapat");
    r.add<Bariyer_Ses>("Bariyer_Ses");
    // --- end of the road branch's classes ---
}

const Registry& scriptRegistry() {
    static const Registry r = [] {
        Registry reg;
        registerScripts(reg);
        return reg;
    }();
    return r;
}

}  // namespace zy::game
