// OpenAL Soft voice device. Sources play relative to the listener at its position: the mixer
// already folds the distance fade into the gain, so no AL distance model is used.
#include "platform/openal/openal_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <functional>
#include <vector>

#include "platform/audio/synth.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Emscripten's OpenAL copies a buffer's samples into its Web Audio buffer one at a time in
// JavaScript: for the longest clip (48 s, two million samples) a tenth of a second and more of
// a phone's time in one go. This fills the same buffer from float samples with one copy
// (copyToChannel), as emscripten's alBufferData would leave it for mono 16-bit samples.
// 1, or 0 when there is no such buffer or context (the caller then uses alBufferData).
EM_JS(int, zy_al_fill_mono_buffer, (unsigned id, const float* samples, int count, int rate), {
    var buf = AL.buffers[id];
    if (!buf || !AL.currentCtx || count <= 0) return 0;
    var audioBuf = AL.currentCtx.audioCtx.createBuffer(1, count, rate);
    audioBuf.copyToChannel(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), 0);
    buf.bytesPerSample = 2;
    buf.channels = 1;
    buf.length = count;
    buf.frequency = rate;
    buf.audioBuf = audioBuf;
    return 1;
});
#endif

namespace zy {

// Plays voices as OpenAL sources, with a voice id being an index into sources_. Clips become
// buffers cached under the text of their recipe: prepare and adopt can fill that cache early, and
// start fills it on demand through buffer, so voices with the same recipe share one buffer. open
// makes its context current before the first al call, because those calls act on the current
// context, and the destructor releases sources, buffers, context and device in that order. start
// passes its parameters through update, which also changes, pauses and resumes a running voice.
struct OpenAlDevice::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

std::unique_ptr<OpenAlDevice> OpenAlDevice::open(std::string& why) {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) {
        why = "no sound device could be opened";
        return nullptr;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    // The context can exist and still fail to become current, so it is destroyed before the
    // device: OpenAL will not close a device that still has a context.
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        why = "the sound device gave no audio context";
        return nullptr;
    }
    std::unique_ptr<OpenAlDevice> d(new OpenAlDevice());
    d->al_ = std::make_unique<Handles>();
    d->al_->device = dev;
    d->al_->context = ctx;
    const ALCchar* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
    d->name_ = name ? name : "";
    alDistanceModel(AL_NONE);
    alListener3f(AL_POSITION, 0, 0, 0);
    alListenerf(AL_GAIN, 1.0f);
    return d;
}

OpenAlDevice::~OpenAlDevice() {
    // Sources go first, since OpenAL refuses to delete a buffer that is attached to one.
    for (ALuint s : sources_)
        if (s) {
            alSourceStop(s);
            alDeleteSources(1, &s);
        }
    for (auto& [k, b] : buffers_) {
        // A recipe that failed is cached as 0, the null buffer, which alDeleteBuffers ignores.
        ALuint id = b;
        alDeleteBuffers(1, &id);
    }
    alcMakeContextCurrent(nullptr);
    if (al_->context) alcDestroyContext(al_->context);
    if (al_->device) alcCloseDevice(al_->device);
}

void OpenAlDevice::setOutputPaused(bool paused) {
    if (!alcIsExtensionPresent(al_->device, "ALC_SOFT_pause_device")) return;
    using Fn = void (*)(ALCdevice*);
    const auto fn =
        reinterpret_cast<Fn>(alcGetProcAddress(al_->device, paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
    if (fn) fn(al_->device);
}

unsigned OpenAlDevice::upload(const ClipSynthesis& clip) {
#ifdef __EMSCRIPTEN__
    // The clip's floats, made in the synthesis's own slices, go to Web Audio as they are: making
    // them again here from its 16-bit samples was a task of a tenth of a second on a phone.
    const std::vector<float>& f = clip.levels();
    ALuint b = 0;
    alGetError();
    alGenBuffers(1, &b);
    if (alGetError() == AL_NO_ERROR && zy_al_fill_mono_buffer(b, f.data(), static_cast<int>(f.size()), kSynthRate))
        return b;
    if (b) alDeleteBuffers(1, &b);
#endif
    return upload(clip.samples());
}

unsigned OpenAlDevice::upload(const std::vector<int16_t>& samples) {
    ALuint b = 0;
    alGetError();
    alGenBuffers(1, &b);
#ifdef __EMSCRIPTEN__
    std::vector<float> f(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) f[i] = static_cast<float>(samples[i]) * (1.0f / 32768.0f);
    if (alGetError() == AL_NO_ERROR && zy_al_fill_mono_buffer(b, f.data(), static_cast<int>(f.size()), kSynthRate))
        return b;
#endif
    alBufferData(b, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
                 kSynthRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        b = 0;
    }
    return b;
}

void OpenAlDevice::adopt(const std::string& recipeText, const std::vector<int16_t>& samples) {
    // The first samples for a recipe win. Overwriting the entry would lose the id of a buffer that
    // sources may be playing.
    if (buffers_.count(recipeText)) return;
    buffers_[recipeText] = upload(samples);
}

unsigned OpenAlDevice::finish(const std::string& key, const std::string& name, const nlohmann::json& recipe,
                              std::unique_ptr<ClipSynthesis> work) {
    ALuint b = 0;
    try {
        if (!work) work = std::make_unique<ClipSynthesis>(recipe, kSynthRate);
        work->run(static_cast<size_t>(-1));
        b = upload(*work);
    } catch (const std::exception& e) {
        if (errors_) errors_("error: clip '" + name + "': " + e.what());
        b = 0;
    }
    buffers_[key] = b;  // 0: broken, stays silent (reported once)
    return b;
}

unsigned OpenAlDevice::buffer(const AudioClip& clip) {
    const std::string key = clip.recipe().dump();
    auto it = buffers_.find(key);
    if (it != buffers_.end()) return it->second;
    for (auto q = queue_.begin(); q != queue_.end(); ++q)
        if (q->key == key) {
            Queued taken = std::move(*q);
            queue_.erase(q);
            return finish(taken.key, taken.name, taken.recipe, std::move(taken.work));
        }
    return finish(key, clip.name(), clip.recipe(), nullptr);
}

void OpenAlDevice::prepare(const ClipList& clips, const std::function<void(const std::string&)>& errors) {
    errors_ = errors;
    for (const auto& c : clips) buffer(*c);
}

void OpenAlDevice::prepareLater(const ClipList& clips, const std::function<void(const std::string&)>& errors) {
    errors_ = errors;
    for (const auto& c : clips) {
        std::string key = c->recipe().dump();
        if (buffers_.count(key)) continue;
        bool queued = false;
        for (const auto& q : queue_) queued = queued || q.key == key;
        if (!queued) queue_.push_back({std::move(key), c->name(), c->recipe(), nullptr});
    }
}

bool OpenAlDevice::synthesise(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto until =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    // A slice: a few milliseconds of a phone's time, so the clock is looked at often enough.
    constexpr size_t kSlice = 2048;
    while (!queue_.empty()) {
        Queued& q = queue_.front();
        bool done = false;
        try {
            if (!q.work) q.work = std::make_unique<ClipSynthesis>(q.recipe, kSynthRate);
            done = q.work->run(kSlice);
        } catch (const std::exception&) {
            done = true;  // finish() says what is wrong with it
            q.work.reset();
        }
        if (done) {
            Queued taken = std::move(q);
            queue_.pop_front();
            if (!buffers_.count(taken.key)) finish(taken.key, taken.name, taken.recipe, std::move(taken.work));
        }
        if (Clock::now() >= until) break;
    }
    return queue_.empty();
}

int OpenAlDevice::newVoice() {
    ALuint s = 0;
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR || s == 0) return -1;
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    // The lowest free slot is reused and live voices keep their ids: with sources_ {5, 0, 9} the
    // new source becomes voice 1.
    for (size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i] == 0) {
            sources_[i] = s;
            return static_cast<int>(i);
        }
    sources_.push_back(s);
    return static_cast<int>(sources_.size() - 1);
}

void OpenAlDevice::freeVoice(int voice) {
    if (voice < 0 || static_cast<size_t>(voice) >= sources_.size() || !sources_[static_cast<size_t>(voice)]) return;
    ALuint s = sources_[static_cast<size_t>(voice)];
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(1, &s);
    sources_[static_cast<size_t>(voice)] = 0;
}

void OpenAlDevice::start(int voice, const AudioClip& clip, float offset, const VoiceParams& p) {
    if (voice < 0 || static_cast<size_t>(voice) >= sources_.size()) return;
    const ALuint s = sources_[static_cast<size_t>(voice)];
    if (!s) return;
    // A playing or paused source rejects a new buffer, so it is stopped first. This also silences
    // the old sound when the new clip turns out to be broken.
    alSourceStop(s);
    const ALuint b = buffer(clip);
    if (!b) return;
    alSourcei(s, AL_BUFFER, static_cast<ALint>(b));
    // Set before playing, so the first samples already have the right gain and pitch. The source
    // is not playing or paused here, so update changes no state.
    update(voice, p);
    alSourcef(s, AL_SEC_OFFSET, offset > 0 ? offset : 0.0f);
    alSourcePlay(s);
    if (p.paused) alSourcePause(s);  // pitch 0: held where it is, resumed by update
}

void OpenAlDevice::update(int voice, const VoiceParams& p) {
    if (voice < 0 || static_cast<size_t>(voice) >= sources_.size()) return;
    const ALuint s = sources_[static_cast<size_t>(voice)];
    if (!s) return;
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    alSourcef(s, AL_PITCH, p.pitch);
    alSourcef(s, AL_GAIN, p.gain);
    ALint state = 0;
    // Only a paused source is resumed. One that has played to its end is in the stopped state, and
    // an update does not start it again.
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (p.paused && state == AL_PLAYING)
        alSourcePause(s);
    else if (!p.paused && state == AL_PAUSED)
        alSourcePlay(s);
}

void OpenAlDevice::stop(int voice) {
    if (voice < 0 || static_cast<size_t>(voice) >= sources_.size()) return;
    if (const ALuint s = sources_[static_cast<size_t>(voice)]) alSourceStop(s);
}

}  // namespace zy
