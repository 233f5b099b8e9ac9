// Sound follows the audio model: a clip that ends stops its voice when the model says so, a loop
// never does, a new play() restarts the voice, hidden or destroyed sources fall silent, and spatial
// sources fade with the distance from the camera.
#include "platform/audio/voice_mixer.h"

#include <gtest/gtest.h>

#include "tests/support/recorder.h"

namespace zy::test {
namespace {

using nlohmann::json;

// Stands in for the audio output: it plays nothing and logs the mixer's calls in order, with the
// parameters they carried. Handing out a voice is not logged, so tests count starts, stops and
// frees.
struct RecordingDevice : VoiceDevice {
    struct Event {
        std::string what;
        int voice;
        std::string clip;
        VoiceParams p;
    };
    std::vector<Event> events;
    // Indexed by voice number; true from newVoice() until freeVoice().
    std::vector<bool> used;
    int newVoice() override {
        // The lowest free number is reused first, so the same number in two events may belong to
        // two different sources.
        for (size_t i = 0; i < used.size(); ++i)
            if (!used[i]) {
                used[i] = true;
                return static_cast<int>(i);
            }
        used.push_back(true);
        return static_cast<int>(used.size() - 1);
    }
    void freeVoice(int v) override {
        // The number must have come from newVoice(), since it is used as an index unchecked.
        used[static_cast<size_t>(v)] = false;
        events.push_back({"free", v, "", {}});
    }
    // The unnamed float is dropped, so no test here can check it.
    void start(int v, const AudioClip& c, float, const VoiceParams& p) override {
        events.push_back({"start", v, c.name(), p});
    }
    void update(int v, const VoiceParams& p) override { events.push_back({"update", v, "", p}); }
    void stop(int v) override { events.push_back({"stop", v, "", {}}); }
    int count(const std::string& what) const {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.what == what; }));
    }
    // Null when there is no such event. The pointer goes into `events`, so it must be used before
    // another frame logs more and the vector moves its storage.
    const Event* last(const std::string& what) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->what == what) return &*it;
        return nullptr;
    }
};

json source(const std::string& name, bool loop, json extra = json::object()) {
    json a = {{"type", "AudioSource"}, {"clip", "half"}, {"loop", loop}, {"playOnAwake", true}};
    // Merged last, so a key in `extra` replaces the default of the same name.
    a.update(extra);
    return {{"name", name}, {"components", json::array({a})}};
}

// The engine is declared before the device and mixer and so outlives them; TearDown() therefore
// unhooks the mixer while all three still exist.
class VoiceMixerTest : public ::testing::Test {
protected:
    Engine engine{testRegistry(), quietDesc()};
    RecordingDevice device;
    VoiceMixer mixer{device};
    void SetUp() override { engine.setAudioBackend(&mixer); }
    void TearDown() override { engine.setAudioBackend(nullptr); }
    void load(json objects) {
        // The clip has no layers: these tests need its 0.5 s length, not its sound.
        json assets = {{"clips", {{"half", {{"seconds", 0.5}, {"layers", json::array()}}}}}};
        engine.loadSceneJson({{"assets", assets}, {"objects", objects}}, "audio.scene.json");
    }
    // The named object and its source must exist, as neither pointer is checked.
    AudioSource& src(const std::string& name) { return *engine.scene().find(name)->get<AudioSource>(); }
};

TEST_F(VoiceMixerTest, a_clip_ends_with_the_model_and_a_loop_does_not) {
    load(json::array({source("once", false), source("loop", true)}));
    engine.frame(0.1f);
    ASSERT_EQ(device.count("start"), 2);
    EXPECT_EQ(device.events[0].clip, "half");
    EXPECT_FALSE(device.events[0].p.loop);
    EXPECT_TRUE(device.events[1].p.loop);
    // With the first frame this makes 0.4 s; the fifth frame reaches the clip's 0.5 s.
    for (int i = 0; i < 3; ++i) engine.frame(0.1f);
    EXPECT_TRUE(src("once").isPlaying()) << "0.4 s into a 0.5 s clip";
    EXPECT_EQ(device.count("stop"), 0);
    engine.frame(0.1f);
    EXPECT_FALSE(src("once").isPlaying()) << "the model ends the clip at its length";
    EXPECT_EQ(device.count("stop"), 1) << "and the voice stops with it";
    // Two more seconds are four lengths of the clip, so a time below 0.5 s shows the loop's
    // position wraps.
    for (int i = 0; i < 20; ++i) engine.frame(0.1f);
    EXPECT_TRUE(src("loop").isPlaying());
    EXPECT_LT(src("loop").time(), 0.5f);
    EXPECT_EQ(device.count("stop"), 1) << "the loop plays on";
    EXPECT_EQ(mixer.voices(), 1u);
}

TEST_F(VoiceMixerTest, pitch_shortens_a_clip_and_play_again_restarts_its_voice) {
    load(json::array({source("fast", false, {{"pitch", 2.0}})}));
    engine.frame(0.1f);
    engine.frame(0.1f);
    EXPECT_TRUE(src("fast").isPlaying());
    // The clip lasts 0.5 / 2 = 0.25 s at this pitch. After 0.2 s it still plays, after 0.26 s it
    // has ended.
    engine.frame(0.06f);
    EXPECT_FALSE(src("fast").isPlaying()) << "0.26 s at pitch 2 is past 0.5 s of clip";
    // One play() after the end and one while the sound is still running: each must give a new
    // start, three with the first. The frame between them lets the mixer see each one.
    src("fast").play();
    engine.frame(0.01f);
    src("fast").play();
    engine.frame(0.01f);
    EXPECT_EQ(device.count("start"), 3);
    EXPECT_FLOAT_EQ(device.last("start")->p.pitch, 2.0f);
}

TEST_F(VoiceMixerTest, hidden_paused_and_destroyed_sources_fall_silent) {
    // All three loop, so none can end by itself and add a stop of its own.
    load(json::array({source("a", true), source("b", true), source("c", true)}));
    engine.frame(0.1f);
    ASSERT_EQ(device.count("start"), 3);
    engine.scene().find("a")->setActive(false);  // the model stops a source that is not live
    src("b").pitch = 0.0f;
    engine.frame(0.1f);
    // The stop is for a; b is held, not stopped. Nothing about c has changed, so the last update
    // is expected to be b's.
    EXPECT_EQ(device.count("stop"), 1);
    ASSERT_NE(device.last("update"), nullptr);
    EXPECT_TRUE(device.last("update")->p.paused) << "pitch 0 holds the sound where it is";
    engine.services().scene.destroy(*engine.scene().find("c"));
    engine.frame(0.1f);
    // The two frees are for a and c, so hiding a source gives its voice back too; b, though
    // paused, keeps the one voice left.
    EXPECT_EQ(device.count("free"), 2) << "a destroyed source lets go of its voice at once";
    EXPECT_EQ(mixer.voices(), 1u);
}

TEST_F(VoiceMixerTest, spatial_sources_fade_with_distance_from_the_camera) {
    json cam = {{"name", "Camera"}, {"position", {0, 0, 0}}, {"components", json::array({{{"type", "Camera"}}})}};
    json near = source("near", true, {{"spatial", true}});
    near["position"] = {-30, 0, 0};
    json far = source("far", true, {{"spatial", true}, {"volume", 0.8}});
    far["position"] = {-600, 0, 0};
    // As far from the camera as `far`, so the spatial flag is what sets their fades apart.
    json flat = source("flat", true);
    flat["position"] = {-600, 0, 0};
    load(json::array({cam, near, far, flat}));
    engine.frame(0.1f);
    ASSERT_EQ(device.count("start"), 3);
    // At 30 units the gain is not raised above the source's own volume.
    EXPECT_FLOAT_EQ(device.events[0].p.gain, 1.0f);
    // Past the reference distance the gain falls as one over the distance: volume * reference /
    // distance.
    EXPECT_NEAR(device.events[1].p.gain, 0.8f * kReferenceDistance / 600.0f, 1e-5f);
    EXPECT_FLOAT_EQ(device.events[2].p.gain, 1.0f) << "not spatial: no fade";
}

}  // namespace
}  // namespace zy::test

namespace zy::test {
namespace {

// The player's volume (the settings' level) scales every voice, each by its own volume, and a
// change reaches the voices already playing.
TEST_F(VoiceMixerTest, the_players_volume_scales_every_voice_and_a_change_reaches_those_playing) {
    load(json::array({source("a", true), source("b", true, {{"volume", 0.5}})}));
    // Set before the first frame, so the start itself must carry the scaled gain: 0.25 * 1 for a,
    // 0.25 * 0.5 = 0.125 for b.
    engine.services().sound.mix().volume = 0.25f;
    engine.frame(0.1f);
    ASSERT_EQ(device.count("start"), 2);
    EXPECT_FLOAT_EQ(device.events[0].p.gain, 0.25f);
    EXPECT_FLOAT_EQ(device.events[1].p.gain, 0.125f);
    engine.services().sound.mix().volume = 0.0f;
    engine.frame(0.1f);
    // One update for each playing voice, though neither source was touched.
    ASSERT_EQ(device.count("update"), 2);
    EXPECT_FLOAT_EQ(device.last("update")->p.gain, 0.0f);
    EXPECT_EQ(device.count("stop"), 0) << "silent, not stopped: the sounds go on where the model is";
}

}  // namespace
}  // namespace zy::test
