// The engine services a script reaches through its base (see Script in scene/script.h).
#include "platform/engine/engine.h"
#include "platform/scene/script.h"

namespace zy {

// Gives scripts their services by passing each call on to the engine that hosts them, so no state
// is kept here. Reads such as deltaTime depend on when they are made: within a physics step it is
// the fixed step, otherwise the scaled frame time.
Prefs& Script::prefs() const { return engine().prefs(); }
const Input& Script::input() const { return engine().input(); }
Random& Script::random() const { return engine().random(); }
const NumberFormat& Script::numbers() const { return engine().numbers(); }
AdService& Script::ads() const { return engine().ads(); }
void Script::log(std::string_view line) const { engine().log().write(line); }
float Script::deltaTime() const { return engine().deltaTime(); }
float Script::unscaledDeltaTime() const { return engine().unscaledDeltaTime(); }
float Script::timeScale() const { return engine().timeScale(); }
void Script::setTimeScale(float s) const { engine().setTimeScale(s); }
void Script::setGravity(Vec3 g) const { engine().setGravity(g); }
void Script::callLater(std::string_view method, float delay) { engine().callLater(*this, std::string(method), delay); }
SceneObject* Script::find(std::string_view name) const { return engine().scene().find(name); }
SceneObject& Script::instantiate(const SceneObject& original, Vec3 position, Quat rotation) const {
    return engine().instantiate(original, position, rotation);
}
void Script::destroy(SceneObject& obj) const { engine().destroy(obj); }
// Only notes the index: the engine loads it at the end of the frame, so the calling hook finishes
// in its own scene. A later request in the same frame replaces this one.
void Script::loadScene(int buildIndex) const { engine().requestSceneLoad(buildIndex); }

}  // namespace zy
