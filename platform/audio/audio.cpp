// Audio model: playback state and position, kept identical headless and on a device.
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene.h"

namespace zy {

void AudioSource::play() {
    if (!clip) return;  // nothing to play: stays silent, as a source without a clip does
    playing_ = true;
    time_ = 0.0f;
    ++serial_;
}

void AudioSource::stop() {
    playing_ = false;
    time_ = 0.0f;
}

void AudioSource::advance(float realDt) {
    if (!playing_) return;
    if (!clip) {
        playing_ = false;
        return;
    }
    const float len = clip->length();
    time_ += realDt * std::max(pitch, 0.0f);
    if (time_ >= len) {
        if (loop && len > 0.0f)
            time_ = std::fmod(time_, len);
        else
            stop();
    }
}

void AudioSource::onLiveChanged(bool live) {
    if (live) {
        if (playOnAwake) play();
    } else {
        stop();
    }
}

void AudioSource::onAttached() { object().scene().registry<AudioSource>().push_back(this); }

void AudioSource::onDetached() {
    // The device lets go of the voice now: a new source may soon live at this address.
    if (AudioBackend* b = object().scene().host().audioBackend()) b->forget(*this);
    auto& r = object().scene().registry<AudioSource>();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

}  // namespace zy
