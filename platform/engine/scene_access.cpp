// SceneAccess: a script's changes to the scene, carried out by the loop that owns it.
#include "platform/engine/scene_access.h"

#include <string>

#include "platform/engine/engine.h"

namespace zy {

SceneObject* SceneAccess::find(std::string_view name) const { return loop_.scene().find(name); }

SceneObject& SceneAccess::instantiate(const SceneObject& original, Vec3 position, Quat rotation) {
    return loop_.instantiate(original, position, rotation);
}

void SceneAccess::destroy(SceneObject& obj) { loop_.scene().destroyLater(obj); }

void SceneAccess::callLater(Script& s, std::string_view method, float delay) {
    loop_.callLater(s, std::string(method), delay);
}

void SceneAccess::setGravity(Vec3 g) {
    gravity_ = g;
    loop_.physics().setGravity(g);
}

}  // namespace zy
