// Clip synthesiser: turns a clip recipe (layers of waves and noise with glides and ramps, see
// scene/README.md) into mono 16-bit samples. Pure and deterministic: the same recipe gives the
// same samples on every machine; backends upload the result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

namespace zy {

constexpr int kSynthRate = 44100;  // samples per second the backends use

// Mixes the recipe's layers into round(seconds × rate) samples (sums clipped to full scale).
// Throws InputError naming the JSON path within the recipe when it is malformed.
std::vector<int16_t> synthesiseClip(const nlohmann::json& recipe, int sampleRate = kSynthRate);
// synthesiseClip beside the caller: on a worker thread where the platform has threads, on the
// first get() otherwise (the browser build has none, and a thread asked for there never runs).
// A recipe that fails gives no samples; making the clip from the recipe reports the error.
std::future<std::vector<int16_t>> synthesiseClipSoon(nlohmann::json recipe, int sampleRate = kSynthRate);
// synthesiseClip a piece at a time, for a thread that has other work between the pieces (the
// browser's one thread, between frames): the same samples, however it is cut.
class ClipSynthesis {
public:
    // Throws InputError as synthesiseClip does.
    explicit ClipSynthesis(const nlohmann::json& recipe, int sampleRate = kSynthRate);
    ~ClipSynthesis();
    ClipSynthesis(ClipSynthesis&&) noexcept;
    ClipSynthesis& operator=(ClipSynthesis&&) noexcept;
    // Mixes up to `samples` more samples (a layer's each count, and the last pass that makes them
    // 16-bit); true once the clip is finished.
    bool run(size_t samples);
    bool done() const;
    std::vector<int16_t> samples() const;  // the finished clip
    // The finished clip as floats, each sample / 32768: what a backend that plays floats takes.
    const std::vector<float>& levels() const;

private:
    struct Work;
    std::unique_ptr<Work> w_;
};
// The same checks without synthesising (the scene loader calls it).
void checkClipRecipe(const nlohmann::json& recipe);

}  // namespace zy
