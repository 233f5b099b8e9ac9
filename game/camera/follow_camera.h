// The follow camera (Kamera_Sürüş): 60 units behind the vehicle along +x while it lives and rides
// on the road, flying on in -x at the road speed once health is gone. Kamera_Hız: an object that
// travels with the road while a run goes on. Height, lateral position, rotation and lens are scene
// data; nothing here writes them.
#pragma once

#include "platform/scene/registry.h"

namespace zy::game {

struct Kamera_Sürüş : Script {
    static constexpr float kBehind = 60.0f;
    static constexpr float kHoldY = -42.0f;  // at or below it the camera holds
    static constexpr float kRoadSpeed = 75.0f;

    Ref<SceneObject> Tank;      // the vehicle carrying SürüsYap
    Vec3 pos{0.0f};             // no behaviour
    Quat rot = identityQuat();  // no behaviour

    static void describe(ClassBuilder<Kamera_Sürüş>& c);
    void onFrame() override;
};

struct Kamera_Hız : Script {
    static void describe(ClassBuilder<Kamera_Hız>&) {}
    void onPhysicsStep() override;  // x += 75 x deltaTime while "Yürü" is 1 (with the road)
};

}  // namespace zy::game
