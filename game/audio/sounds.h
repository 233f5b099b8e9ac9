// Sounds: the engine sound (Sesler: the starter, then the engine loop, pitch from speed and time
// scale), the pickup sounds (İtem_Sesler), the ambience holder (Ambiyans_Kapat) and the empty
// Bariyer_Ses. The friction sound is the vehicle's own source; rocket sounds live with rockets.
#pragma once

#include "platform/audio/audio.h"
#include "platform/scene/registry.h"

namespace zy::game {

struct Sesler : Script {
    static constexpr float kStarterSeconds = 16.469f;  // real time before the engine loop
    static constexpr float kPitchSpeedRef = 60.0f;
    static constexpr float kPitchTimeScaleRef = 1.25f;
    static constexpr float kPitchWeight = 0.5f;

    // Settings from the scene and run state (describe() names them for the loader and the probes).
    Ref<AudioSource> AS;    // the source on this object (scene start)
    Ref<AudioClip> Marş;    // starter
    Ref<AudioClip> Motor;   // engine loop
    float Süre = 0.0f;      // real seconds the starter has played
    bool izin = false;      // the switch to the engine loop is still to come (private)
    Ref<SceneObject> Tank;  // vehicle carrying SürüsYap (its hızgös)

    static void describe(ClassBuilder<Sesler>& c);
    void onSceneStart() override;
    void onFrame() override;
    void Motor_Sus();  // stops AS

private:
    void Motor_Sesi();  // switch to the engine loop
};

struct İtem_Sesler : Script {
    Ref<AudioSource> AS;
    Ref<AudioClip> Kalkan;  // armour pickup
    Ref<AudioClip> Tamir;   // repair pickup
    Ref<AudioClip> Doldur;  // ammunition pickup

    static void describe(ClassBuilder<İtem_Sesler>& c);
    void Doldur_Çal();
    void Tamir_Çal();
    void Kalkan_Çal();
};

struct Ambiyans_Kapat : Script {
    Ref<AudioSource> As;  // the ambience

    static void describe(ClassBuilder<Ambiyans_Kapat>& c);
    void Amb_Kapat();  // stops As
};

// Marker script without fields or behaviour.
struct Bariyer_Ses : Script {
    static void describe(ClassBuilder<Bariyer_Ses>&) {}
};

}  // namespace zy::game
