// CameraShake: the camera-shake receiver. Trauma in [0, 1] rises by addStress, falls by 1 per
// second of game time, and moves its object's local position and rotation by smooth noise scaled
// by trauma^exponent. When trauma is back at 0 the last offset is removed.
#pragma once

#include "platform/scene/script.h"

namespace zy {

template <class T>
class ClassBuilder;

class CameraShake : public Script {
public:
    static constexpr const char* kType = "CameraShake";
    static void describe(ClassBuilder<CameraShake>& c);

    float exponent = 1.0f;
    Vec3 maxTranslation{0.75f, 0.75f, 0.75f};
    Vec3 maxRotation{5.0f, 5.0f, 5.0f};
    float frequency = 25.0f;  // noise speed

    float trauma() const { return trauma_; }
    void addStress(float s);
    Vec3 offset() const { return lastOffset_; }

    void onCreate() override;
    void onFrame() override;

protected:
    void onAttached() override;
    void onDetached() override;

private:
    float trauma_ = 0.0f;
    float noiseTime_ = 0.0f;
    float seed_ = 0.0f;
    Vec3 lastOffset_{0.0f};
    Vec3 lastRotOffset_{0.0f};
    Vec3 lastWritten_{0.0f};
    Quat lastWrittenRot_ = identityQuat();
    bool applied_ = false;
};

}  // namespace zy
