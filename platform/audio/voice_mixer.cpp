// Voice mixer: model → voices, once a frame.
#include "platform/audio/voice_mixer.h"

#include <algorithm>

#include "platform/scene/scene_object.h"

namespace zy {

// The near branch also keeps a distance of 0 from being divided by. At d = 120 the gain is 60 /
// 120 = 0.5, at 240 it is 0.25.
float distanceGain(float d) { return d <= kReferenceDistance ? 1.0f : kReferenceDistance / d; }

VoiceMixer::~VoiceMixer() {
    for (auto& [s, v] : voices_) {
        device_.stop(v.id);
        device_.freeVoice(v.id);
    }
}

// Voices are keyed by the source's address, so dropping the entry here keeps a later source at the
// same address from inheriting this voice. A source without a voice is ignored.
void VoiceMixer::forget(const AudioSource& source) {
    auto it = voices_.find(&source);
    if (it == voices_.end()) return;
    device_.stop(it->second.id);
    device_.freeVoice(it->second.id);
    voices_.erase(it);
}

void VoiceMixer::sync(const std::vector<AudioSource*>& sources, Vec3 listener, AudioMix mix) {
    for (auto& [s, v] : voices_) v.seen = false;
    for (AudioSource* s : sources) {
        const bool sounding = s->isPlaying() && s->clip && s->live();
        auto it = voices_.find(s);
        if (!sounding) {
            if (it != voices_.end()) {
                device_.stop(it->second.id);
                device_.freeVoice(it->second.id);
                voices_.erase(it);
            }
            continue;
        }
        VoiceParams p;
        p.loop = s->loop;
        // Written as a negated comparison so that a NaN pitch counts as still too. The device is
        // then given pitch 1 with the pause, since VoiceParams wants a pitch above 0.
        const bool still = !(s->pitch > 0.0f);
        p.paused = still || mix.held;
        p.pitch = still ? 1.0f : s->pitch;
        float gain = mix.silent() ? 0.0f : std::max(s->volume, 0.0f) * master_ * std::clamp(mix.volume, 0.0f, 1.0f);
        if (s->spatial) gain *= distanceGain(distance(s->object().position(), listener));
        p.gain = gain;
        if (it == voices_.end()) {
            const int id = device_.newVoice();
            // No entry is made, so the next sync asks for a voice again and, if it gets one,
            // starts at the source's time by then.
            if (id < 0) continue;  // out of voices: this source stays silent
            device_.start(id, *s->clip, s->time(), p);
            voices_.emplace(s, Voice{id, s->playSerial(), p, true});
            continue;
        }
        Voice& v = it->second;
        v.seen = true;
        if (v.serial != s->playSerial()) {
            // play() again: from the start (the model is a frame into it by now).
            device_.start(v.id, *s->clip, s->time(), p);
            v.serial = s->playSerial();
        } else if (p.loop != v.last.loop || p.pitch != v.last.pitch || p.gain != v.last.gain ||
                   p.paused != v.last.paused) {
            device_.update(v.id, p);
        }
        // Stored after a restart as well: start took p too, and the next frame must compare with
        // what the device last received.
        v.last = p;
    }
    // Sources that left the scene without a word.
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!it->second.seen) {
            device_.stop(it->second.id);
            device_.freeVoice(it->second.id);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace zy
