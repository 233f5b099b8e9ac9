// Barrels and barriers: the obstacles' own side. A barrel the vehicle hits vanishes and comes back
// 3 s of game time later while the run goes on; a barrier goes back to its place once per pass of
// its segment. What they do to the vehicle is the vehicle's own handling of their tags.
#pragma once

#include "platform/scene/registry.h"

namespace zy::game {

// On a barrel (trigger volume tagged "varil", with its mesh on the same object).
struct Varil_Yokol : Script {
    static constexpr float kBackAfter = 3.0f;  // seconds of game time

    static void describe(ClassBuilder<Varil_Yokol>& c) {
        c.method("Patla", &Varil_Yokol::Patla)
            .method("Olus", &Varil_Yokol::Olus)
            .method("Pos_Reset", &Varil_Yokol::Pos_Reset);
    }
    void onTriggerEntry(const TriggerHit& hit) override;
    void Patla();      // hides the mesh; the trigger keeps working
    void Olus();       // shows it again, only while a run goes on
    void Pos_Reset();  // shows it again unconditionally
};

// On a barrier (solid, tagged "bariyer"): back to its place once its segment root, first seen
// ahead below x = -400, has passed x = 60.
struct Bariyer_Reset : Script {
    Vec3 pos{0.0f};  // local pose captured at scene start
    Quat rot = identityQuat();
    Vec3 Anap{0.0f};  // world position of the segment root (third ancestor)
    bool izin = false;

    static void describe(ClassBuilder<Bariyer_Reset>& c) {
        c.setting("pos", &Bariyer_Reset::pos)
            .setting("rot", &Bariyer_Reset::rot)
            .setting("Anap", &Bariyer_Reset::Anap)
            .state("izin", &Bariyer_Reset::izin)
            .method("PosReset", &Bariyer_Reset::PosReset);
    }
    void onSceneStart() override;
    void onPhysicsStep() override;
    void PosReset();
};

}  // namespace zy::game
