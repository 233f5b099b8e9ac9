// Enemy tanks: the hit handling that breaks a tank into debris and credits (or ends) the run, the
// debris pieces' return once their segment has passed, and the small tank-road helpers.
// An enemy tank has no weapon: it harms the player only by being rammed.
#pragma once

#include <vector>

#include "platform/physics/body.h"
#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace zy::game {

// On the enemy tank's trigger object ("Dus Tank"): a missile or the vehicle entering it breaks
// the tank apart; the vehicle ramming it outside shield mode ends the run. Re-armed past x = 60.
struct Tank_Patla : Script {
    static constexpr float kRearmX = 60.0f;
    Ref<SceneObject> Tank;                 // the model: each direct child is a debris piece
    Ref<SceneObject> TankAsıl;             // the player's vehicle, found by name at creation
    std::vector<Ref<RigidBody>> parcalar;  // debris bodies in child order (collected when chsay is 0)
    int32_t chsay = 0;
    bool izin = false;  // destroyed, waiting for the re-arm

    static void describe(ClassBuilder<Tank_Patla>& c) {
        c.setting("Tank", &Tank_Patla::Tank)
            .state("TankAsıl", &Tank_Patla::TankAsıl)
            .setting("parcalar", &Tank_Patla::parcalar)
            .setting("chsay", &Tank_Patla::chsay)
            .state("izin", &Tank_Patla::izin);
    }
    void onCreate() override;
    void onPhysicsStep() override;
    void onTriggerEntry(const TriggerHit& hit) override;
};

// On each debris piece: back in its slot, kinematic, once per pass of its segment (the root seen
// ahead below x = -400, then past x = 60).
struct Tank_Reset : Script {
    Vec3 pos{0.0f};  // local pose captured at scene start
    Quat rot = identityQuat();
    Vec3 Anap{0.0f};  // world position of the segment root (third ancestor)
    bool izin = false;

    static void describe(ClassBuilder<Tank_Reset>& c) {
        c.setting("pos", &Tank_Reset::pos)
            .setting("rot", &Tank_Reset::rot)
            .setting("Anap", &Tank_Reset::Anap)
            .state("izin", &Tank_Reset::izin)
            .method("PosReset", &Tank_Reset::PosReset);
    }
    void onSceneStart() override;
    void onPhysicsStep() override;
    void PosReset();
};

// Draws `Tank` at 500 units per second of game time to a fixed point ahead of the vehicle and
// holds it there.
struct Tank_Giriş : Script {
    static constexpr float kSpeed = 500.0f;
    static Vec3 target() { return {-127.9f, -39.64f, -63.9f}; }
    Ref<SceneObject> Tank;

    static void describe(ClassBuilder<Tank_Giriş>& c) { c.setting("Tank", &Tank_Giriş::Tank); }
    void onPhysicsStep() override;
};

// Start-pose reset of the player's vehicle while "RESET" reads 1.
struct Asıl_Tank_Reset : Script {
    Vec3 pos{0.0f};  // world pose captured at scene start
    Quat rot = identityQuat();

    static void describe(ClassBuilder<Asıl_Tank_Reset>& c) {
        c.setting("pos", &Asıl_Tank_Reset::pos)
            .setting("rot", &Asıl_Tank_Reset::rot)
            .method("PosReset", &Asıl_Tank_Reset::PosReset);
    }
    void onSceneStart() override;
    void onFrame() override;
    void PosReset();
};

// A run-time label counted per physics step while a run goes on, shown with two decimals cut off.
struct Tank_Süre : Script {
    float Yol = 0.001f;
    Ref<Text> YolTxt;

    static void describe(ClassBuilder<Tank_Süre>& c) {
        c.state("Yol", &Tank_Süre::Yol).setting("YolTxt", &Tank_Süre::YolTxt);
    }
    void onPhysicsStep() override;
    // The label for a value: the integer part, ".", the first two decimals (cut, not rounded).
    static std::string label(const std::string& general, char separator);
};

// Carries its object along +x with the road, 75 units per second of game time, per physics step.
struct Tank_Hız : Script {
    static constexpr float kSpeed = 75.0f;
    static void describe(ClassBuilder<Tank_Hız>&) {}
    void onPhysicsStep() override;
};

// A marker class of the tank road: no fields, no behaviour.
struct DusTankDedek : Script {
    static void describe(ClassBuilder<DusTankDedek>&) {}
};

}  // namespace zy::game
