// The services a script reaches through its base (see Script in scene/script.h): each helper
// forwards to one of them.
#include "platform/engine/services.h"
#include "platform/scene/scene.h"
#include "platform/scene/script.h"

namespace zy {

// Every helper starts from services(), which walks from the script's object to its scene and on to
// the services. Nothing is cached, so the walk is made anew on each call, and a script can use the
// helpers only once it has an object in a scene. Const here covers the script alone: a const
// helper may still change the engine's state, such as gravity or the time scale.
Services& Script::services() const { return object().scene().services(); }
Prefs& Script::prefs() const { return services().prefs; }
const Input& Script::input() const { return services().input; }
Random& Script::random() const { return services().random; }
const NumberFormat& Script::numbers() const { return services().numbers; }
AdService& Script::ads() const { return services().ads; }
void Script::log(std::string_view line) const { services().log.write(line); }
float Script::deltaTime() const { return services().time.deltaTime(); }
float Script::unscaledDeltaTime() const { return services().time.unscaledDeltaTime(); }
float Script::timeScale() const { return services().time.timeScale(); }
void Script::setTimeScale(float s) const { services().time.setTimeScale(s); }
void Script::setGravity(Vec3 g) const { services().scene.setGravity(g); }
// Not const like the others, because the script hands itself over as the one the method will run
// on.
void Script::callLater(std::string_view method, float delay) { services().scene.callLater(*this, method, delay); }
SceneObject* Script::find(std::string_view name) const { return services().scene.find(name); }
SceneObject& Script::instantiate(const SceneObject& original, Vec3 position, Quat rotation) const {
    return services().scene.instantiate(original, position, rotation);
}
void Script::destroy(SceneObject& obj) const { services().scene.destroy(obj); }
// Only notes the index, so of two requests in one frame the later one wins.
void Script::loadScene(int buildIndex) const { services().scene.loadScene(buildIndex); }

}  // namespace zy
