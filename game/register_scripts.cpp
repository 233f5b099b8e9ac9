// The one list of script classes. A new class is added here and nowhere else.
#include "game/register_scripts.h"

#include "game/audio/sesler.h"
#include "game/camera/kamera.h"
#include "game/flow/start_butonu.h"
#include "game/hud/gostergeler.h"
#include "game/road/yol_yapim.h"
#include "game/road/yol_yapim_list.h"
#include "game/vehicle/butonlar.h"
#include "game/vehicle/surus_yap.h"
#include "game/world/reset.h"
#include "game/world/scenery.h"
#include "game/world/yol_hiz.h"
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
    r.add<ButonSagBas>("ButonSagBas");
    r.add<ButonSolBas>("ButonSolBas");
    // HUD gauges
    r.add<Göstergeler>("Göstergeler");
    // Sounds
    r.add<Sesler>("Sesler");
    r.add<İtem_Sesler>("İtem_Sesler");
    r.add<Ambiyans_Kapat>("Ambiyans_Kapat");
    r.add<Bariyer_Ses>("Bariyer_Ses");
    // Road generation
    r.add<Yol_Yapım>("Yol_Yapım");
    r.add<Yol_Yapım_List>("Yol_Yapım_List");
    // Road scrolling and removal
    r.add<YolHız>("YolHız");
    r.add<Yol_Yokol>("Yol_Yokol");
    r.add<INSYOLYAP>("INSYOLYAP");
    r.add<OrjYol>("OrjYol");
    r.add<Kenar_Yap>("Kenar_Yap");
    // Scenery movers
    r.add<Arazi_Hız>("Arazi_Hız");
    r.add<DagYuru>("DagYuru");
    r.add<a1>("a1");
    r.add<a2>("a2");
    r.add<Karakter_Yokol>("Karakter_Yokol");
    r.add<P1>("P1");
    // Position-reset watchers
    r.add<Yol_Reset>("Yol_Reset");
    r.add<Yol_Reset_Baslangıc>("Yol_Reset_Baslangıc");
    r.add<Y0_Reset>("Y0_Reset");
    // Camera
    r.add<Kamera_Sürüş>("Kamera_Sürüş");
    r.add<Kamera_Hız>("Kamera_Hız");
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
