// SceneAccess: the scene as a script changes it: finding objects, copies, destruction at the end
// of the frame, the next scene, gravity (kept across scene loads) and delayed calls.
#pragma once

#include <string_view>

#include "platform/foundation/math.h"

namespace zy {

class Engine;
class SceneObject;
class Script;

class SceneAccess {
public:
    explicit SceneAccess(Engine& loop) : loop_(loop) {}
    SceneAccess(const SceneAccess&) = delete;
    SceneAccess& operator=(const SceneAccess&) = delete;

    // First object in scene order with this name, active or not; nullptr when there is none.
    SceneObject* find(std::string_view name) const;
    // A copy of `original` (with its children, components and scripts) at a world pose.
    SceneObject& instantiate(const SceneObject& original, Vec3 position, Quat rotation);
    // Removes the object at the end of the frame.
    void destroy(SceneObject& obj);
    // Replaces the scene with the one of this build index at the end of the frame.
    void loadScene(int buildIndex) { pendingLoad_ = buildIndex; }
    // Runs the registered method `method` of script s after `delay` seconds of game time.
    void callLater(Script& s, std::string_view method, float delay);

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g);

private:
    friend class Engine;  // takes the load asked for at the end of the frame
    Engine& loop_;
    Vec3 gravity_{0.0f, -9.81f, 0.0f};
    int pendingLoad_ = -1;
};

}  // namespace zy
