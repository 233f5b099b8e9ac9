// Yol_Yapım_List: the second, list-driven road generator. It knows seven empty segments and offers
// them to its own list in a fixed cycle; in a run its one effect is to activate `yolbos` when it
// is created. Nothing else calls it or reads its state.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/registry.h"

namespace zy::game {

struct Yol_Yapım_List : Script {
    // Settings from the scene and run state (describe() names them for the loader and the probes).
    std::vector<Ref<SceneObject>> Yollar;  // its own list (private); may hold a segment many times
    Ref<SceneObject> tank;                 // the player's vehicle (per-frame rule only)
    int32_t yol_sayısı = 6;                // never changed, only logged
    Ref<SceneObject> yolbos, yolbos1, yolbos2, yolbos3, yolbos4, yolbos5, yolbos6;
    int32_t b = 0;      // position in the cycle (private)
    bool izin = false;  // gate of the per-frame rule (private; nothing sets it)

    static void describe(ClassBuilder<Yol_Yapım_List>& c);

    void onCreate() override;
    void onFrame() override;

    void Yol_Isaret();           // appends the next segment of the cycle and logs
    void yol_üret(int32_t snr);  // appends the next segment of the cycle

private:
    void boşyolüret();
};

}  // namespace zy::game
