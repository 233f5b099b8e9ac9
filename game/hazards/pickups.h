// Pickup objects: the return of a collected pickup 3 s of game time later, the coins that spin
// and vanish for good when the vehicle enters them, a spinner, and the G debug key that hides a
// mesh. What a pickup gives is the vehicle's own handling of its tag.
#pragma once

#include "platform/scene/registry.h"

namespace zy::game {

// On a pickup (solid, tagged "Füze", "Tamir" or "Kalkan"): active again 3 s after the vehicle's
// touch. The vehicle's handler deactivates it; the delayed call runs on the inactive object.
struct İtem_Reset : Script {
    static constexpr float kBackAfter = 3.0f;
    static void describe(ClassBuilder<İtem_Reset>& c) { c.method("IReset", &İtem_Reset::IReset); }
    void onContactBegin(const ContactHit& hit) override;
    void IReset();
};

// Turns 5 degrees per physics step about its own y; gone when the vehicle enters it.
struct Coin_Dönme : Script {
    static void describe(ClassBuilder<Coin_Dönme>&) {}
    void onPhysicsStep() override;
    void onTriggerEntry(const TriggerHit& hit) override;
};

// Turns 3 degrees per rendered frame about its own x (also while the game stands still).
struct Kalkan_Dönme : Script {
    static void describe(ClassBuilder<Kalkan_Dönme>&) {}
    void onFrame() override;
};

// Hides its object's mesh when G is pressed.
struct Görünmez_Ol : Script {
    static void describe(ClassBuilder<Görünmez_Ol>&) {}
    void onFrame() override;
};

}  // namespace zy::game
