// Engine sound (starter, switch to the engine loop, pitch), pickup sounds and the ambience holder.
#include <gtest/gtest.h>

#include "tests/support/vehicle_fixture.h"

namespace zy::test {
namespace {

// Drives the vehicle scene frame by frame and reads the audio source and the script fields after
// each stretch. The starter clip and the switch timer come with the loaded scene, so the tests
// that follow the engine sound depend on what was loaded and how many frames have run. The pickup
// and ambience tests use sources of their own and call the script methods directly.
class SoundTest : public VehicleTest {
protected:
    game::Sesler& sesler() { return get<game::Sesler>("Sesler"); }
};

TEST_F(SoundTest, the_starter_plays_from_scene_load_and_the_engine_loop_follows_after_16_469_s_of_real_time) {
    EXPECT_TRUE(engineSound().isPlaying());
    EXPECT_EQ(engineSound().clip->name(), "marş");
    EXPECT_TRUE(sesler().izin);
    // Real time counts even at time scale 0 (no start press).
    int frame = 0;
    // The cap of 2000 frames, about 33 s, turns a switch that never comes into a failure instead
    // of an endless loop.
    while (engineSound().clip->name() == "marş" && frame < 2000) {
        engine.frame(1.0f / 60.0f);
        ++frame;
    }
    // The first frame at which the summed real time is above 16.469 s.
    float sum = 0.0f;
    int want = 0;
    // Adds up the same float steps as the frames above, so rounding falls alike on both sides;
    // 16.469 * 60 = 988.1, hence about 989 frames.
    while (!(sum > 16.469f)) {
        sum += 1.0f / 60.0f;
        ++want;
    }
    EXPECT_EQ(frame, want);
    EXPECT_EQ(engineSound().clip->name(), "motor");
    EXPECT_TRUE(engineSound().loop);
    EXPECT_TRUE(engineSound().isPlaying());
    EXPECT_FALSE(sesler().izin);
    const float at = sesler().Süre;
    frames(30);
    EXPECT_EQ(sesler().Süre, at);  // the timer counts only the starter
}

// With a 10 s starter the timer stops near 10, short of 16.469, so the switch is never reached
// even after 20 s.
TEST_F(SoundTest, a_starter_shorter_than_the_switch_time_leaves_the_engine_silent) {
    load(vehicleObjects(), vehicleAssets(10.0));
    frames(60 * 20);
    EXPECT_FALSE(engineSound().isPlaying());
    EXPECT_EQ(engineSound().clip->name(), "marş");
    EXPECT_NEAR(sesler().Süre, 10.0f, 0.05f);
    EXPECT_TRUE(sesler().izin);
}

TEST_F(SoundTest, the_pitch_follows_speed_and_time_scale) {
    struct Case {
        float speed, scale, pitch;
    };
    // The rows fit 1 + 0.4 * scale + speed / 120: speed 30 at scale 0.625 gives 1 + 0.25 + 0.25 =
    // 1.5.
    for (Case c :
         {Case{0, 0, 1}, Case{0, 1.25f, 1.5f}, Case{60, 1.25f, 2}, Case{30, 0.625f, 1.5f}, Case{90, 1.25f, 2.25f}}) {
        get<game::SürüsYap>("tankfbx").setEnabled(false);  // keep hızgös as set here
        car().hızgös = c.speed;
        engine.services().time.setTimeScale(c.scale);
        engine.frame(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(engineSound().pitch, c.pitch) << c.speed << " " << c.scale;
    }
}

TEST_F(SoundTest, a_stop_silences_the_engine_for_good) {
    run(1.25f);
    call(car(), "Dur");
    EXPECT_FALSE(engineSound().isPlaying());
    // 20 s is longer than the switch time, so a timer still running would have brought in the
    // loop.
    frames(60 * 20);
    EXPECT_FALSE(engineSound().isPlaying());
    EXPECT_EQ(engineSound().clip->name(), "marş");
}

TEST_F(SoundTest, a_second_pickup_sound_replaces_the_first) {
    auto& items = get<game::İtem_Sesler>("İtem_Sesler");
    AudioSource& as = *obj("İtem_Sesler").get<AudioSource>();
    items.Tamir_Çal();
    const unsigned serial = as.playSerial();
    frames(3);
    items.Kalkan_Çal();
    EXPECT_EQ(as.clip->name(), "kalkan");
    EXPECT_TRUE(as.isPlaying());
    // One more start on the same source, at time 0: the new clip took over and did not wait for
    // the first to end.
    EXPECT_EQ(as.playSerial(), serial + 1);
    EXPECT_EQ(as.time(), 0.0f);
    items.Doldur_Çal();
    EXPECT_EQ(as.clip->name(), "doldur");
}

TEST_F(SoundTest, the_ambience_holder_stops_its_source) {
    load({object("Amb", {{"id", "amb"},
                         {"components",
                          {{{"type", "AudioSource"}, {"clip", "kalkan"}, {"loop", true}, {"playOnAwake", true}}}}}),
          withScript(object("Kapat"), "Ambiyans_Kapat", {{"As", "@amb"}})},
         vehicleAssets());
    AudioSource& amb = *obj("Amb").get<AudioSource>();
    EXPECT_TRUE(amb.isPlaying());
    get<game::Ambiyans_Kapat>("Kapat").Amb_Kapat();
    EXPECT_FALSE(amb.isPlaying());
}

}  // namespace
}  // namespace zy::test
