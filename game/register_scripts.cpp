// The one list of script classes. A new class is added here and nowhere else.
#include "game/register_scripts.h"

#include "game/flow/start_butonu.h"
#include "platform/services/camera_shake.h"

namespace zy::game {

void registerScripts(Registry& r) {
    // Engine components that run as scripts.
    r.add<CameraShake>("CameraShake");

    // Game flow
    r.add<StartButonu>("StartButonu");
}

const Registry& scriptRegistry() {
    static const Registry r = [] {
        Registry reg;
        registerScripts(reg);
        return reg;
    }();
    return r;
}

}  // namespace zy::game
