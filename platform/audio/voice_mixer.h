// Voice mixer: the audio backend's bookkeeping, free of any sound library. It follows the audio
// model each frame and tells a VoiceDevice what to do: one voice per sounding source, started
// when a source plays (again when playSerial() changes), stopped when the model stops it, with
// the source's loop flag, pitch and volume; spatial sources fade with the distance from the
// listener (the camera). A held mix pauses every voice where it is; a silent one plays them at
// gain 0, so they are heard again from where the model has got to. OpenAL (desktop, web) is one device; tests record
// another.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/audio/audio.h"

namespace zy {

struct VoiceParams {
    bool loop = false;
    float pitch = 1.0f;  // > 0 (a source at pitch 0 or below is paused instead)
    float gain = 1.0f;
    bool paused = false;
};

class VoiceDevice {
public:
    virtual ~VoiceDevice() = default;
    virtual int newVoice() = 0;  // an id, or -1 when the device has no voice left
    virtual void freeVoice(int voice) = 0;
    // Starts the clip on the voice, `offset` seconds in.
    virtual void start(int voice, const AudioClip& clip, float offset, const VoiceParams& p) = 0;
    virtual void update(int voice, const VoiceParams& p) = 0;
    virtual void stop(int voice) = 0;
};

// Distance fade of spatial sources: full up to kReferenceDistance, then reference / distance.
constexpr float kReferenceDistance = 60.0f;
float distanceGain(float distance);

class VoiceMixer : public AudioBackend {
public:
    explicit VoiceMixer(VoiceDevice& device) : device_(device) {}
    ~VoiceMixer() override;
    void sync(const std::vector<AudioSource*>& sources, Vec3 listener, AudioMix mix = {}) override;
    void forget(const AudioSource& source) override;
    size_t voices() const { return voices_.size(); }
    void setMasterGain(float g) { master_ = g; }

private:
    struct Voice {
        int id;
        unsigned serial;
        VoiceParams last;
        bool seen;
    };
    VoiceDevice& device_;
    std::unordered_map<const AudioSource*, Voice> voices_;
    float master_ = 1.0f;
};

}  // namespace zy
