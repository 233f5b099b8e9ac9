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

void CameraShake::onCreate() { seed_ = static_cast<float>(random().range(0, 1000)) * 0.731f; }

void CameraShake::addStress(float s) { trauma_ = std::clamp(trauma_ + s, 0.0f, 1.0f); }

void CameraShake::onFrame() {
    // Marks next_ as fresh for applyOffset, which clears the mark. A receiver whose onFrame did
    // not run gets no offset this frame.
    due_ = true;
    next_ = nextRot_ = Vec3(0.0f);
    if (trauma_ <= 0.0f) return;
    noiseTime_ += deltaTime() * frequency;
    // With trauma 0.5 and exponent 2, k is 0.25, so a maxTranslation of 0.75 moves that axis by at
    // most 0.1875.
    const float k = std::pow(trauma_, exponent);
    for (int i = 0; i < 3; ++i) {
        // The second noise coordinate differs by 17 from axis to axis and by 71 between position
        // and rotation, so they do not shake in step. The clamp keeps the stretched noise within
        // the maximum.
        const float n1 = stb_perlin_noise3(noiseTime_, seed_ + static_cast<float>(i) * 17.0f, 0.5f, 0, 0, 0);
        const float n2 = stb_perlin_noise3(noiseTime_, seed_ + static_cast<float>(i) * 17.0f + 71.0f, 1.5f, 0, 0, 0);
        next_[i] = maxTranslation[i] * k * std::clamp(n1 * 1.6f, -1.0f, 1.0f);
        nextRot_[i] = maxRotation[i] * k * std::clamp(n2 * 1.6f, -1.0f, 1.0f);
    }
    // Lowered after k was taken, so this frame's offset still uses the trauma from before the
    // fall.
    trauma_ = std::max(0.0f, trauma_ - deltaTime());
}

void CameraShake::removeOffset() {
    due_ = false;
    if (!applied_ || object().destroyed()) return;
    SceneObject& o = object();
    // What is still the shaken value goes back to what lay under it, exactly; an axis written
    // since (a move between frames) keeps the new value.
    Vec3 p = o.localPosition();
    // The comparison is exact because lastWritten_ holds the very value that was set. With base 2
    // and offset 0.5, an axis still at 2.5 returns to 2, while one a script set to 7 stays at 7.
    for (int i = 0; i < 3; ++i)
        if (p[i] == lastWritten_[i]) p[i] = base_[i];
    o.setLocalPosition(p);
    if (o.localRotation() == lastWrittenRot_) o.setLocalRotation(baseRot_);
    applied_ = false;
    lastOffset_ = lastRotOffset_ = Vec3(0.0f);
}

void CameraShake::applyOffset() {
    if (!due_ || object().destroyed()) return;
    due_ = false;
    if (next_ == Vec3(0.0f) && nextRot_ == Vec3(0.0f)) return;
    SceneObject& o = object();
    base_ = o.localPosition();
    baseRot_ = o.localRotation();
    lastOffset_ = next_;
    lastRotOffset_ = nextRot_;
    lastWritten_ = base_ + next_;
    // Multiplying on the right turns the shake about the object's own axes, not its parent's.
    lastWrittenRot_ = baseRot_ * eulerToQuat(nextRot_);
    o.setLocalPosition(lastWritten_);
    o.setLocalRotation(lastWrittenRot_);
    applied_ = true;
}

}  // namespace zy
