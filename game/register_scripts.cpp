// The one list of script classes. A new class is added here and nowhere else.
#include "game/register_scripts.h"

#include "game/audio/sounds.h"
#include "game/camera/follow_camera.h"
#include "game/flow/day_road_board.h"
#include "game/flow/how_to_play.h"
#include "game/flow/language.h"
#include "game/flow/main_control.h"
#include "game/flow/pause.h"
#include "game/flow/restart.h"
#include "game/flow/settings.h"
#include "game/flow/start_control.h"
#include "game/flow/vibration_switch.h"
#include "game/flow/watch.h"
#include "game/flow/watch_view.h"
#include "game/hazards/barrels.h"
#include "game/hazards/explosions.h"
#include "game/hazards/missiles.h"
#include "game/hazards/pickups.h"
#include "game/hazards/rockets.h"
#include "game/hazards/tanks.h"
#include "game/hud/feedback.h"
#include "game/hud/gauges.h"
#include "game/hud/labels.h"
#include "game/hud/new_record.h"
#include "game/hud/results.h"
#include "game/road/generator.h"
#include "game/road/list_generator.h"
#include "game/vehicle/control_layout.h"
#include "game/vehicle/launcher.h"
#include "game/vehicle/steering_controls.h"
#include "game/vehicle/vehicle.h"
#include "game/world/collapse.h"
#include "game/world/position_reset.h"
#include "game/world/road_motion.h"
#include "game/world/scenery.h"
#include "platform/engine/camera_shake.h"

namespace zy::game {

void registerScripts(Registry& r) {
    // Engine components that run as scripts.
    r.add<CameraShake>("CameraShake");

    // --- Hazards, damage, results and restart ---
    // Restart and video advertising
    r.add<Reset>("Reset");
    // Missile launcher
    r.add<Tank_Ates>("Tank_Ates");
    // Results screen and the warning
    r.add<RestartKanvası>("RestartKanvası");
    r.add<UyarıKapat>("UyarıKapat");
    // Pause, the sound switch, the best total and the controls' looks
    r.add<Duraklatma>("Duraklatma");
    r.add<GeriBildirim>("GeriBildirim");
    r.add<Gösterge_İzi>("Gösterge_İzi");
    r.add<AnaDüğme>("AnaDüğme");
    r.add<GününYolu>("GününYolu");
    r.add<Gönder>("Gönder");
    r.add<AdGirişi>("AdGirişi");
    r.add<Sıralama>("Sıralama");
    r.add<SesDüğmesi>("SesDüğmesi");
    r.add<TitreşimDüğmesi>("TitreşimDüğmesi");
    r.add<RekorYazısı>("RekorYazısı");
    r.add<RestartDüğmesi>("RestartDüğmesi");
    r.add<Klavyeİpucu>("Klavyeİpucu");
    // Collapsing road pieces
    r.add<Dedektör>("Dedektör");
    r.add<sg11dusme>("sg11dusme");
    r.add<YolCokme>("YolCokme");
    r.add<Parça_Yol_Reset>("Parça_Yol_Reset");
    r.add<Deymedeneme>("Deymedeneme");
    // Rockets
    r.add<Roket_Dedektör>("Roket_Dedektör");
    r.add<Roket_Hız>("Roket_Hız");
    r.add<Roket_Yokol>("Roket_Yokol");
    r.add<Roket_Reset>("Roket_Reset");
    r.add<Roket_Ses>("Roket_Ses");
    // Enemy tanks
    r.add<Tank_Patla>("Tank_Patla");
    r.add<Tank_Reset>("Tank_Reset");
    r.add<Tank_Giriş>("Tank_Giriş");
    r.add<Asıl_Tank_Reset>("Asıl_Tank_Reset");
    r.add<Tank_Süre>("Tank_Süre");
    r.add<Tank_Hız>("Tank_Hız");
    r.add<DusTankDedek>("DusTankDedek");
    // Barrels and barriers
    r.add<Varil_Yokol>("Varil_Yokol");
    r.add<Bariyer_Reset>("Bariyer_Reset");
    // Explosions and camera shake
    r.add<TraumaInducer>("TraumaInducer");
    r.add<Enkaz_Patlaması>("Enkaz_Patlaması");
    r.add<Düşüş_Anı>("Düşüş_Anı");
    r.add<Patlama>("Patlama");
    // Player missiles in flight
    r.add<Füze_Uçuş>("Füze_Uçuş");
    r.add<DostRokYokol>("DostRokYokol");
    r.add<Yok_Ol>("Yok_Ol");
    r.add<Füze_Reset>("Füze_Reset");
    // Pickup objects
    r.add<İtem_Reset>("İtem_Reset");
    r.add<Coin_Dönme>("Coin_Dönme");
    r.add<Kalkan_Dönme>("Kalkan_Dönme");
    r.add<Görünmez_Ol>("Görünmez_Ol");
    // --- end of hazards, damage, results and restart ---

    // Game flow
    r.add<StartButonu>("StartButonu");
    r.add<İzle>("İzle");
    r.add<İzlemePaneli>("İzlemePaneli");
    r.add<İzlemeGörünümü>("İzlemeGörünümü");
    // The settings, the language, how to play and the new record
    r.add<Metinler>("Metinler");
    r.add<DilDüğmesi>("DilDüğmesi");
    r.add<Ayarlar>("Ayarlar");
    r.add<AyarAnahtarı>("AyarAnahtarı");
    r.add<SesDüzeyiDüğmesi>("SesDüzeyiDüğmesi");
    r.add<SakinKamera>("SakinKamera");
    r.add<NasılOynanır>("NasılOynanır");
    r.add<YeniRekor>("YeniRekor");

    // --- Vehicle, road, world, HUD gauges, sounds, camera ---
    // Player vehicle
    r.add<SürüsYap>("SürüsYap");
    r.add<Takip>("Takip");
    r.add<ButonSagBas>("ButonSagBas");
    r.add<ButonSolBas>("ButonSolBas");
    r.add<KontrolDüzeni>("KontrolDüzeni");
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
