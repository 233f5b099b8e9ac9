// SürüsYap: set-up, locks, ramp, steering, fall and death; damage and pickups.
#include "game/vehicle/vehicle.h"

#include <string>

#include "game/audio/sounds.h"
#include "game/common/controls.h"
#include "game/common/keys.h"
#include "game/common/lookup.h"
#include "game/hud/gauges.h"
#include "platform/engine/services.h"
#include "platform/foundation/input.h"
#include "platform/foundation/prefs.h"

namespace zy::game {

// Runs the vehicle from set-up to stop. Contact and trigger handlers change health, armour and
// ammunition and pass the new values to the gauges; the frame rule then notices a fall or spent
// health and ends the run through a delayed Dur. The stored Yürü flag gates steering and the time
// ramp, and a nonzero Koruma holds off falls and damage. Steering force is added from polled input
// in the physics step and from the on-screen buttons through ButonSag and ButonSol.
void SürüsYap::describe(ClassBuilder<SürüsYap>& c) {
    c.state("rg", &SürüsYap::rg)
        .setting("İtem_sesler", &SürüsYap::İtem_sesler)
        .setting("Sesler", &SürüsYap::Sesler)
        .setting("Gösterge", &SürüsYap::Gösterge)
        .setting("Restart", &SürüsYap::Restart)
        .setting("hız", &SürüsYap::hız)
        .setting("hızgös", &SürüsYap::hızgös)
        .setting("Sürtünme", &SürüsYap::Sürtünme)
        .setting("Can", &SürüsYap::Can)
        .setting("Zırh", &SürüsYap::Zırh)
        .setting("Cephane", &SürüsYap::Cephane)
        .state("dönme", &SürüsYap::dönme)
        .setting("koruma_kalkanı", &SürüsYap::koruma_kalkanı)
        .method("Dur", &SürüsYap::Dur)
        .method("Kalkan_Kaldır", &SürüsYap::Kalkan_Kaldır)
        .method("ButonSag", &SürüsYap::ButonSag)
        .method("ButonSol", &SürüsYap::ButonSol)
        .method("Çarpma", &SürüsYap::Çarpma)
        .method("Tank_Patla", &SürüsYap::Tank_Patla)
        .method("Cephane_azal", &SürüsYap::Cephane_azal);
}

Göstergeler& SürüsYap::hud() const { return need<Göstergeler>(Gösterge->object(), "Göstergeler"); }

void SürüsYap::onSceneStart() {
    koruma_kalkanı = find("Koruma Kalkanı");
    dönme = -1;
    rg = object().get<RigidBody>();
    setGravity(Vec3(0.0f, -500.0f, 0.0f));
    // Time stands still until Yürü becomes 1; the ramp in onFrame then climbs from 0, so a run
    // opens slowly.
    setTimeScale(0.0f);
    prefs().setInt(keys::Yürü, 0);
    Can = kMaxCan;
    Zırh = kMaxZırh;
    Cephane = kMaxCephane;
}

void SürüsYap::onFrame() {
    SceneObject& self = object();

    // Fall, or the height lock.
    Vec3 p = self.position();
    // Once p.y is under kFallY the height is no longer reset, so the fall goes on from frame to
    // frame. With Koruma nonzero the other branch lifts the vehicle back to kRideY instead.
    if (p.y < kFallY && prefs().getInt(keys::Koruma) == 0) {
        rg->setConstraints(Constraints::none());
        // dönme is -1 from scene start until Dur sets it to 0, which ends the tumble together with
        // the run.
        self.rotateSelf(Vec3(0.0f, 0.0f, static_cast<float>(dönme)));
        prefs().setInt(keys::Yürü, 0);
        scheduleStop();
    } else {
        self.setPosition(Vec3(p.x, kRideY, p.z));
    }

    // Time-scale ramp.
    if (prefs().getInt(keys::Yürü) == 1 && timeScale() < kFullTimeScale) setTimeScale(timeScale() + kRampStep);

    // Shield step.
    if (prefs().getInt(keys::Yürü) == 1 && prefs().getInt(keys::Koruma) == 1 && timeScale() < kFullTimeScale) {
        koruma_kalkanı->setLocalScale(Vec3(0.6f, 1.0f, 1.0f));
        // Comes on top of the ramp step above in the same frame, so a shielded start reaches full
        // time scale in fewer frames.
        setTimeScale(timeScale() + kShieldRampStep);
        // Queued again in each frame of the shielded ramp; repeats end in the same state because
        // Kalkan_Kaldır only sets the scale to zero.
        callLater("Kalkan_Kaldır", kShieldHideDelay);
    }

    // Lane lock.
    p = self.position();
    // p was read again after the height lock; the older copy would write back the y from before
    // it.
    if (p.x != kLaneX) self.setPosition(Vec3(kLaneX, p.y, p.z));

    // Death rule.
    if (Can <= 0) {
        // One vibration for the crash: the stop is scheduled again once Dur has run, the crash is not.
        if (!crashed_) services().device.vibrate(kCrashVibrationMs);
        crashed_ = true;
        prefs().setInt(keys::Yürü, 0);
        Sürtünme->stop();
        scheduleStop();
    }
}

// Dur is idempotent and the first one to run freezes game time, so a Dur scheduled while another
// is still pending could never change anything; it would only pile up in the engine's queue in
// every frame the stop cause lasts (for as long as the results screen stays up).
void SürüsYap::scheduleStop() {
    if (durPending_) return;
    durPending_ = true;
    callLater("Dur", kStopDelay);
}

// Below kSteerGateY neither force nor side limits apply, so a falling vehicle can't be steered or
// held on the road. Above it the limits hold even when Yürü is 0, while force needs a run. Left
// and right together add opposite forces that cancel.
void SürüsYap::onPhysicsStep() {
    SceneObject& self = object();
    hızgös = length(rg->velocity());
    const Vec3 p = self.position();
    if (!(p.y > kSteerGateY)) return;
    const bool running = prefs().getInt(keys::Yürü) == 1;
    if (steersLeft(input()) && running) rg->addForce(Vec3(0.0f, 0.0f, -hız));
    if (steersRight(input()) && running) rg->addForce(Vec3(0.0f, 0.0f, hız));
    if (p.z <= kMinZ) self.setPosition(Vec3(p.x, p.y, kMinZ));
    if (p.z >= kMaxZ) self.setPosition(Vec3(p.x, p.y, kMaxZ));
}

// Unlike the polled input, a button adds no outward force at the limit: at or past kMaxZ it only
// puts the vehicle back on the edge.
void SürüsYap::ButonSag() {
    SceneObject& self = object();
    const Vec3 p = self.position();
    if (!(p.y > kSteerGateY) || prefs().getInt(keys::Yürü) != 1) return;
    if (p.z < kMaxZ)
        rg->addForce(Vec3(0.0f, 0.0f, hız));
    else
        self.setPosition(Vec3(p.x, p.y, kMaxZ));
}

void SürüsYap::ButonSol() {
    SceneObject& self = object();
    const Vec3 p = self.position();
    if (!(p.y > kSteerGateY) || prefs().getInt(keys::Yürü) != 1) return;
    if (p.z > kMinZ)
        rg->addForce(Vec3(0.0f, 0.0f, -hız));
    else
        self.setPosition(Vec3(p.x, p.y, kMinZ));
}

// Clears durPending_ first, so a stop cause that still lasts can schedule the next Dur. Safe to
// repeat, since each step sets a fixed end state.
void SürüsYap::Dur() {
    durPending_ = false;
    prefs().setInt(keys::Yürü, 0);
    setTimeScale(0.0f);
    dönme = 0;
    need<game::Sesler>(*Sesler, "Sesler").AS->stop();
    Restart->setEnabled(true);
}

// Hides by scale and leaves the object active, so the shield step can show it again just by
// setting a scale.
void SürüsYap::Kalkan_Kaldır() { koruma_kalkanı->setLocalScale(Vec3(0.0f)); }

// --- damage and pickups -----------------------------------------------------------------------

void SürüsYap::onContactBegin(const ContactHit& hit) {
    const std::string& tag = hit.object.tag();
    if (tag == "Füze") {
        ++füzeAlınan;
        hit.object.setActive(false);
        Cephane = Cephane + 1 >= kMaxCephane ? kMaxCephane : Cephane + 1;
        hud().Cephane_Güncelle(Cephane);
        log("Cephane Alındı: " + std::to_string(Cephane));
        need<İtem_Sesler>(*İtem_sesler, "İtem_Sesler").Doldur_Çal();
    }
    if (tag == "Tamir") {
        ++tamirAlınan;
        hit.object.setActive(false);
        Can = Can + 300 >= kMaxCan ? kMaxCan : Can + 300;
        hud().Can_Güncelle(static_cast<float>(Can));
        log("Can Alındı: " + std::to_string(Can));
        need<İtem_Sesler>(*İtem_sesler, "İtem_Sesler").Tamir_Çal();
    }
    if (tag == "Kalkan") {
        ++kalkanAlınan;
        hit.object.setActive(false);
        Zırh = Zırh + 150 >= kMaxZırh ? kMaxZırh : Zırh + 150;
        hud().Zırh_Güncelle(static_cast<float>(Zırh));
        log("Zırh Alındı: " + std::to_string(Zırh));
        need<İtem_Sesler>(*İtem_sesler, "İtem_Sesler").Kalkan_Çal();
    }
}

void SürüsYap::onContactStay(const ContactHit& hit) {
    if (hit.object.tag() != "bariyer" || prefs().getInt(keys::Koruma) != 0) return;
    // Contact is reported repeatedly while it lasts; without this check the scraping sound would
    // restart each time.
    if (!Sürtünme->isPlaying()) Sürtünme->play();
    Zırh = Zırh - 1;
    Göstergeler& g = hud();
    // Each penalty goes both to GelenPuan and, in the same amount, to the counter of its cause:
    // 0.1 here, 5 for a barrel, 15 for a rocket, 25 for a tank. Change both together.
    g.GelenPuan += 0.1f;
    g.Zırh_Güncelle(static_cast<float>(Zırh));
    g.bariyers += 0.1f;
}

void SürüsYap::onContactEnd(const ContactHit& hit) {
    if (hit.object.tag() != "bariyer" || prefs().getInt(keys::Koruma) != 0) return;
    rg->setDrag(10.0f);
    Sürtünme->stop();
}

void SürüsYap::onTriggerEntry(const TriggerHit& hit) {
    const std::string& tag = hit.object.tag();
    if (tag == "varil" && prefs().getInt(keys::Koruma) == 0) {
        services().device.vibrate(kHitVibrationMs);
        Göstergeler& g = hud();
        // With Zırh 100 and Can 500 a barrel leaves 50 and 475. With Zırh 20 the armour is used up
        // against a hit of 200: Can becomes 500 + 20 - 200 = 320.
        if (Zırh >= 26) {
            Can -= 25;
            Zırh -= 50;
            g.Zırh_Güncelle(static_cast<float>(Zırh));
            g.Can_Güncelle(static_cast<float>(Can));
        } else {
            Can = Can + Zırh - 200;
            g.Can_Güncelle(static_cast<float>(Can));
            Zırh = 0;
            g.Zırh_Güncelle(0.0f);
        }
        g.GelenPuan += 5.0f;
        g.Can_Güncelle(static_cast<float>(Can));
        log("Varile Çarptı Can : " + std::to_string(Can) + " Zırh : " + std::to_string(Zırh));
        g.varils += 5.0f;
    }
    if (tag == "Roket" && prefs().getInt(keys::Koruma) == 0) {
        services().device.vibrate(kHitVibrationMs);
        Göstergeler& g = hud();
        // Same scheme as the barrel: Zırh 500 and Can 500 become 100 and 300, while Zırh 100 gives
        // Can 500 + 100 - 400 = 200 and no armour.
        if (Zırh >= 201) {
            Can -= 200;
            Zırh -= 400;
            g.Zırh_Güncelle(static_cast<float>(Zırh));
            g.Can_Güncelle(static_cast<float>(Can));
        } else {
            Can = Can + Zırh - 400;
            g.Can_Güncelle(static_cast<float>(Can));
            Zırh = 0;
            g.Zırh_Güncelle(0.0f);
        }
        g.GelenPuan += 15.0f;
        log("Rokete Çarptı Can : " + std::to_string(Can) + " Zırh : " + std::to_string(Zırh));
        g.füzes += 15.0f;
    }
}

// Schedules no stop itself: Can at 0 makes the death rule in onFrame do the crash vibration and
// the delayed Dur.
void SürüsYap::Çarpma() {
    if (prefs().getInt(keys::Koruma) != 0) return;
    prefs().setInt(keys::Yürü, 0);
    Can = 0;
    Zırh = 0;
    Göstergeler& g = hud();
    g.Can_Güncelle(0.0f);
    g.Zırh_Güncelle(0.0f);
    log("Tanka Çarptı Can : " + std::to_string(Can) + " Zırh : " + std::to_string(Zırh));
    need<game::Sesler>(*Sesler, "Sesler").AS->stop();
}

void SürüsYap::Tank_Patla() {
    Göstergeler& g = hud();
    g.GelenPuan += 25.0f;
    g.tanks += 25.0f;
}

// Has no lower bound of its own; Tank_Ates calls it only after checking that Cephane is at least
// 1.
void SürüsYap::Cephane_azal() {
    Cephane -= 1;
    hud().Cephane_Güncelle(Cephane);
}

}  // namespace zy::game
