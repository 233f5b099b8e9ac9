// SürüsYap: the player's vehicle ("tankfbx"). It holds its lane and ride height, ramps the time
// scale during a run, steers across the road within its bounds, falls and dies, and applies every
// hazard and pickup that touches it to health, armour, ammunition and the HUD's score counters.
// Takip: an empty marker script that the vehicle's scene carries.
//
// Not here: firing (Tank_Ates), the on-screen buttons' own state (ButonSagBas / ButonSolBas).
#pragma once

#include <cstdint>

#include "platform/audio/audio.h"
#include "platform/physics/body.h"
#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace zy::game {

struct Göstergeler;

struct SürüsYap : Script {
    // Vehicle constants.
    static constexpr float kLaneX = -61.0f;       // forced every frame
    static constexpr float kRideY = -39.71f;      // forced every frame unless falling
    static constexpr float kSteerGateY = -39.8f;  // steering and bounds only above it
    static constexpr float kFallY = -41.0f;       // below it (no shield) the run stops
    static constexpr float kMinZ = -62.0f;        // lateral bounds
    static constexpr float kMaxZ = 33.0f;
    static constexpr float kStopDelay = 1.5f;        // game seconds from a stop cause to Dur
    static constexpr float kShieldHideDelay = 5.0f;  // game seconds to Kalkan_Kaldır
    static constexpr float kRampStep = 0.0025f;      // time scale per frame during a run
    static constexpr float kShieldRampStep = 0.005f;
    static constexpr float kFullTimeScale = 1.25f;
    static constexpr int32_t kMaxCan = 2000;
    // Vibrations, in ms, where the device has them: a knock for a hit, a longer one for the crash.
    static constexpr int kHitVibrationMs = 40;
    static constexpr int kCrashVibrationMs = 220;
    static constexpr int32_t kMaxZırh = 1000;
    static constexpr int32_t kMaxCephane = 5;

    // Settings from the scene and run state (describe() names them for the loader and the probes).
    Ref<RigidBody> rg;                // the body on this object (scene start)
    Ref<SceneObject> İtem_sesler;     // object carrying İtem_Sesler
    Ref<SceneObject> Sesler;          // object carrying the engine sound Sesler
    Ref<Canvas> Gösterge;             // HUD canvas carrying Göstergeler
    Ref<Canvas> Restart;              // results canvas, enabled by Dur
    float hız = 13500.0f;             // sideways steering force
    float hızgös = 0.0f;              // speed of the body, every physics step
    Ref<AudioSource> Sürtünme;        // barrier friction sound
    int32_t Can = 0;                  // health
    int32_t Zırh = 0;                 // armour
    int32_t Cephane = 0;              // missiles left
    int32_t dönme = 0;                // tumble of a falling vehicle, degrees per frame
    Ref<SceneObject> koruma_kalkanı;  // the shield visual "Koruma Kalkanı" (found at scene start)
    // Pickups taken this run, whether or not their cap let them raise a value: counted for the
    // feedback on screen only (no rule reads them).
    uint32_t füzeAlınan = 0, tamirAlınan = 0, kalkanAlınan = 0;

    static void describe(ClassBuilder<SürüsYap>& c);

    // Hooks
    void onSceneStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onContactBegin(const ContactHit& hit) override;  // pickups
    void onContactStay(const ContactHit& hit) override;   // barrier rubbing
    void onContactEnd(const ContactHit& hit) override;    // barrier left
    void onTriggerEntry(const TriggerHit& hit) override;  // barrels, rockets

    // Operations for other scripts.
    void ButonSag();      // one step of steering towards +z (on-screen button)
    void ButonSol();      // one step of steering towards -z
    void Çarpma();        // the vehicle rammed an enemy tank
    void Tank_Patla();    // an enemy tank was destroyed: +25 points
    void Cephane_azal();  // one missile fired

private:
    void Dur();            // delayed stop (callLater "Dur")
    void Kalkan_Kaldır();  // hides the shield visual (callLater "Kalkan_Kaldır")
    Göstergeler& hud() const;
    void scheduleStop();  // callLater "Dur", unless one is still pending
    bool durPending_ = false;
    bool crashed_ = false;  // health has run out this run (the crash's vibration is asked for)
};

// Marker script without fields or behaviour.
struct Takip : Script {
    static void describe(ClassBuilder<Takip>&) {}
};

}  // namespace zy::game
