// Rockets of the rocket segments: the detector that sets the ramp going and brings five rockets
// into play, the fixed-step mover (also the player's missile's), the rockets' removal behind the
// vehicle, the ramp's return to its segment, and the rockets' flight sound.
// The damage a rocket does is the vehicle's own business; nothing here touches the vehicle.
#pragma once

#include "platform/audio/audio.h"
#include "platform/scene/registry.h"

namespace zy::game {

// On the detector's trigger volume: any entry starts the ramp; the vehicle's entry brings the
// five rockets into play.
struct Roket_Dedektör : Script {
    Ref<SceneObject> R1, R2, R3, R4, R5;  // the rockets, inactive at load
    Ref<SceneObject> Rampa;               // the ramp, carrying a disabled Roket_Hız

    static void describe(ClassBuilder<Roket_Dedektör>& c) {
        c.setting("R1", &Roket_Dedektör::R1)
            .setting("R2", &Roket_Dedektör::R2)
            .setting("R3", &Roket_Dedektör::R3)
            .setting("R4", &Roket_Dedektör::R4)
            .setting("R5", &Roket_Dedektör::R5)
            .setting("Rampa", &Roket_Dedektör::Rampa);
    }
    void onTriggerEntry(const TriggerHit& hit) override;
};

// 2.5 units per physics step along the object's own -y, or its own +x for a missile ("Rokett").
// A fixed distance per step, not scaled by the step length.
struct Roket_Hız : Script {
    static constexpr float kStep = 2.5f;
    static void describe(ClassBuilder<Roket_Hız>&) {}
    void onPhysicsStep() override;
};

// On a rocket: out of play when the vehicle touches it or it lies more than 300 units past the
// vehicle (or whenever "RESET" reads 1).
struct Roket_Yokol : Script {
    static constexpr float kBehind = -300.0f;
    Ref<SceneObject> Tank;  // the vehicle, found by name at scene start

    static void describe(ClassBuilder<Roket_Yokol>& c) { c.state("Tank", &Roket_Yokol::Tank); }
    void onSceneStart() override;
    void onFrame() override;
    void onTriggerEntry(const TriggerHit& hit) override;
};

// On the ramp: more than 500 units past the vehicle it stops and goes back to its place.
struct Roket_Reset : Script {
    static constexpr float kBehind = -500.0f;
    Vec3 pos{0.0f};  // local pose captured at scene start
    Quat rot = identityQuat();
    Ref<SceneObject> Tank;

    static void describe(ClassBuilder<Roket_Reset>& c) {
        c.setting("pos", &Roket_Reset::pos)
            .setting("rot", &Roket_Reset::rot)
            .state("Tank", &Roket_Reset::Tank)
            .method("PosReset", &Roket_Reset::PosReset);
    }
    void onSceneStart() override;
    void onFrame() override;
    void PosReset();
};

// Keeps a live rocket's flight sound going while a run goes on; silent otherwise.
struct Roket_Ses : Script {
    Ref<AudioSource> RoketSes;

    static void describe(ClassBuilder<Roket_Ses>& c) {
        c.setting("RoketSes", &Roket_Ses::RoketSes).method("roketuç", &Roket_Ses::roketuç);
    }
    void onFrame() override;
    void roketuç();
};

}  // namespace zy::game
