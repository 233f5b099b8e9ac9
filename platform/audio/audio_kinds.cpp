// AudioSource in scene files and probes: its clip by name and its playing settings; clip recipes
// are checked by the synthesiser that will make them; every source's clock runs on real time.
#include "platform/audio/audio_kinds.h"

#include "platform/audio/audio.h"
#include "platform/audio/synth.h"  // checkClipRecipe
#include "platform/scene/scene.h"

namespace zy {

void registerAudioKinds(ComponentKinds& kinds) {
    kinds.add<AudioSource>("audio")
        .field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("pitch", &AudioSource::pitch)
        .field("volume", &AudioSource::volume)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatial", &AudioSource::spatial)
        // A source held back (a pause, the advertisement card) is not playing to the player.
        .state("playing", "flag",
               [](const AudioSource& a) {
                   return detail::printValue(a.isPlaying() && !a.object().scene().host().soundsHeld());
               })
        .state("time", "number", [](const AudioSource& a) { return detail::printValue(a.time()); })
        // Held sources stand still in the model too, so they start again from where they were.
        .everyFrame([](Scene& scene, const FrameTick& tick) {
            if (!tick.held)
                for (AudioSource* a : scene.registry<AudioSource>()) a->advance(tick.realDt);
        });
    kinds.setClipCheck(checkClipRecipe);
}

}  // namespace zy
