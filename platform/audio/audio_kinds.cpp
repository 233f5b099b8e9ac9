// AudioSource in scene files: its clip by name and its playing settings.
#include "platform/audio/audio_kinds.h"

#include "platform/audio/audio.h"

namespace zy {

void registerAudioKinds(ComponentKinds& kinds) {
    kinds.add<AudioSource>([](AudioSource& a, ComponentFields& f) {
        a.clip = f.clip("clip", a.clip.get());
        a.loop = f.flag("loop", a.loop);
        a.pitch = f.number("pitch", a.pitch);
        a.volume = f.number("volume", a.volume);
        a.playOnAwake = f.flag("playOnAwake", a.playOnAwake);
        a.spatial = f.flag("spatial", a.spatial);
    });
}

}  // namespace zy
