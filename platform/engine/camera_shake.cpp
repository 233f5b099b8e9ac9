// CameraShake: trauma-driven shake with Perlin noise.
#include "platform/engine/camera_shake.h"

#include <algorithm>
#include <cmath>

#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>  // smooth noise for the offsets

#include "platform/foundation/random.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"

namespace zy {

void CameraShake::describe(ClassBuilder<CameraShake>& c) {
    c.setting("exponent", &CameraShake::exponent)
        .setting("maxTranslation", &CameraShake::maxTranslation)
        .setting("maxRotation", &CameraShake::maxRotation)
        .setting("frequency", &CameraShake::frequency)
        .state("trauma", &CameraShake::trauma_);
}

void CameraShake::onAttached() { object().scene().registry<CameraShake>().push_back(this); }

void CameraShake::onDetached() {
    auto& r = object().scene().registry<CameraShake>();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// A random place in the noise field, so that shakes created separately seldom move alike.
void CameraShake::onCreate() { seed_ = static_cast<float>(random().range(0, 1000)) * 0.731f; }

// Stress adds up but stops at 1: 0.7 plus 0.5 gives 1. A negative s calms the shake.
void CameraShake::addStress(float s) { trauma_ = std::clamp(trauma_ + s, 0.0f, 1.0f); }

void CameraShake::onFrame() {
    SceneObject& o = object();
    // Take back the last offset on every axis nobody else has written since.
    Vec3 base = o.localPosition();
    // Exact float equality is intended: an axis still holding what was written last has not been
    // touched. If 2 was shaken to 2.3, reading 2.3 restores 2, while a 5 written elsewhere becomes
    // the new base.
    if (applied_) {
        for (int i = 0; i < 3; ++i)
            if (base[i] == lastWritten_[i]) base[i] -= lastOffset_[i];
    }
    Quat baseRot = o.localRotation();
    // Rotation is compared as a whole. The offset was multiplied on the right below, so its
    // inverse goes on the right as well.
    if (applied_ && baseRot == lastWrittenRot_) baseRot = baseRot * glm::inverse(eulerToQuat(lastRotOffset_));

    if (trauma_ <= 0.0f) {
        // Runs once after a shake: it puts the base pose back, and later idle frames leave the
        // transform alone.
        if (applied_) {
            o.setLocalPosition(base);
            o.setLocalRotation(baseRot);
            applied_ = false;
            lastOffset_ = lastRotOffset_ = Vec3(0.0f);
        }
        return;
    }
    noiseTime_ += deltaTime() * frequency;
    // With an exponent of 2, a trauma of 0.5 shakes at a quarter of full strength.
    const float k = std::pow(trauma_, exponent);
    Vec3 off, rot;
    for (int i = 0; i < 3; ++i) {
        // Each axis reads its own row of noise, 17 apart, and rotation lies 71 further on, so the
        // six offsets don't move in step.
        const float n1 = stb_perlin_noise3(noiseTime_, seed_ + static_cast<float>(i) * 17.0f, 0.5f, 0, 0, 0);
        const float n2 = stb_perlin_noise3(noiseTime_, seed_ + static_cast<float>(i) * 17.0f + 71.0f, 1.5f, 0, 0, 0);
        off[i] = maxTranslation[i] * k * std::clamp(n1 * 1.6f, -1.0f, 1.0f);
        rot[i] = maxRotation[i] * k * std::clamp(n2 * 1.6f, -1.0f, 1.0f);
    }
    lastOffset_ = off;
    lastRotOffset_ = rot;
    // Kept for the next frame's comparison, which is how the offset is removed instead of piling
    // up.
    lastWritten_ = base + off;
    lastWrittenRot_ = baseRot * eulerToQuat(rot);
    o.setLocalPosition(lastWritten_);
    o.setLocalRotation(lastWrittenRot_);
    applied_ = true;
    // Falls by 1 per second of deltaTime, so a full shake dies out in a second.
    trauma_ = std::max(0.0f, trauma_ - deltaTime());
}

}  // namespace zy
