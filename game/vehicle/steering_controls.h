// The on-screen steering buttons: each remembers whether it is held and, while held, asks the
// vehicle for one step of steering in every physics step (ButonSagBas towards +z, ButonSolBas
// towards -z). The vehicle does the checking.
#pragma once

#include "platform/scene/registry.h"

namespace zy::game {

struct ButonSagBas : Script {
    Ref<SceneObject> Tank;   // the vehicle carrying SürüsYap
    bool ispressed = false;  // private

    static void describe(ClassBuilder<ButonSagBas>& c);
    void onPress() override { ispressed = true; }
    void onRelease() override { ispressed = false; }
    void onPhysicsStep() override;
};

struct ButonSolBas : Script {
    Ref<SceneObject> Tank;
    bool ispressed = false;

    static void describe(ClassBuilder<ButonSolBas>& c);
    void onPress() override { ispressed = true; }
    void onRelease() override { ispressed = false; }
    void onPhysicsStep() override;
};

}  // namespace zy::game
