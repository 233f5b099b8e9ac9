// Göstergeler: the in-run HUD ("HUD" canvas). Keeps the run clock, shows it and the total score,
// draws the health and armour gauges and the ammunition indicator on request, and holds the five
// score counters the vehicle feeds and the results screen counts up.
//
// Not here: the results screen (RestartKanvası).
#pragma once

#include <cstdint>

#include "platform/scene/registry.h"
#include "platform/ui/ui.h"

namespace zy::game {

struct Göstergeler : Script {
    // Settings from the scene and run state (describe() names them for the loader and the probes).
    float Süre = 0.0f;               // run time in game seconds (private)
    Ref<Text> Puan;                  // shows the run time
    Ref<Text> Puan2;                 // shows the total score
    float GelenPuan = 0.0f;          // bonus points earned by events
    Ref<Image> CanG;                 // health gauge (filled image)
    Ref<Image> ZırhG;                // armour gauge (filled image)
    Ref<Image> FüzeG;                // ammunition indicator
    Ref<Sprite> R1, R2, R3, R4, R5;  // ammunition pictures for 1 to 5 missiles
    float varils = 0.0f;             // barrel points
    float bariyers = 0.0f;           // barrier points
    float füzes = 0.0f;              // rocket points
    float yols = 0.0f;               // road points: a copy of Süre
    float tanks = 0.0f;              // tank points
    Ref<Image> Ateş;                 // the fire control: looks unavailable while firing is not allowed (optional)

    static void describe(ClassBuilder<Göstergeler>& c);

    void onFrame() override;  // clock and texts while a run goes on

    void Can_Güncelle(float Can);      // health gauge: Can / 2000 x 0.78 + 0.22
    void Zırh_Güncelle(float Zırh);    // armour gauge: Zırh / 1000 x 0.68 + 0.32
    void Cephane_Güncelle(int32_t C);  // 0 hides the indicator (and dims Ateş), 1..5 show R1..R5
    void varilsay();                   // varils += 5
    void roketsay();                   // füzes += 15
    void tanksay();                    // tanks += 25
    void bariyersay();                 // bariyers += 0.1

private:
    int32_t füzeVar = 1;  // missiles left, as last told (the run starts with some)
    void ateşGörünüm();   // the fire control lit only when a shot would go: a run at speed, a missile
};

}  // namespace zy::game
