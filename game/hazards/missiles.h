// The player's missiles in flight: the flight script that also records what a missile struck in
// the "tags" key, the missile's removal at an enemy tank or a missile wall, and the removal of
// objects of the kind last struck once they are far behind the "Füze" object.
// The damage a missile does is told by what it reaches (the tank, the explosion), not here.
#pragma once

#include "platform/scene/registry.h"

namespace zy::game {

// Moves its object along its own +z at 250 units per second of game time; writes "tags".
struct Füze_Uçuş : Script {
    static constexpr float kSpeed = 250.0f;
    static void describe(ClassBuilder<Füze_Uçuş>&) {}
    void onSceneStart() override;
    void onPhysicsStep() override;
    void onContactBegin(const ContactHit& hit) override;
};

// Removes the missile on entering an enemy tank or a wall tagged "Roket Duvar".
struct DostRokYokol : Script {
    static void describe(ClassBuilder<DostRokYokol>&) {}
    void onTriggerEntry(const TriggerHit& hit) override;
};

// Removes its object once it lies more than 450 units past the "Füze" object, if its tag is the
// one a missile struck last.
struct Yok_Ol : Script {
    static constexpr float kBeyond = 450.0f;
    Ref<SceneObject> füze;

    static void describe(ClassBuilder<Yok_Ol>& c) { c.setting("füze", &Yok_Ol::füze); }
    void onSceneStart() override;
    void onFrame() override;
};

// A class of the missile template with no behaviour.
struct Füze_Reset : Script {
    static void describe(ClassBuilder<Füze_Reset>&) {}
};

}  // namespace zy::game
