// Explosions: particles, a sound and a camera shake whose stress falls off with distance, set off
// by what enters the exploding object; the wreck's explosion when the vehicle's health runs out;
// the fall's moment when the vehicle drops off the road; and a debug script that drops a body
// while K is held.
// The shake itself is the engine's CameraShake receiver; an explosion only hands out stress.
#pragma once

#include "platform/audio/audio.h"
#include "platform/physics/body.h"
#include "platform/scene/registry.h"

namespace zy::game {

struct TraumaInducer : Script {
    float MaximumStress = 0.6f;  // stress at distance 0
    float Range = 500.0f;        // beyond it a receiver gets nothing
    Ref<AudioSource> AS;         // the explosion sound

    static void describe(ClassBuilder<TraumaInducer>& c) {
        c.setting("MaximumStress", &TraumaInducer::MaximumStress)
            .setting("Range", &TraumaInducer::Range)
            .setting("AS", &TraumaInducer::AS)
            .method("Patla", &TraumaInducer::Patla);
    }
    void onSceneStart() override;
    void onTriggerEntry(const TriggerHit& hit) override;
    // One explosion: particles, and stress to every live receiver within Range. No sound.
    void Patla();
    // Stress for a receiver at distance d: MaximumStress * (1 - c^2), c = d / Range in [0, 1].
    float stressAt(float d) const;

private:
    void PlayParticles();
};

// The wreck's explosion: the frame the vehicle's health is gone, this object goes to the vehicle
// (at `Üstü` above its origin) and its TraumaInducer goes off once, with its sound: the crash's
// burst and smoke where the camera holds, and a shake. Once a scene: a new run loads the scene anew.
struct Enkaz_Patlaması : Script {
    Ref<SceneObject> Tank;  // the vehicle carrying SürüsYap
    float Üstü = 6.0f;

    static void describe(ClassBuilder<Enkaz_Patlaması>& c) {
        c.setting("Tank", &Enkaz_Patlaması::Tank)
            .setting("Üstü", &Enkaz_Patlaması::Üstü)
            .state("patladı", &Enkaz_Patlaması::patladı);
    }
    void onFrame() override;

private:
    bool patladı = false;
};

// The fall's moment, on an object of its own with dust, a sound and a TraumaInducer: the first
// frame the vehicle is seen below its fall height outside shield mode with health left (a fall,
// not a crash), it goes to where the vehicle went down, sets off the dust and the sound with a
// short shake of the camera (which holds where it is), and asks the device for the crash's
// vibration. Once a scene.
struct Düşüş_Anı : Script {
    Ref<SceneObject> Tank;  // the vehicle carrying SürüsYap

    static void describe(ClassBuilder<Düşüş_Anı>& c) {
        c.setting("Tank", &Düşüş_Anı::Tank).state("düştü", &Düşüş_Anı::düştü);
    }
    void onFrame() override;

private:
    bool düştü = false;
};

struct Patlama : Script {
    Ref<RigidBody> rgd;

    static void describe(ClassBuilder<Patlama>& c) { c.state("rgd", &Patlama::rgd); }
    void onSceneStart() override;
    void onFrame() override;
};

}  // namespace zy::game
