// Clip synthesiser: oscillators with a linear frequency glide and vibrato, a deterministic
// noise source (white, or held at `freq` changes a second), a one-pole low-pass, and a linear
// attack/release envelope with an optional exponential decay. Layers sum; the mix is clipped.
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/foundation/errors.h"

namespace zy {

namespace {

using json = nlohmann::json;

// Turns a JSON clip recipe into 16-bit mono samples. parse() checks the whole recipe first, and
// whatever it refuses leaves through this function as an InputError naming the path of the bad
// value. ClipSynthesis then adds one layer after another into a float buffer and, after the last,
// clips and rounds that buffer in place. Its run() takes a budget, so a caller can spread the work
// over many calls; synthesiseClip does it in one go and synthesiseClipSoon wraps that in a future.
[[noreturn]] void fail(const std::string& path, const std::string& why) {
    throw InputError((path.empty() ? std::string("clip recipe") : path) + ": " + why);
}

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Layer {
    Wave wave = Wave::Sine;
    double freq = 440.0, freqEnd = 440.0;
    double gain = 0.5;
    double start = 0.0, length = -1.0;  // length < 0: to the end of the clip
    double attack = 0.005, release = 0.005;
    double decay = 0.0;  // time constant of an exponential fall, 0: none
    double vibratoRate = 0.0, vibratoDepth = 0.0;
    double lowpass = 0.0;  // Hz, 0: none
};

struct Recipe {
    double seconds = 0.0;
    std::vector<Layer> layers;
};

// min itself is accepted, and every caller here passes 0, so zero is valid for each field;
// infinities are refused.
double number(const json& v, const std::string& path, double min) {
    if (!v.is_number()) fail(path, "must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < min)
        fail(path, min == 0.0 ? "must be a number of 0 or more" : "must be a number above " + std::to_string(min));
    return d;
}

// Keys may arrive in any order, so the defaults that depend on other keys are settled after the
// loop, using haveFreq and haveEnd.
Layer parseLayer(const json& j, const std::string& path) {
    if (!j.is_object()) fail(path, "a layer must be an object such as {\"wave\": \"sine\", \"freq\": 440}");
    Layer l;
    bool haveEnd = false, haveFreq = false;
    for (auto& [key, v] : j.items()) {
        const std::string p = path + "/" + key;
        if (key == "wave") {
            const std::string w = v.is_string() ? v.get<std::string>() : "";
            if (w == "sine")
                l.wave = Wave::Sine;
            else if (w == "square")
                l.wave = Wave::Square;
            else if (w == "saw")
                l.wave = Wave::Saw;
            else if (w == "triangle")
                l.wave = Wave::Triangle;
            else if (w == "noise")
                l.wave = Wave::Noise;
            else
                fail(p, "unknown wave (sine, square, saw, triangle, noise)");
        } else if (key == "freq") {
            l.freq = number(v, p, 0.0);
            haveFreq = true;
        } else if (key == "freqEnd") {
            l.freqEnd = number(v, p, 0.0);
            haveEnd = true;
        } else if (key == "gain")
            l.gain = number(v, p, 0.0);
        else if (key == "start")
            l.start = number(v, p, 0.0);
        else if (key == "length")
            l.length = number(v, p, 0.0);
        else if (key == "attack")
            l.attack = number(v, p, 0.0);
        else if (key == "release")
            l.release = number(v, p, 0.0);
        else if (key == "decay")
            l.decay = number(v, p, 0.0);
        else if (key == "lowpass")
            l.lowpass = number(v, p, 0.0);
        else if (key == "vibrato") {
            if (!v.is_array() || v.size() != 2) fail(p, "needs two numbers [rate Hz, depth Hz]");
            l.vibratoRate = number(v[0], p + "/0", 0.0);
            l.vibratoDepth = number(v[1], p + "/1", 0.0);
        } else
            fail(p,
                 "unknown key (a layer has wave, freq, freqEnd, gain, start, length, attack, release, decay, vibrato, "
                 "lowpass)");
    }
    if (l.wave == Wave::Noise && !haveFreq) l.freq = 0.0;  // noise without a freq is white
    // Without its own end value the frequency stays constant instead of gliding to the default
    // 440.
    if (!haveEnd) l.freqEnd = l.freq;
    return l;
}

Recipe parse(const json& r) {
    if (!r.is_object()) fail("", "a clip recipe must be an object {\"seconds\": s, \"layers\": [...]}");
    Recipe out;
    // Unknown keys are looked for first, so a misspelt "second" is reported by name and not as a
    // missing "seconds".
    for (auto& [key, v] : r.items())
        if (key != "seconds" && key != "layers") fail(key, "unknown key (a clip recipe has seconds and layers)");
    if (!r.contains("seconds")) fail("", "a clip recipe needs \"seconds\", a positive number");
    out.seconds = number(r["seconds"], "seconds", 0.0);
    // number() lets 0 through, so it is refused here. The upper limit also bounds the mix buffer:
    // 600 s at 48000 Hz is 28.8 million floats.
    if (out.seconds <= 0.0 || out.seconds > 600.0) fail("seconds", "must be above 0 and at most 600");
    if (r.contains("layers")) {
        const json& ls = r["layers"];
        if (!ls.is_array()) fail("layers", "must be a list of layers");
        for (size_t i = 0; i < ls.size(); ++i) out.layers.push_back(parseLayer(ls[i], "layers/" + std::to_string(i)));
    }
    return out;
}

// A small, fast generator with a fixed sequence: noise sounds the same on every run.
struct Noise {
    // Must not be 0: the shifts would keep it 0 and next() would return -1 forever. Other states
    // give values from -1 to 1.
    uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

constexpr double kTwoPi = 6.283185307179586;

}  // namespace

void checkClipRecipe(const nlohmann::json& recipe) { (void)parse(recipe); }

std::future<std::vector<int16_t>> synthesiseClipSoon(nlohmann::json recipe, int sampleRate) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // Without threads, the work runs inside the caller's get() or wait() on the future.
    constexpr auto policy = std::launch::deferred;
#else
    // The future's destructor waits for the task, so dropping it early blocks until the clip is
    // made.
    constexpr auto policy = std::launch::async;
#endif
    // The recipe is moved into the task, which therefore does not depend on the caller's object.
    return std::async(policy, [r = std::move(recipe), sampleRate] {
        try {
            return synthesiseClip(r, sampleRate);
        } catch (const std::exception&) {
            // A failure reaches the caller as an empty clip, not as an exception from get().
            return std::vector<int16_t>{};
        }
    });
}

std::vector<int16_t> synthesiseClip(const nlohmann::json& recipe, int sampleRate) {
    ClipSynthesis c(recipe, sampleRate);
    // The largest size_t serves as an unlimited budget.
    c.run(static_cast<size_t>(-1));
    return c.samples();
}

struct ClipSynthesis::Work {
    Recipe recipe;
    double rate = 1.0;
    size_t total = 0;
    std::vector<float> mix;
    // The layer being mixed and where it has got to; each layer's oscillator, noise and filter.
    size_t layer = 0, at = 0;
    size_t quantised = 0;  // once every layer is mixed: the samples made 16-bit so far
    bool begun = false;
    // first is the clip sample where the layer starts and count its number of samples; at counts
    // from first, not from the start of the clip.
    size_t first = 0, count = 0;
    double len = 0.0, lpAlpha = 1.0, phase = 0.0;
    Noise noise{0};
    float held = 0.0f, heldNext = 0.0f, low = 0.0f;
};

ClipSynthesis::ClipSynthesis(const nlohmann::json& recipe, int sampleRate) : w_(std::make_unique<Work>()) {
    Work& w = *w_;
    w.recipe = parse(recipe);
    // A rate of at least 1 keeps the divisions by it valid.
    w.rate = static_cast<double>(std::max(sampleRate, 1));
    w.total = static_cast<size_t>(std::llround(w.recipe.seconds * w.rate));
    w.mix.assign(w.total, 0.0f);
}

// Defaulted here, where Work is a complete type, as deleting it requires.
ClipSynthesis::~ClipSynthesis() = default;
// Moving leaves the source without its Work, so it may then only be destroyed or assigned to.
ClipSynthesis::ClipSynthesis(ClipSynthesis&&) noexcept = default;
ClipSynthesis& ClipSynthesis::operator=(ClipSynthesis&&) noexcept = default;

bool ClipSynthesis::done() const { return w_->layer >= w_->recipe.layers.size() && w_->quantised >= w_->total; }

// The budget counts samples: one for each sample mixed in a layer and one for each made 16-bit. A
// clip of 1 s at 44100 Hz with two full layers costs 132300. Splitting the work over several calls
// does not change the result.
bool ClipSynthesis::run(size_t budget) {
    Work& w = *w_;
    const double rate = w.rate;
    while (budget > 0 && w.layer < w.recipe.layers.size()) {
        const Layer& l = w.recipe.layers[w.layer];
        if (!w.begun) {
            w.begun = true;
            w.at = 0;
            w.first = static_cast<size_t>(std::llround(l.start * rate));
            w.count = 0;
            // A layer starting at or after the clip's end keeps count 0 and is passed over without
            // using budget.
            if (w.first < w.total) {
                w.len = l.length < 0 ? w.recipe.seconds - l.start : l.length;
                // Only count is cut at the clip's end; len keeps its full value for the glide and
                // the release. In a 2 s clip at 1000 Hz, a layer from 1.5 s lasting 1 s gets 500
                // samples and ends before its release begins.
                w.count = std::min(w.total - w.first, static_cast<size_t>(std::llround(w.len * rate)));
            }
            // Seeding from the layer's index gives each layer a noise sequence that does not
            // depend on the other layers.
            w.noise = Noise{0x9E3779B9u ^ static_cast<uint32_t>(w.layer * 2654435761u + 1u)};
            w.phase = 0.0;
            w.held = w.noise.next();
            w.heldNext = w.noise.next();
            w.low = 0.0f;
            // The filter's share of each new sample: a low-pass of 1000 Hz at 44100 Hz gives about
            // 0.133, and 1 would pass the input unchanged.
            w.lpAlpha = l.lowpass > 0 ? 1.0 - std::exp(-kTwoPi * l.lowpass / rate) : 1.0;
        }
        const double len = w.len;
        const size_t end = w.at + std::min(budget, w.count - w.at);
        budget -= end - w.at;
        // Worked on as locals and written back after the loop; a layer split between calls would
        // otherwise jump at the seam.
        double phase = w.phase;
        float held = w.held, heldNext = w.heldNext, low = w.low;
        for (size_t i = w.at; i < end; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double along = len > 0 ? t / len : 0.0;
            // From 400 to 800 Hz over 2 s, the value at 0.5 s is 500 Hz.
            double f = l.freq + (l.freqEnd - l.freq) * along;
            if (l.vibratoDepth > 0) f += l.vibratoDepth * std::sin(kTwoPi * l.vibratoRate * t);
            // Vibrato deeper than the frequency would otherwise make the phase run backwards.
            f = std::max(f, 0.0);
            float s = 0.0f;
            switch (l.wave) {
                case Wave::Sine:
                    s = static_cast<float>(std::sin(kTwoPi * phase));
                    break;
                case Wave::Square:
                    s = phase < 0.5 ? 1.0f : -1.0f;
                    break;
                case Wave::Saw:
                    s = static_cast<float>(2.0 * phase - 1.0);
                    break;
                case Wave::Triangle:
                    // Rises from -1 at phase 0 to 1 at 0.5, then falls back.
                    s = static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
                    break;
                case Wave::Noise:
                    // At frequency 0 the phase stands still, so each sample takes a fresh value;
                    // above 0, phase blends from one held value to the next.
                    if (f <= 0.0)
                        s = w.noise.next();
                    else
                        s = held + (heldNext - held) * static_cast<float>(phase);  // held noise, smoothed
                    break;
            }
            // Adding up the phase, rather than multiplying f by t, keeps the wave continuous while
            // the frequency changes.
            phase += f / rate;
            if (phase >= 1.0) {
                // Removes several whole cycles at once when f exceeds the sample rate: 2.3 becomes
                // 0.3.
                phase -= std::floor(phase);
                if (l.wave == Wave::Noise) {
                    held = heldNext;
                    heldNext = w.noise.next();
                }
            }
            if (l.lowpass > 0) {
                low += static_cast<float>(w.lpAlpha) * (s - low);
                s = low;
            }
            double env = 1.0;
            if (l.attack > 0 && t < l.attack) env = t / l.attack;
            const double left = len - t;
            // Where attack and release overlap, the lower ramp wins. With the default 5 ms ramps,
            // a 6 ms layer peaks at 0.6 in its middle.
            if (l.release > 0 && left < l.release) env = std::min(env, std::max(left, 0.0) / l.release);
            // With a decay of 0.5 s, the level has fallen to about 37% after 0.5 s.
            if (l.decay > 0) env *= std::exp(-t / l.decay);
            w.mix[w.first + i] += static_cast<float>(s * env * l.gain);
        }
        w.at = end;
        w.phase = phase;
        w.held = held;
        w.heldNext = heldNext;
        w.low = low;
        if (w.at >= w.count) {
            ++w.layer;
            // Makes the next pass set up the following layer afresh.
            w.begun = false;
        }
    }
    // The sums clipped to full scale and made 16-bit, kept as floats: sample / 32768 (exact).
    const size_t end = w.quantised + std::min(budget, w.total - w.quantised);
    // This starts only after the last layer: the loop above ends with either no layers or no
    // budget left, and without budget the range is empty. A sum of 1.5 is clipped to 1 and stored
    // as 32767 / 32768.
    for (size_t i = w.quantised; i < end; ++i)
        w.mix[i] = static_cast<float>(std::lround(std::clamp(w.mix[i], -1.0f, 1.0f) * 32767.0f)) * (1.0f / 32768.0f);
    w.quantised = end;
    return done();
}

std::vector<int16_t> ClipSynthesis::samples() const {
    const Work& w = *w_;
    std::vector<int16_t> out(w.quantised);
    // Multiplying by 32768 restores the exact integer. Before done() is true, the result holds
    // only the samples converted so far.
    for (size_t i = 0; i < w.quantised; ++i) out[i] = static_cast<int16_t>(w.mix[i] * 32768.0f);
    return out;
}

// Refers to the internal buffer, so it is valid only while the Work lives; until done() is true,
// the part not yet converted holds raw sums that may exceed 1.
const std::vector<float>& ClipSynthesis::levels() const { return w_->mix; }

}  // namespace zy
