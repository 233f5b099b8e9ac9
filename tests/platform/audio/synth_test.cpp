// The clip synthesiser: lengths, pitches, layer timing, envelopes, determinism and refusals.
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/foundation/errors.h"

namespace zy {
namespace {

using nlohmann::json;

// Upward zero crossings per second over [from, to) seconds.
double pitchOf(const std::vector<int16_t>& s, int rate, double from, double to) {
    // The window is not checked against the clip's size, so callers must end it inside the clip; a
    // `to` equal to the clip's length is still fine, because the loop stops below b.
    const size_t a = static_cast<size_t>(from * rate), b = static_cast<size_t>(to * rate);
    int n = 0;
    // Starting at a + 1 gives the first comparison a sample before it, even when `from` is 0. A
    // 440 Hz tone over 0.4 s crosses upward about 176 times, and 176 / 0.4 = 440.
    for (size_t i = a + 1; i < b; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++n;
    return n / (to - from);
}

// Largest magnitude in the window, which is cut at the clip's end. A window with no samples gives
// 0, the same as silence, so tests for silence must pick a window inside the clip.
int peak(const std::vector<int16_t>& s, double from, double to, int rate = kSynthRate) {
    int p = 0;
    for (size_t i = static_cast<size_t>(from * rate); i < static_cast<size_t>(to * rate) && i < s.size(); ++i)
        p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

TEST(Synth, a_clip_has_its_length_and_a_sine_its_pitch_and_level) {
    const auto s =
        synthesiseClip(json::parse(R"({"seconds": 0.5, "layers": [{"wave": "sine", "freq": 440, "gain": 0.5}]})"));
    ASSERT_EQ(s.size(), static_cast<size_t>(kSynthRate / 2));
    EXPECT_NEAR(pitchOf(s, kSynthRate, 0.05, 0.45), 440, 6);
    // Half gain is 16383.5. The samples need not land on a crest, hence the tolerance, and the
    // window keeps clear of the clip's two ends.
    EXPECT_NEAR(peak(s, 0.1, 0.4), 0.5 * 32767, 60);
}

TEST(Synth, every_wave_sounds_at_its_frequency) {
    for (const char* wave : {"sine", "square", "saw", "triangle"}) {
        json r = {{"seconds", 1.0}, {"layers", json::array({{{"wave", wave}, {"freq", 220}, {"gain", 0.4}}})}};
        const auto s = synthesiseClip(r);
        // One crossing more or less in 0.8 s shifts the result by 1.25 Hz, so a tolerance of 4
        // allows for three.
        EXPECT_NEAR(pitchOf(s, kSynthRate, 0.1, 0.9), 220, 4) << wave;
    }
}

TEST(Synth, a_glide_moves_from_freq_to_freqEnd) {
    const auto s =
        synthesiseClip(json::parse(R"({"seconds": 2, "layers": [{"wave": "sine", "freq": 200, "freqEnd": 600}]})"));
    // A straight glide gains 200 Hz each second, so the first 0.1 s averages 210 Hz and the last
    // 590. One crossing counts for 10 Hz here.
    EXPECT_NEAR(pitchOf(s, kSynthRate, 0.0, 0.1), 210, 15);
    EXPECT_NEAR(pitchOf(s, kSynthRate, 1.9, 2.0), 590, 15);
}

TEST(Synth, layers_sound_only_within_start_and_length_with_their_ramps) {
    const auto s = synthesiseClip(json::parse(
        R"({"seconds": 1, "layers": [{"wave": "square", "freq": 100, "gain": 0.5, "start": 0.25, "length": 0.5, "attack": 0.1, "release": 0.1}]})"));
    // The layer sounds from 0.25 to 0.75 s; both silent windows stop 1 ms short of it to leave
    // room for rounding.
    EXPECT_EQ(peak(s, 0.0, 0.249), 0);
    EXPECT_EQ(peak(s, 0.751, 1.0), 0);
    // A square wave's magnitude shows the ramp directly. At 0.27 s the attack is 0.02 / 0.1 = 0.2
    // of the way up, under the 0.25 allowed; at 0.735 s the release has 0.15 left, under 0.2.
    EXPECT_LT(peak(s, 0.25, 0.27), 0.5 * 32767 * 0.25);  // rising
    EXPECT_NEAR(peak(s, 0.4, 0.6), 0.5 * 32767, 2);      // held
    EXPECT_LT(peak(s, 0.735, 0.75), 0.5 * 32767 * 0.2);  // falling
}

TEST(Synth, decay_falls_away_and_loud_mixes_clip_at_full_scale) {
    const auto d = synthesiseClip(
        json::parse(R"({"seconds": 1, "layers": [{"wave": "square", "freq": 50, "gain": 0.8, "decay": 0.1}]})"));
    EXPECT_GT(peak(d, 0.0, 0.05), 20000);
    // The start level is about 0.8 * 32767 = 26214; six decay lengths later less than 1% of it may
    // remain.
    EXPECT_LT(peak(d, 0.6, 0.95), 200);
    const auto loud = synthesiseClip(json::parse(
        R"({"seconds": 0.2, "layers": [{"wave": "square", "freq": 50, "gain": 1}, {"wave": "square", "freq": 50, "gain": 1}]})"));
    // The two layers add up to twice full scale, which int16_t cannot hold. An exact 32767 shows
    // the sum is clamped, not wrapped, and that the negative side stops at -32767 too.
    EXPECT_EQ(peak(loud, 0.05, 0.15), 32767);
}

TEST(Synth, noise_is_the_same_on_every_run_and_the_low_pass_tames_it) {
    const json r = json::parse(R"({"seconds": 0.5, "layers": [{"wave": "noise", "gain": 0.5}]})");
    const auto a = synthesiseClip(r), b = synthesiseClip(r);
    EXPECT_EQ(a, b);
    // Two silent clips would also be equal, so the noise must be heard as well.
    EXPECT_GT(peak(a, 0, 0.5), 10000);
    // Sample-to-sample change: white noise jumps, filtered noise glides.
    auto roughness = [](const std::vector<int16_t>& s) {
        double sum = 0;
        // The subtraction is done in int, so a jump from one end of the int16_t range to the other
        // does not overflow.
        for (size_t i = 1; i < s.size(); ++i) sum += std::abs(s[i] - s[i - 1]);
        return sum / static_cast<double>(s.size());
    };
    const auto low =
        synthesiseClip(json::parse(R"({"seconds": 0.5, "layers": [{"wave": "noise", "gain": 0.5, "lowpass": 300}]})"));
    // Both clips share length and gain, so the filter alone accounts for the difference.
    EXPECT_LT(roughness(low) * 5, roughness(a));
}

TEST(Synth, bad_recipes_name_the_place_of_the_fault) {
    struct Case {
        const char* recipe;
        const char* where;
    } cases[] = {
        {R"({"layers": []})", "needs \"seconds\""},
        {R"({"seconds": 0})", "seconds: must be above 0"},
        {R"({"seconds": 1, "layers": {}})", "layers: must be a list"},
        {R"({"seconds": 1, "layers": [{"wave": "buzz"}]})", "layers/0/wave: unknown wave"},
        {R"({"seconds": 1, "layers": [{"freq": -3}]})", "layers/0/freq: must be a number of 0 or more"},
        {R"({"seconds": 1, "layers": [{}, {"vibrato": [1]}]})", "layers/1/vibrato: needs two numbers"},
        {R"({"seconds": 1, "layers": [{"pitch": 1}]})", "layers/0/pitch: unknown key"},
    };
    for (const Case& c : cases) {
        // Another exception type is not caught here and fails the test by leaving it, while an
        // accepted recipe is noted and the remaining cases still run.
        try {
            checkClipRecipe(json::parse(c.recipe));
            ADD_FAILURE() << "accepted " << c.recipe;
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

TEST(Synth, synthesising_beside_the_caller_gives_the_same_samples_and_nothing_for_a_broken_recipe) {
    const json good = json::parse(R"({"seconds": 0.25, "layers": [{"wave": "noise", "gain": 0.3}]})");
    auto soon = synthesiseClipSoon(good);
    auto broken = synthesiseClipSoon(json::parse(R"({"seconds": 0})"));
    EXPECT_EQ(soon.get(), synthesiseClip(good));
    // The fault comes back as an empty clip: get() must not throw.
    EXPECT_TRUE(broken.get().empty());
}

// The browser makes its clips a piece at a time between frames: however the work is cut (a
// piece inside a layer, across a layer's end, one sample), the samples are the whole clip's.
TEST(Synth, a_clip_made_a_piece_at_a_time_has_the_samples_of_one_made_at_once) {
    // These layers carry state from sample to sample: noise, a filter, a glide with vibrato. One
    // starts at 0.5 s, after its 0.2 s clip has ended.
    const char* recipes[] = {
        R"({"seconds": 0.3, "layers": [{"wave": "noise", "freq": 900, "lowpass": 400, "gain": 0.4},
            {"wave": "sine", "freq": 220, "freqEnd": 660, "vibrato": [6, 20], "start": 0.1, "decay": 0.2}]})",
        R"({"seconds": 0.2, "layers": [{"wave": "noise", "gain": 0.5}, {"wave": "square", "start": 0.5},
            {"wave": "triangle", "length": 0.05, "release": 0.02}, {"wave": "saw", "gain": 0.9}]})",
    };
    for (const char* text : recipes) {
        const json recipe = json::parse(text);
        const auto whole = synthesiseClip(recipe);
        for (size_t piece : {size_t{1}, size_t{777}, size_t{2048}, whole.size() + 5}) {
            ClipSynthesis c(recipe);
            // The bound turns a synthesis that never finishes into a failure instead of a hang.
            int calls = 0;
            while (!c.run(piece)) ASSERT_LT(++calls, 1000000);
            EXPECT_TRUE(c.done());
            EXPECT_EQ(c.samples(), whole) << "pieces of " << piece << " samples: " << text;
        }
    }
}

}  // namespace
}  // namespace zy
