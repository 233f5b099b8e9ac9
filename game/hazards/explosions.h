// Explosions: particles, a sound and a camera shake whose stress falls off with distance, set off
// by what enters the exploding object; and a debug script that drops a body while K is held.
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

struct Patlama : Script {
    Ref<RigidBody> rgd;

    static void describe(ClassBuilder<Patlama>& c) { c.state("rgd", &Patlama::rgd); }
    void onSceneStart() override;
    void onFrame() override;
};

}  // namespace zy::game
