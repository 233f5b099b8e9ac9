// Tank_Ates: the missile launcher on the vehicle. A Space press (not a hold) fires one copy of the
// missile template at the launcher's place, turned to fly ahead, while a run goes on, the time
// scale is above 1.0 and the vehicle has ammunition. The copy flies and hits on its own.
#pragma once

#include "platform/scene/registry.h"

namespace zy::game {

struct Tank_Ates : Script {
    static constexpr float kMinTimeScale = 1.0f;
    Ref<SceneObject> Füze;  // the missile template
    Ref<SceneObject> Tank;  // the vehicle, carrying SürüsYap

    static void describe(ClassBuilder<Tank_Ates>& c) {
        c.setting("Füze", &Tank_Ates::Füze)
            .setting("Tank", &Tank_Ates::Tank)
            .method("Füze_Ateş", &Tank_Ates::Füze_Ateş);
    }
    void onFrame() override;
    // Fires one missile if the shot conditions hold.
    void Füze_Ateş();

private:
    bool canFire() const;
};

}  // namespace zy::game
