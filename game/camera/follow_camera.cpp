// Follow camera and the road-speed camera mover.
#include "game/camera/follow_camera.h"

#include "game/common/keys.h"
#include "game/common/lookup.h"
#include "game/vehicle/vehicle.h"
#include "platform/foundation/prefs.h"

namespace zy::game {

// Moves objects along x only, keeping their y and z. Kamera_Sürüş trails its vehicle each frame
// and travels on by itself once health is gone, while Kamera_Hız advances in physics steps during
// a run.
void Kamera_Sürüş::describe(ClassBuilder<Kamera_Sürüş>& c) {
    c.setting("Tank", &Kamera_Sürüş::Tank).setting("pos", &Kamera_Sürüş::pos).setting("rot", &Kamera_Sürüş::rot);
}

void Kamera_Sürüş::onFrame() {
    SceneObject& self = object();
    const SürüsYap& vehicle = need<SürüsYap>(*Tank, "SürüsYap");
    const Vec3 t = Tank->position();
    // With health left but y at -42 or lower, neither branch runs and the camera stays put.
    if (t.y > kHoldY && vehicle.Can > 0) {
        const Vec3 p = self.position();
        self.setPosition(Vec3(t.x + kBehind, p.y, p.z));
    }
    if (vehicle.Can <= 0) {
        const Vec3 p = self.position();
        self.setPosition(Vec3(p.x - kRoadSpeed * deltaTime(), p.y, p.z));
    }
}

void Kamera_Hız::onPhysicsStep() {
    if (prefs().getInt(keys::Yürü) != 1) return;
    const Vec3 p = object().position();
    object().setPosition(Vec3(p.x + 75.0f * deltaTime(), p.y, p.z));
}

}  // namespace zy::game
