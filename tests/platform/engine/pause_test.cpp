// Pausing the engine: nothing of the game moves, the controls still answer, resuming goes on
// exactly where the pause began.
#include <gtest/gtest.h>

#include "platform/audio/voice_mixer.h"
#include "platform/ui/ui.h"
#include "tests/support/recorder.h"

namespace zy::test {
namespace {

using nlohmann::json;

// One object with one script, where the label serves as both the object's name and the script's
// "label" setting, so a journal entry such as "controller.onFrame" leads back to the object. The
// extra keys go in last through update(), which replaces a top-level key of the same name instead
// of merging into it.
json rec(const std::string& label, const std::string& cls = "Recorder", json extra = json::object()) {
    json o = {{"name", label}, {"scripts", json::array({{{"class", cls}, {"settings", {{"label", label}}}}})}};
    o.update(extra);
    return o;
}

// Four objects: "game" and "falling" carry a plain Recorder, "controller" carries the
// PausedRecorder that goes on hearing frames in a pause, and "control" is a button whose click
// calls Ping on its own Recorder. The clip has no layers because the tests read its position and
// mix values, not its samples; looping keeps it from ending during a run.
json scene() {
    json control = rec("control");
    control["components"] =
        json::array({{{"type", "Canvas"}},
                     {{"type", "Button"}, {"class", "Recorder"}, {"method", "Ping"}},
                     {{"type", "AudioSource"}, {"clip", "tone"}, {"loop", true}, {"playOnAwake", true}}});
    control["components"][0]["type"] = "Canvas";
    return {{"assets", {{"clips", {{"tone", {{"seconds", 1.0}, {"layers", json::array()}}}}}}},
            {"objects",
             json::array({rec("game"), rec("controller", "PausedRecorder"), control,
                          rec("falling", "Recorder", {{"components", json::array({{{"type", "RigidBody"}}})}})})}};
}

class PauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal lives outside the fixture, so entries left by an earlier test have to go
        // before this scene loads.
        journal().clear();
        engine.loadSceneJson(scene(), "pause.scene.json");
    }
    Engine engine{testRegistry(), quietDesc()};
    // The name must be one that scene() makes, since the result of find() is dereferenced at once.
    SceneObject& obj(const std::string& n) { return *engine.scene().find(n); }
};

TEST_F(PauseTest, a_pause_stops_time_steps_delayed_calls_hooks_and_sound_while_controls_still_answer) {
    Recorder& game = *obj("game").get<Recorder>();
    AudioSource& tone = *obj("control").get<AudioSource>();
    // Due at 0.1 s: the frame before the pause uses up 0.05 s and the one after it supplies the
    // rest. Were the 30 held frames counted, their 1.5 s would make the call due far too early.
    game.later("Ping", 0.1f);
    engine.frame(0.05f);
    const double time = engine.services().time.time();
    const uint64_t steps = engine.services().time.stepCount();
    const Vec3 fall = obj("falling").position();
    const float toneAt = tone.time();
    // A tone that had not started would also stand still in the pause, and the check on its
    // position would prove nothing.
    ASSERT_GT(toneAt, 0.0f);

    engine.services().app.setPaused(true);
    // Cleared after the pause begins, so the lists compared below hold entries of the held frames
    // alone.
    journal().clear();
    engine.services().ui.controls().click(obj("control"));
    for (int i = 0; i < 30; ++i) engine.frame(0.05f);
    EXPECT_EQ(engine.services().time.time(), time);
    EXPECT_EQ(engine.services().time.stepCount(), steps);
    EXPECT_EQ(obj("falling").position(), fall);
    EXPECT_EQ(engine.services().time.unscaledDeltaTime(), 0.0f);
    EXPECT_EQ(tone.time(), toneAt) << "the sound holds where it is";
    EXPECT_TRUE(engine.services().sound.mix().held);
    EXPECT_EQ(game.count, 0) << "the delayed call is not due";
    // Comparing the whole list checks two things: the controller heard all 30 held frames, and no
    // other script heard one.
    EXPECT_EQ(only("onFrame"), std::vector<std::string>(30, "controller.onFrame"));
    EXPECT_EQ(only("onPhysicsStep"), std::vector<std::string>{});
    EXPECT_EQ(obj("control").get<Recorder>()->count, 1) << "the click reached its control";

    engine.services().app.setPaused(false);
    engine.frame(0.05f);
    EXPECT_EQ(game.count, 1) << "due 0.1 s after it was made, counted in game time only";
    EXPECT_NEAR(engine.services().time.time(), time + 0.05, 1e-9);
    EXPECT_NEAR(tone.time(), toneAt + 0.05f, 1e-6f);
    EXPECT_FALSE(engine.services().sound.mix().held);
}

TEST_F(PauseTest, a_paused_run_is_the_same_run_with_the_pause_cut_out) {
    // A new engine for each call, so the straight and the paused run share no clock, physics or
    // preferences state.
    auto run = [&](bool pause) {
        Engine e{testRegistry(), quietDesc()};
        e.loadSceneJson(scene(), "pause.scene.json");
        for (int i = 0; i < 40; ++i) {
            // Set before frame 10 and lifted before frame 25, the pause covers frames 10 to 24.
            // That is 15 of the 40 frames, which leaves 25 of play.
            if (pause && i == 10) e.services().app.setPaused(true);
            if (pause && i == 25) e.services().app.setPaused(false);
            e.frame(0.0173f);
        }
        const SceneObject& f = *e.scene().find("falling");
        return std::make_tuple(e.services().time.time(), e.services().time.stepCount(), f.position());
    };
    const auto straight = run(false);
    const auto paused = run(true);
    // 15 frames fewer of play.
    Engine e{testRegistry(), quietDesc()};
    e.loadSceneJson(scene(), "pause.scene.json");
    for (int i = 0; i < 25; ++i) e.frame(0.0173f);
    // Exact equality on purpose, for the time and the position too: it holds if the paused run
    // made the same additions in the same order as 25 plain frames, and a held frame that added
    // even a tiny amount would show.
    EXPECT_EQ(std::get<0>(paused), e.services().time.time());
    EXPECT_EQ(std::get<1>(paused), e.services().time.stepCount());
    EXPECT_EQ(std::get<2>(paused), e.scene().find("falling")->position());
    // Guards the checks above: 40 frames are 0.692 s and 25 are 0.4325 s, so equal step counts
    // would mean that the steps do not follow time at all.
    EXPECT_NE(std::get<1>(straight), e.services().time.stepCount());
}

// What the device is told: a held mix pauses every voice where it is, a silent one turns it
// down; the model's own state is left alone by both.
struct Device : VoiceDevice {
    // Takes the values given at a start as well as those of later updates, so back() is the last
    // thing the device was told.
    std::vector<VoiceParams> updates;
    int starts = 0;
    int newVoice() override { return 0; }
    void freeVoice(int) override {}
    void start(int, const AudioClip&, float, const VoiceParams& p) override {
        ++starts;
        updates.push_back(p);
    }
    void update(int, const VoiceParams& p) override { updates.push_back(p); }
    void stop(int) override {}
};

TEST_F(PauseTest, held_and_muted_sound_reaches_the_device_as_paused_and_silent) {
    // The device and the mixer are locals, while the engine belongs to the fixture and outlives
    // them. That is why the backend is taken away again at the end of the test.
    Device device;
    VoiceMixer mixer{device};
    engine.setAudioBackend(&mixer);
    engine.frame(0.05f);
    ASSERT_EQ(device.starts, 1);
    // The cases run in order on one engine and each starts from what the one before it left:
    // "resumed" needs the pause of "paused", and "unmuted, quiet" needs the mute set just before
    // it. Moving a case changes what the later ones see.
    struct Case {
        const char* what;
        std::function<void()> set;
        bool paused;
        float gain;
    } cases[] = {
        {"paused", [&] { engine.services().app.setPaused(true); }, true, 1.0f},
        {"resumed", [&] { engine.services().app.setPaused(false); }, false, 1.0f},
        {"sound switch off", [&] { engine.services().sound.mix().switchedOff = true; }, false, 0.0f},
        {"switch on, --mute",
         [&] { engine.services().sound.mix().switchedOff = false, engine.services().sound.mix().frontEndMuted = true; },
         false, 0.0f},
        {"unmuted, quiet",
         [&] { engine.services().sound.mix().frontEndMuted = false, engine.services().sound.mix().quiet = true; },
         false, 0.0f},
        {"heard again", [&] { engine.services().sound.mix().quiet = false; }, false, 1.0f},
        {"held set by hand: the loop's own", [&] { engine.services().sound.mix().held = true; }, false, 1.0f},
        {"advertisement card", [&] { engine.services().ads.initialise("x", false), engine.services().ads.show(); },
         true, 1.0f},
    };
    for (auto& c : cases) {
        c.set();
        // The new state reaches the device with the next frame. This is also where a "held" set by
        // hand is lost: the frame works the flag out anew, so that case expects a voice that is
        // not paused.
        engine.frame(0.05f);
        ASSERT_FALSE(device.updates.empty());
        EXPECT_EQ(device.updates.back().paused, c.paused) << c.what;
        EXPECT_EQ(device.updates.back().gain, c.gain) << c.what;
        // Neither a hold nor a mute ends the source, which is why a resumed sound goes on instead
        // of starting over.
        EXPECT_TRUE(obj("control").get<AudioSource>()->isPlaying()) << c.what;
    }
    EXPECT_EQ(engine.services().sound.mix().muted(), false);
    engine.setAudioBackend(nullptr);
}

}  // namespace
}  // namespace zy::test
