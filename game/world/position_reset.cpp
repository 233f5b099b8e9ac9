// Position-reset watchers.
#include "game/world/position_reset.h"

#include "game/common/keys.h"
#include "game/world/road_motion.h"
#include "platform/foundation/prefs.h"

namespace zy::game {

// Two of these scripts poll the preference RESET every frame and place scene objects when it reads
// 1. Yol_Reset goes back to the pose saved at scene start, so that hook has to run before its
// first reset. Yol_Reset_Baslangıc computes its poses from the same SegmentPose constants that the
// scrolling uses.
void Yol_Reset::describe(ClassBuilder<Yol_Reset>& c) {
    c.setting("pos", &Yol_Reset::pos).setting("rot", &Yol_Reset::rot);
}

void Yol_Reset::onSceneStart() {
    pos = object().position();
    rot = object().rotation();
}

void Yol_Reset::onFrame() {
    // There is no latch here: the pose is restored on each call for as long as the key reads 1.
    if (prefs().getInt(keys::RESET) == 1) PosReset();
}

void Yol_Reset::PosReset() {
    object().setPosition(pos);
    object().setRotation(rot);
    object().setActive(false);
}

void Yol_Reset_Baslangıc::describe(ClassBuilder<Yol_Reset_Baslangıc>& c) {
    c.setting("y0", &Yol_Reset_Baslangıc::y0)
        .setting("y1", &Yol_Reset_Baslangıc::y1)
        .setting("y2", &Yol_Reset_Baslangıc::y2)
        .setting("y3", &Yol_Reset_Baslangıc::y3)
        .setting("y4", &Yol_Reset_Baslangıc::y4)
        .setting("y5", &Yol_Reset_Baslangıc::y5)
        .setting("y6", &Yol_Reset_Baslangıc::y6)
        .setting("pos", &Yol_Reset_Baslangıc::pos)
        .setting("rot", &Yol_Reset_Baslangıc::rot)
        .setting("yy", &Yol_Reset_Baslangıc::yy)
        .state("izin", &Yol_Reset_Baslangıc::izin);
}

void Yol_Reset_Baslangıc::onSceneStart() { izin = true; }

void Yol_Reset_Baslangıc::onFrame() {
    // izin limits the layout to one per scene start; without it, a RESET that stays 1 would pull
    // the segments back every frame.
    if (prefs().getInt(keys::RESET) == 1 && izin) {
        izin = false;
        PosReset();
    }
}

void Yol_Reset_Baslangıc::PosReset() {
    const Ref<SceneObject>* start[] = {&y0, &y1, &y2, &y3, &y4, &y5, &y6};
    for (int i = 0; i < 7; ++i) {
        SceneObject& s = **start[i];
        // The spacing is 70 units towards -x: y0 lies at x 0, y1 at -70 and y6 at -420.
        s.setPosition(Vec3(-70.0f * static_cast<float>(i), SegmentPose::kStandardY, SegmentPose::kStandardZ));
        s.setRotation(SegmentPose::standardRotation());
        s.setActive(true);
    }
}

void Y0_Reset::describe(ClassBuilder<Y0_Reset>& c) { c.setting("pos", &Y0_Reset::pos).setting("rot", &Y0_Reset::rot); }

void Y0_Reset::onSceneStart() {
    pos = object().position();
    rot = object().rotation();
}

}  // namespace zy::game
