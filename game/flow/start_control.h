// StartButonu: the start control. Clears the run flag when the scene is made; a press starts the
// run and takes the control away.
#pragma once

#include "platform/scene/registry.h"

namespace zy::game {

struct StartButonu : Script {
    static void describe(ClassBuilder<StartButonu>& c) { c.method("MarşaBas", &StartButonu::MarşaBas); }

    void onCreate() override;
    void MarşaBas();
};

}  // namespace zy::game
