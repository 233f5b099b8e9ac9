// The desktop game's sound.
#include "app/desktop/sound.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "platform/audio/synth.h"

namespace zy::desktop {

namespace {

// Without sound hardware or a sound server OpenAL Soft's default device fails noisily; its null
// driver (silent, but a working device) keeps the same sound path running. Must happen before
// the first OpenAL call.
void chooseSoundDriver(bool silentRun) {
    if (std::getenv("ALSOFT_DRIVERS")) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    bool server = std::getenv("PULSE_SERVER") != nullptr;
    if (const char* rt = std::getenv("XDG_RUNTIME_DIR"))
        server =
            server || fs::exists(fs::path(rt) / "pulse" / "native", ec) || fs::exists(fs::path(rt) / "pipewire-0", ec);
    const bool hardware = fs::exists("/dev/snd", ec) && !fs::is_empty("/dev/snd", ec);
    if (silentRun || (!server && !hardware)) setenv("ALSOFT_DRIVERS", "null", 0);
}

}  // namespace

Sound::~Sound() {
    for (Made& m : made_)
        if (m.samples.valid()) m.samples.wait();
}

void Sound::startClips(const Scene& scene) {
    for (const auto& c : scene.clips()) made_.push_back({c->recipe().dump(), synthesiseClipSoon(c->recipe())});
}

void Sound::open(app::Session& session, bool silentRun) {
    Engine& engine = session.engine();
    chooseSoundDriver(silentRun);
    std::string why;
    device_ = OpenAlDevice::open(why);
    if (!device_) std::cerr << "zirhli: " << why << "; playing without sound\n";
    if (device_) {
        mixer_ = std::make_unique<VoiceMixer>(*device_);
        session.setAudioBackend(mixer_.get());
    }
    for (Made& m : made_) {
        std::vector<int16_t> samples = m.samples.get();
        if (device_ && !samples.empty()) device_->adopt(m.key, samples);
    }
    made_.clear();
    // Any clip not made above (none, unless its recipe failed) is made now, before the first frame.
    preparedLoads_ = session.sceneGeneration();
    if (device_)
        device_->prepare(engine.scene().clips(), [&engine](const std::string& l) { engine.services().log.write(l); });
}

void Sound::afterFrame(Engine& engine, int sceneGeneration) {
    if (!device_ || sceneGeneration == preparedLoads_) return;
    preparedLoads_ = sceneGeneration;
    device_->prepare(engine.scene().clips(), [&engine](const std::string& l) { engine.services().log.write(l); });
}

}  // namespace zy::desktop
