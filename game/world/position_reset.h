// Position-reset watchers, driven by the preferences key "RESET" (which nothing in the game
// writes): Yol_Reset puts its object back to its start pose and deactivates it, Yol_Reset_Baslangıc
// lays the starting stretch of road once, Y0_Reset only remembers its start pose.
#pragma once

#include "platform/scene/registry.h"

namespace zy::game {

struct Yol_Reset : Script {
    Vec3 pos{0.0f};
    Quat rot = identityQuat();

    static void describe(ClassBuilder<Yol_Reset>& c);
    void onSceneStart() override;
    void onFrame() override;

private:
    void PosReset();
};

struct Yol_Reset_Baslangıc : Script {
    Ref<SceneObject> y0, y1, y2, y3, y4, y5, y6;  // the seven start segments
    Vec3 pos{0.0f};                               // no behaviour
    Quat rot = identityQuat();                    // no behaviour
    Ref<SceneObject> yy;                          // no behaviour
    bool izin = false;                            // private: the layout is still to be made

    static void describe(ClassBuilder<Yol_Reset_Baslangıc>& c);
    void onSceneStart() override;
    void onFrame() override;

private:
    void PosReset();
};

struct Y0_Reset : Script {
    Vec3 pos{0.0f};
    Quat rot = identityQuat();

    static void describe(ClassBuilder<Y0_Reset>& c);
    void onSceneStart() override;
};

}  // namespace zy::game
