// Rockets: detector, mover, removal, ramp reset and flight sound.
#include "game/hazards/rockets.h"

#include "game/common/keys.h"
#include "game/common/lookup.h"
#include "platform/foundation/prefs.h"

namespace zy::game {

// Rockets come into play and leave it by switching objects and components on and off. The detector
// enables the ramp's mover and activates the rockets, and the mover then shifts its object on each
// physics step. Per-frame checks against the vehicle's x later hide a rocket or send the ramp back
// to the pose captured in onSceneStart.
void Roket_Dedektör::onTriggerEntry(const TriggerHit& hit) {
    need<Roket_Hız>(*Rampa, "Roket_Hız").setEnabled(true);
    if (hit.object.tag() == "Tank") {
        for (Ref<SceneObject>* r : {&R1, &R2, &R3, &R4, &R5}) (*r)->setActive(true);
    }
}

void Roket_Hız::onPhysicsStep() {
    if (object().tag() == "Rokett")
        object().translateSelf(Vec3(kStep, 0.0f, 0.0f));
    else
        object().translateSelf(Vec3(0.0f, -kStep, 0.0f));
}

void Roket_Yokol::onSceneStart() { Tank = find("tankfbx"); }

void Roket_Yokol::onFrame() {
    // The difference turns negative once the rocket is behind: vehicle at -100 and rocket at 210
    // give -310, below -300.
    if (Tank->position().x - object().position().x < kBehind) object().setActive(false);
    if (prefs().getInt(keys::RESET) == 1) object().setActive(false);
}

void Roket_Yokol::onTriggerEntry(const TriggerHit& hit) {
    if (hit.object.tag() == "Tank") object().setActive(false);
}

void Roket_Reset::onSceneStart() {
    Tank = find("tankfbx");
    pos = object().localPosition();
    rot = object().localRotation();
}

void Roket_Reset::onFrame() {
    if (Tank->position().x - object().position().x < kBehind) {
        log("Roket Reset");
        // Left enabled, the mover would push the ramp off its restored pose at the next physics
        // step.
        need<Roket_Hız>(object(), "Roket_Hız").setEnabled(false);
        PosReset();
    }
}

void Roket_Reset::PosReset() {
    object().setLocalPosition(pos);
    object().setLocalRotation(rot);
    log("pos reset");
}

void Roket_Ses::onFrame() {
    if (object().activeInHierarchy() && !RoketSes->isPlaying()) RoketSes->play();
    if (prefs().getInt(keys::Yürü) == 0 && RoketSes->isPlaying()) RoketSes->stop();
}

void Roket_Ses::roketuç() { RoketSes->play(); }

}  // namespace zy::game
