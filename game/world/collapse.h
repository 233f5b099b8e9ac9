// Collapsing road pieces: the detector that drops every piece of a segment when the vehicle drives
// into it, each piece's heavy-drag fall and its return to its slot after 3 s while the run goes on,
// the freeze of sunk bodies, the K debug key's look swap, and a touch logger.
// Pieces rest kinematic; only the detector hands them to physics.
#pragma once

#include <vector>

#include "platform/physics/body.h"
#include "platform/scene/registry.h"

namespace zy::game {

// On the segment's trigger volume. Collects the rigid bodies of `yol`'s direct children on its
// first frame; the vehicle ("Tank") entering releases them all.
struct Dedektör : Script {
    Ref<SceneObject> yol;
    std::vector<Ref<RigidBody>> parcalar;  // expected empty in the scene
    int32_t chsay = 0;

    static void describe(ClassBuilder<Dedektör>& c) {
        c.setting("yol", &Dedektör::yol).setting("parcalar", &Dedektör::parcalar).setting("chsay", &Dedektör::chsay);
    }
    void onFrame() override;
    void onTriggerEntry(const TriggerHit& hit) override;
};

// On each piece: a random heavy drag, and back in its slot, kinematic, after more than 3 s of
// game time falling while "Yürü" is 1.
struct sg11dusme : Script {
    static constexpr float kFallTime = 3.0f;
    Ref<RigidBody> rg;
    float zaman = 0.0f;  // seconds of game time falling since the last reset
    Vec3 pos{0.0f};      // local pose recorded at scene start
    Quat rot = identityQuat();
    bool Resetİzin = false;

    static void describe(ClassBuilder<sg11dusme>& c) {
        c.state("rg", &sg11dusme::rg)
            .setting("zaman", &sg11dusme::zaman)
            .setting("pos", &sg11dusme::pos)
            .setting("rot", &sg11dusme::rot)
            .state("Resetİzin", &sg11dusme::Resetİzin);
    }
    void onSceneStart() override;
    void onFrame() override;

private:
    void Parça_Reset();
};

// Holds its body still (no gravity, kinematic) whenever its object is below world y = -5.
struct YolCokme : Script {
    static constexpr float kFloor = -5.0f;
    Ref<RigidBody> rg;

    static void describe(ClassBuilder<YolCokme>& c) { c.state("rg", &YolCokme::rg); }
    void onSceneStart() override;
    void onFrame() override;
};

// Debug key K: swaps the visible parts of a segment by their scales; the normal look returns while
// the object is below x = 70.
struct Parça_Yol_Reset : Script {
    bool kapan = false;
    Ref<SceneObject> g, p, y;

    static void describe(ClassBuilder<Parça_Yol_Reset>& c) {
        c.setting("kapan", &Parça_Yol_Reset::kapan)
            .setting("g", &Parça_Yol_Reset::g)
            .setting("p", &Parça_Yol_Reset::p)
            .setting("y", &Parça_Yol_Reset::y);
    }
    void onSceneStart() override;
    void onFrame() override;

private:
    void PosReset();
};

// Logs "OOOO" when a missile ("Rokett") enters its trigger volume.
struct Deymedeneme : Script {
    static void describe(ClassBuilder<Deymedeneme>&) {}
    void onTriggerEntry(const TriggerHit& hit) override;
};

}  // namespace zy::game
