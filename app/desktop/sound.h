// The desktop game's sound: OpenAL through the voice mixer, the scene's clips made beside the
// window's opening, and made again for each new scene.
#pragma once

#include <cstdint>
#include <future>  // the clips are synthesised while the window opens
#include <memory>
#include <string>
#include <vector>

#include "app/session/session.h"
#include "platform/audio/voice_mixer.h"
#include "platform/openal/openal_device.h"

namespace zy::desktop {

// Must outlive the session: the scene's sources let go of their voices as the scene goes.
class Sound {
public:
    Sound() = default;
    ~Sound();
    // Starts making the scene's clips, one worker a clip (each recipe is copied; the scene is
    // not touched off the main thread).
    void startClips(const Scene& scene);
    // Opens the device (a silent one on a machine without sound, or for a silent run) and hands
    // the session its mixer; without a device the game plays on without sound.
    void open(app::Session& session, bool silentRun);
    // After a frame: a new scene's clips are made before its first sound.
    void afterFrame(Engine& engine, int sceneGeneration);  // Session::sceneGeneration

private:
    struct Made {
        std::string key;
        std::future<std::vector<int16_t>> samples;
    };
    std::vector<Made> made_;
    std::unique_ptr<OpenAlDevice> device_;
    std::unique_ptr<VoiceMixer> mixer_;
    int preparedLoads_ = -1;
};

}  // namespace zy::desktop
