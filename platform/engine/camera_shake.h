// CameraShake: the camera-shake receiver. Trauma in [0, 1] rises by addStress, falls by 1 per
// second of game time, and moves its object's local position and rotation by smooth noise scaled
// by trauma^exponent. The offset is put on after every script's onFrame and taken off again at
// the start of the next frame, before anything else writes the object: whoever moves it, from
// where it stands or to a place of its own, moves it from where it is without the shake, and the
// shake leaves nothing behind. While the game is paused the offset holds still.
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
    void onFrame() override;  // the new offset, put on by applyOffset

    // The engine's two calls around a frame's writes (every receiver of the scene, in order):
    // takes the last offset off (an axis someone wrote since keeps what was written), and puts
    // the offset onFrame worked out on.
    void removeOffset();
    void applyOffset();

protected:
    void onAttached() override;
    void onDetached() override;

private:
    float trauma_ = 0.0f;
    float noiseTime_ = 0.0f;
    float seed_ = 0.0f;
    Vec3 lastOffset_{0.0f};
    Vec3 lastRotOffset_{0.0f};
    Vec3 base_{0.0f};  // the position and rotation under the offset on now
    Quat baseRot_ = identityQuat();
    Vec3 lastWritten_{0.0f};
    Quat lastWrittenRot_ = identityQuat();
    Vec3 next_{0.0f}, nextRot_{0.0f};  // the offset onFrame worked out this frame
    bool due_ = false;                 // onFrame ran this frame
    bool applied_ = false;
};

}  // namespace zy
