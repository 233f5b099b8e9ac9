// Follow camera and the road-speed camera mover.
#include "game/camera/kamera.h"

#include <algorithm>

#include "game/common/keys.h"
#include "game/common/lookup.h"
#include "game/vehicle/surus_yap.h"
#include "platform/engine/camera_shake.h"
#include "platform/foundation/prefs.h"

namespace zy::game {

// Moves objects along x and shakes the camera after a crash. While the vehicle has health,
// Kamera_Sürüş trails it; afterwards it stays still and times the crash to fade the shake.
// Kamera_Hız advances separately in physics steps.
void Kamera_Sürüş::describe(ClassBuilder<Kamera_Sürüş>& c) {
    c.setting("Tank", &Kamera_Sürüş::Tank)
        .setting("pos", &Kamera_Sürüş::pos)
        .setting("rot", &Kamera_Sürüş::rot)
        .state("sinceCrash", &Kamera_Sürüş::sinceCrash_);
}

void Kamera_Sürüş::onFrame() {
    SceneObject& self = object();
    const SürüsYap& vehicle = need<SürüsYap>(*Tank, "SürüsYap");
    if (vehicle.Can > 0) {
        // Back below 0, so the next crash starts its fade from 0.
        sinceCrash_ = -1.0f;
        const Vec3 t = Tank->position();
        if (t.y > kHoldY) {
            const Vec3 p = self.position();
            self.setPosition(Vec3(t.x + kBehind, p.y, p.z));
        }
        return;
    }
    // The crash: hold on the wreck and shake until the results.
    sinceCrash_ = sinceCrash_ < 0.0f ? 0.0f : sinceCrash_ + deltaTime();
    CameraShake* shake = self.get<CameraShake>();
    if (!shake || !shake->live()) return;
    const float fade = SürüsYap::kStopDelay * kCrashShakeShare;
    // Halfway through the fade this is 0.7 x 0.5 = 0.35; past its end the max keeps it at 0.
    const float floor = kCrashTrauma * std::max(0.0f, 1.0f - sinceCrash_ / fade);
    // Adds just the shortfall, so stress does not pile up each frame and a stronger shake is left
    // alone.
    if (shake->trauma() < floor) shake->addStress(floor - shake->trauma());
}

void Kamera_Hız::onPhysicsStep() {
    if (prefs().getInt(keys::Yürü) != 1) return;
    const Vec3 p = object().position();
    object().setPosition(Vec3(p.x + 75.0f * deltaTime(), p.y, p.z));
}

}  // namespace zy::game
