// The follow camera (Kamera_Sürüş): 60 units behind the vehicle along +x while it lives and rides
// on the road. Once health is gone it holds where it is, with the wreck and its explosion in view,
// and shakes (its object's CameraShake, if it has one) from the crash until the results come up,
// fading out by then so the results screen stands still. After a fall it holds too, and the vehicle
// drops out of sight into the hole. Kamera_Hız: an object that travels with the road while a run
// goes on. Height, lateral position, rotation and lens are scene data; nothing here writes them.
#pragma once

#include "platform/scene/registry.h"

namespace zy::game {

struct Kamera_Sürüş : Script {
    static constexpr float kBehind = 60.0f;
    static constexpr float kHoldY = -42.0f;  // at or below it the camera holds
    // The crash's shake: trauma kept at least kCrashTrauma, falling in a straight line to 0 by
    // kCrashShakeShare of the time from the crash to the results.
    static constexpr float kCrashTrauma = 0.7f;
    static constexpr float kCrashShakeShare = 0.9f;

    Ref<SceneObject> Tank;      // the vehicle carrying SürüsYap
    Vec3 pos{0.0f};             // no behaviour
    Quat rot = identityQuat();  // no behaviour

    static void describe(ClassBuilder<Kamera_Sürüş>& c);
    void onFrame() override;

private:
    float sinceCrash_ = -1.0f;  // game seconds since health ran out; below 0 while it has not
};

struct Kamera_Hız : Script {
    static void describe(ClassBuilder<Kamera_Hız>&) {}
    void onPhysicsStep() override;  // x += 75 x deltaTime while "Yürü" is 1 (with the road)
};

}  // namespace zy::game
