// SoundMix: the one description of the mix (audio/audio.h), set here and nowhere else. The game
// sets its sound switch, its quiet mode and its level, the front end its own mute; `held` is the
// loop's: true during a pause and while the advertisement card covers the screen (what is
// written there is replaced at every read).
#pragma once

#include "platform/audio/audio.h"
#include "platform/engine/app_life.h"
#include "platform/services/ads.h"

namespace zy {

class SoundMix {
public:
    SoundMix(const AppLife& life, const AdService& ads) : life_(life), ads_(ads) {}

    AudioMix& mix() {
        mix_.held = held();
        return mix_;
    }
    AudioMix mix() const {
        AudioMix m = mix_;
        m.held = held();
        return m;
    }
    // Every sound is held where it is: none plays to the player.
    bool held() const { return life_.paused() || ads_.showing(); }

private:
    const AppLife& life_;
    const AdService& ads_;
    AudioMix mix_;
};

}  // namespace zy
