// Audio model: sources with a clip, loop, pitch and a playback position that advances by real
// time x pitch. A non-looping clip ends by itself. Backends (OpenAL, none) only sound it.
#pragma once

#include "platform/scene/asset.h"
#include "platform/scene/ref.h"
#include "platform/scene/scene_object.h"

namespace zy {

class AudioSource : public Component {
public:
    static constexpr const char* kType = "AudioSource";
    const char* typeName() const override { return kType; }
    std::unique_ptr<Component> clone(const ObjectMap&) const override;

    Ref<AudioClip> clip;
    bool loop = false;
    float pitch = 1.0f;
    float volume = 1.0f;
    bool playOnAwake = false;  // starts whenever its object becomes active
    bool spatial = false;      // fades with distance from the listener

    void play();  // from the start of the clip
    void stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }  // seconds into the clip
    // Number of play() calls so far: backends restart the sound when it changes.
    unsigned playSerial() const { return serial_; }
    // Engine: advance by a frame of real time.
    void advance(float realDt);

protected:
    void onLiveChanged(bool live) override;
    void onAttached() override;
    void onDetached() override;

private:
    bool playing_ = false;
    float time_ = 0.0f;
    unsigned serial_ = 0;
};

// How the whole mix sounds, on top of each source's own state: one description, kept by the loop
// and handed to the sound backend every frame. Each reason has one owner; none of them changes
// the model, which goes on (or, held, stands still) whatever is heard.
struct AudioMix {
    bool switchedOff = false;    // the game's sound switch is off (the player's choice; the game stores it)
    bool frontEndMuted = false;  // the front end's own mute (--mute); never stored
    bool quiet = false;          // the game keeps quiet for a while (its window is away)
    bool held = false;           // every source holds where it is, silent (a pause, the advertisement card)
    float volume = 1.0f;         // the player's level for every sound, 0 to 1 (the game stores it)
    bool muted() const { return switchedOff || frontEndMuted; }  // the switch or the front end
    bool silent() const { return muted() || quiet; }             // sources go on but are not heard
};

// What a sound device does with the model each frame. The headless build passes none.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void sync(const std::vector<AudioSource*>& sources, Vec3 listener, AudioMix mix) = 0;
    virtual void forget(const AudioSource& source) = 0;  // a source left the scene
};

}  // namespace zy
