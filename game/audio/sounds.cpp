// Engine sound, pickup sounds and the ambience holder.
#include "game/audio/sounds.h"

#include "game/common/lookup.h"
#include "game/vehicle/vehicle.h"

namespace zy::game {

// Plays clips through audio sources set in the scene or found at its start. Sesler begins with the
// starter, counts the real seconds it plays, then switches once to the looping engine clip; its
// pitch follows vehicle speed and time scale every frame. The pickup methods share one source, so
// each new pickup replaces the clip before it.
void Sesler::describe(ClassBuilder<Sesler>& c) {
    c.setting("AS", &Sesler::AS)
        .setting("Marş", &Sesler::Marş)
        .setting("Motor", &Sesler::Motor)
        .setting("Süre", &Sesler::Süre)
        .state("izin", &Sesler::izin)
        .setting("Tank", &Sesler::Tank)
        .method("Motor_Sesi", &Sesler::Motor_Sesi)
        .method("Motor_Sus", &Sesler::Motor_Sus);
}

void Sesler::onSceneStart() {
    izin = true;
    AS = object().get<AudioSource>();
    AS->clip = Marş.get();
    AS->play();
}

void Sesler::onFrame() {
    // Unscaled time keeps slow motion from stretching the wait, and only starter playback counts.
    if (AS->clip.get() == Marş.get() && AS->isPlaying()) Süre += unscaledDeltaTime();
    if (Süre > kStarterSeconds && izin) Motor_Sesi();
    const float speed = need<SürüsYap>(*Tank, "SürüsYap").hızgös;
    // Speed 60 at time scale 1.25 gives 1 + 0.5 + 0.5 = 2; standing still at time scale 1 gives
    // 1.4.
    AS->pitch = 1.0f + (speed / kPitchSpeedRef) * kPitchWeight + (timeScale() / kPitchTimeScaleRef) * kPitchWeight;
}

void Sesler::Motor_Sesi() {
    // Cleared first so that onFrame switches once instead of restarting the loop every frame.
    izin = false;
    AS->clip = Motor.get();
    AS->loop = true;
    AS->play();
}

void Sesler::Motor_Sus() { AS->stop(); }

void İtem_Sesler::describe(ClassBuilder<İtem_Sesler>& c) {
    c.setting("AS", &İtem_Sesler::AS)
        .setting("Kalkan", &İtem_Sesler::Kalkan)
        .setting("Tamir", &İtem_Sesler::Tamir)
        .setting("Doldur", &İtem_Sesler::Doldur)
        .method("Doldur_Çal", &İtem_Sesler::Doldur_Çal)
        .method("Tamir_Çal", &İtem_Sesler::Tamir_Çal)
        .method("Kalkan_Çal", &İtem_Sesler::Kalkan_Çal);
}

void İtem_Sesler::Doldur_Çal() {
    AS->clip = Doldur.get();
    AS->play();
}

void İtem_Sesler::Tamir_Çal() {
    AS->clip = Tamir.get();
    AS->play();
}

void İtem_Sesler::Kalkan_Çal() {
    AS->clip = Kalkan.get();
    AS->play();
}

void Ambiyans_Kapat::describe(ClassBuilder<Ambiyans_Kapat>& c) {
    c.setting("As", &Ambiyans_Kapat::As).method("Amb_Kapat", &Ambiyans_Kapat::Amb_Kapat);
}

void Ambiyans_Kapat::Amb_Kapat() { As->stop(); }

}  // namespace zy::game
