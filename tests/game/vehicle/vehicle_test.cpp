// The vehicle: set-up, time-scale ramp, locks, steering and bounds, fall, death and the stop.
#include <gtest/gtest.h>

#include "game/vehicle/steering_controls.h"
#include "platform/foundation/input.h"
#include "tests/support/vehicle_fixture.h"

namespace zy::test {
namespace {

// Drives the vehicle frame by frame in a fixture scene and checks what it does to its body, the
// preferences, the time scale and the sounds. A loaded scene stands still at time scale 0. Setting
// Yürü to 1 starts the ramp, or run() puts the scene straight into a run. Two clocks matter: the
// position locks act once per rendered frame, while steering forces and side bounds act once per
// physics step, so the order within a frame decides several expected values. A fall or lost health
// clears Yürü at once and leads to Dur 1.5 s of game time later, which sets the time scale back to
// 0.
TEST_F(VehicleTest, scene_start_freezes_the_game_and_sets_the_vehicle_up) {
    EXPECT_EQ(engine.services().scene.gravity(), Vec3(0, -500, 0));
    EXPECT_EQ(engine.services().time.timeScale(), 0.0f);
    EXPECT_EQ(prefInt("Yürü"), 0);
    EXPECT_EQ(car().Can, 2000);
    EXPECT_EQ(car().Zırh, 1000);
    EXPECT_EQ(car().Cephane, 5);
    // Reads -1 from the start and 0 after Dur, in step with the tumble, which turns the vehicle by
    // -1 degree per frame and ends with Dur.
    EXPECT_EQ(car().dönme, -1);
    EXPECT_EQ(car().koruma_kalkanı.get(), &obj("Koruma Kalkanı"));
    EXPECT_EQ(car().rg.get(), &body());
    // This is the sideways force of the steering tests: on a mass of 30 it gives 450 units per
    // second squared, or 9 units per second in a step of 0.02 s.
    EXPECT_EQ(car().hız, 13500.0f);
}

TEST_F(VehicleTest, nothing_moves_before_the_start_press) {
    engine.services().input.setKey(Key::Left, true);
    // The key stays down for the whole wait. At time scale 0 no game time builds up, so no physics
    // step runs in which a force could act.
    frames(30);
    EXPECT_EQ(engine.services().time.stepCount(), 0u);
    EXPECT_EQ(body().velocity(), Vec3(0));
    EXPECT_EQ(obj("tankfbx").position(), Vec3(-61, -39.71f, -14.5f));
    setPref("Yürü", 1);  // the run flag alone, at time scale 0: still nothing moves this frame
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(body().velocity(), Vec3(0));
}

// The ramp adds a fixed step per rendered frame and stops at the first value of 1.25 or more.
std::vector<float> expectedRamp(bool shield) {
    std::vector<float> out;
    float s = 0.0f;
    for (int i = 0; i < 1000; ++i) {
        // The order of the two additions counts, because the results are compared bit for bit.
        // With the shield a frame adds 0.0075 in two parts, each guarded on its own: after 166
        // frames the scale is about 1.245, the small part makes it 1.2475, still under 1.25, and
        // the larger part ends it at about 1.2525.
        if (s < 1.25f) s += 0.0025f;
        if (shield && s < 1.25f) s += 0.005f;
        out.push_back(s);
    }
    return out;
}

TEST_F(VehicleTest, the_time_scale_ramps_per_frame_and_stops_at_the_first_value_of_1_25_or_more) {
    for (bool shield : {false, true}) {
        // Each pass needs a fresh scene, since the first one leaves the time scale at its end
        // value and the ramp would have nothing left to do.
        load(vehicleObjects(), vehicleAssets());
        setPref("Koruma", shield ? 1 : 0);
        setPref("Yürü", 1);
        const auto want = expectedRamp(shield);
        for (size_t i = 0; i < want.size(); ++i) {
            engine.frame(1.0f / 60.0f);
            // Exact equality is meant here: the list runs on for 1000 frames, well past the end of
            // the ramp, so it also proves that the scale stays put afterwards.
            ASSERT_EQ(engine.services().time.timeScale(), want[i]) << "frame " << i << (shield ? " shield" : "");
        }
        EXPECT_GE(engine.services().time.timeScale(), 1.25f);
        // The overshoot is less than one frame's full step, because the last addition starts from
        // a value below 1.25.
        EXPECT_LT(engine.services().time.timeScale(), 1.25f + (shield ? 0.0075f : 0.0025f));
    }
    EXPECT_EQ(expectedRamp(false)[0], 0.0025f);
}

TEST_F(VehicleTest, the_shield_shows_during_the_shield_ramp_and_hides_5_seconds_after_its_first_step) {
    setPref("Koruma", 1);
    setPref("Yürü", 1);
    SceneObject& shield = obj("Koruma Kalkanı");
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(shield.localScale(), Vec3(0.6f, 1, 1));
    // Game time stood at 0 until the ramp began, so the 5 seconds count from 0. They are game
    // seconds, which pass slowly while the scale is still small.
    const double firstStep = 0.0;  // the first ramp frame ran at game time 0
    int hiddenAt = -1;
    for (int f = 1; f < 2000 && hiddenAt < 0; ++f) {
        const double before = engine.services().time.time();
        engine.frame(1.0f / 60.0f);
        if (engine.services().time.timeScale() < 1.25f) {
            EXPECT_EQ(shield.localScale(), Vec3(0.6f, 1, 1)) << f;
        }
        if (shield.localScale() == Vec3(0)) {
            hiddenAt = f;
            // The hide must fall in the very frame that crosses 5 s: the clock is below it before
            // the frame and at or beyond it after.
            EXPECT_LT(before, firstStep + 5.0);
            EXPECT_GE(engine.services().time.time(), firstStep + 5.0);
        }
    }
    EXPECT_GT(hiddenAt, 0);
    frames(60);
    EXPECT_EQ(shield.localScale(), Vec3(0));  // the ramp is over; nothing shows it again
}

TEST_F(VehicleTest, the_lane_lock_puts_any_x_back_to_minus_61) {
    // The values lie on both sides of -61, one of them only 0.0001 away, so the lock has no dead
    // zone. No run is started, which shows that it works per frame even at time scale 0, and z
    // keeps its 3.
    for (float x : {-60.5f, -61.0001f, 0.0f, -200.0f}) {
        obj("tankfbx").setPosition(Vec3(x, -39.71f, 3));
        engine.frame(1.0f / 60.0f);
        EXPECT_EQ(obj("tankfbx").position(), Vec3(-61, -39.71f, 3)) << x;
    }
}

TEST_F(VehicleTest, the_height_lock_holds_the_ride_height_above_the_fall_height_and_always_in_shield_mode) {
    struct Case {
        int koruma;
        float y;
    };
    // With Koruma at 0 a height of exactly -41.0 still counts as riding and is lifted back, while
    // the fall test uses -41.5. With Koruma at 1 or 2 the depth makes no difference, even at -100.
    for (Case c : {Case{0, -40.9f}, Case{0, -41.0f}, Case{0, -20.0f}, Case{1, -100.0f}, Case{2, -60.0f}}) {
        load(vehicleObjects(), vehicleAssets());
        setPref("Koruma", c.koruma);
        obj("tankfbx").setPosition(Vec3(-61, c.y, 0));
        engine.frame(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(obj("tankfbx").position().y, -39.71f) << c.koruma << " " << c.y;
        // A fall would have queued the delayed Dur, so an empty queue proves that none was
        // detected.
        EXPECT_EQ(engine.pendingCalls(), 0u);
    }
}

TEST_F(VehicleTest, arrow_keys_push_across_the_road_during_a_run) {
    run(1.0f);
    engine.services().input.setKey(Key::Left, true);
    engine.frame(0.02f);  // one step
    // The force adds -13500 / 30 x 0.02 = -9, then drag divides by 1 + 5 x 0.02 = 1.1, which
    // leaves about -8.18. Dividing after the addition is what makes the new force feel the drag in
    // the same step.
    const float oneStep = (-13500.0f / 30.0f * 0.02f) / (1.0f + 5.0f * 0.02f);
    EXPECT_NEAR(body().velocity().z, oneStep, 1e-4f);
    EXPECT_NEAR(car().hızgös, 0.0f, 1e-6f);            // measured before the step's force acts
    engine.services().input.setKey(Key::Right, true);  // both: the forces cancel
    const float before = body().velocity().z;
    engine.frame(0.02f);
    // With no net force only the drag is left, so about -8.18 becomes about -7.44.
    EXPECT_NEAR(body().velocity().z, before / (1.0f + 5.0f * 0.02f), 1e-4f);
    EXPECT_NEAR(car().hızgös, std::fabs(before), 1e-4f);
    // Held long, the speed settles at force / (mass x drag).
    engine.services().input.setKey(Key::Right, false);
    // Each step maps v to (v - 9) / 1.1, which stands still at v = -90. The vehicle reaches the
    // side bound long before these 4 seconds are over, but the bound does not take its speed.
    frames(200, 0.02f);
    EXPECT_NEAR(body().velocity().z, -13500.0f / (30.0f * 5.0f), 0.5f);
}

TEST_F(VehicleTest, below_the_steering_gate_keys_and_bounds_do_nothing) {
    run(1.0f);
    engine.services().input.setKey(Key::Right, true);
    // This height is under the steering gate yet above -41.0, so the frame ends with the height
    // lock and not with a fall. The step runs first and still sees -39.85, which is why neither
    // the key nor the bound acts.
    obj("tankfbx").setPosition(Vec3(-61, -39.85f, 50));
    engine.frame(0.02f);
    EXPECT_EQ(body().velocity().z, 0.0f);
    EXPECT_EQ(obj("tankfbx").position().z, 50.0f);          // not clamped
    EXPECT_FLOAT_EQ(obj("tankfbx").position().y, -39.71f);  // the frame's height lock
    engine.frame(0.02f);
    // The height lock has lifted the vehicle over the gate, so this step first clamps z from 50 to
    // 33 and then moves it by the new velocity: about 8.18 x 0.02, or 33.16.
    EXPECT_EQ(obj("tankfbx").position().z, 33.0f + body().velocity().z * 0.02f);
}

TEST_F(VehicleTest, the_lateral_bounds_put_the_vehicle_back_each_step_but_keep_its_velocity) {
    run(1.0f);
    for (float z : {40.0f, 33.0f, -62.0f, -90.0f}) {
        obj("tankfbx").setPosition(Vec3(-61, -39.71f, z));
        // A velocity left over would move the vehicle on after the clamp and blur the exact
        // comparison with the bound.
        body().setVelocity(Vec3(0));
        engine.frame(0.02f);
        EXPECT_EQ(obj("tankfbx").position().z, z > 0 ? 33.0f : -62.0f) << z;
    }
    obj("tankfbx").setPosition(Vec3(-61, -39.71f, 33));
    engine.services().input.setKey(Key::Right, true);
    for (int f = 0; f < 100; ++f) {
        engine.frame(0.02f);
        const float z = obj("tankfbx").position().z;
        // The clamp comes before the movement within a step, so z ends slightly beyond 33, by at
        // most one step's travel of about 90 x 0.02 = 1.8. The arrow key goes on pushing at the
        // bound, unlike the steering buttons.
        ASSERT_GE(z, 33.0f);
        ASSERT_LE(z, 33.0f + body().velocity().z * 0.02f + 1e-4f);
    }
    EXPECT_GT(body().velocity().z, 80.0f);  // pressed against the bound, its speed stays
}

TEST_F(VehicleTest, a_fall_stops_the_run_and_dur_follows_1_5_s_of_game_time_later) {
    run(1.25f);
    // Started by hand, so that the silence checked after Dur means it was stopped and not that it
    // never played.
    engineSound().play();
    obj("tankfbx").setPosition(Vec3(-61, -41.5f, 0));
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(prefInt("Yürü"), 0);
    // All constraints are lifted at the fall, which leaves the body free to tumble.
    EXPECT_FALSE(body().constraints().any());
    const double stopAt = engine.services().time.time();
    int frame = 1;
    while (!results().enabled() && frame < 1000) {
        const double before = engine.services().time.time();
        engine.frame(1.0f / 60.0f);
        ++frame;
        if (results().enabled()) {
            EXPECT_LT(before, stopAt + 1.5 - 1e-6);
            EXPECT_GE(engine.services().time.time(), stopAt + 1.5 - 1e-6);
        }
    }
    ASSERT_TRUE(results().enabled());
    // The count starts at 1 for the frame that noticed the fall. Each later frame adds 1.25 / 60
    // s, about 0.0208 s, and 72 of them make 1.5 s.
    EXPECT_EQ(frame, 73);  // 72 frames of 1/60 s at time scale 1.25 make 1.5 s of game time
    EXPECT_EQ(engine.services().time.timeScale(), 0.0f);
    EXPECT_EQ(car().dönme, 0);
    EXPECT_FALSE(engineSound().isPlaying());
    EXPECT_EQ(prefInt("Yürü"), 0);
    // The tumble: -1 degree per frame about its own z until Dur, none after.
    const Quat at = obj("tankfbx").rotation();
    // Of the 73 frames counted, one adds no turn, hence 72 degrees.
    EXPECT_TRUE(sameRotation(at, eulerToQuat(Vec3(0, 0, -72.0f)), 1e-4f));
    frames(10);
    EXPECT_TRUE(sameRotation(obj("tankfbx").rotation(), at));
}

TEST_F(VehicleTest, no_health_stops_the_run_and_dur_runs_even_if_health_returns) {
    run(1.25f);
    obj("Sürtünme").get<AudioSource>()->play();
    car().Can = 0;
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(prefInt("Yürü"), 0);
    EXPECT_FALSE(obj("Sürtünme").get<AudioSource>()->isPlaying());
    car().Can = 2000;  // a repair before the stop does not cancel it
    int frame = 1;
    while (!results().enabled() && frame < 1000) {
        engine.frame(1.0f / 60.0f);
        ++frame;
    }
    EXPECT_EQ(frame, 73);
    EXPECT_EQ(engine.services().time.timeScale(), 0.0f);
    // Stopped and with no health: the stop stays pending without piling up.
    car().Can = -5;
    // At time scale 0 a call 1.5 s of game time ahead does not come due, while each of these 600
    // frames finds the health below 0. At most one call may be waiting in the end.
    frames(600);
    EXPECT_LE(engine.pendingCalls(), 1u);
    EXPECT_TRUE(results().enabled());
}

TEST_F(VehicleTest, dur_twice_changes_nothing_further) {
    call(car(), "Dur");
    call(car(), "Dur");
    EXPECT_TRUE(results().enabled());
    EXPECT_EQ(engine.services().time.timeScale(), 0.0f);
    EXPECT_TRUE(errors().empty());
}

// --- steering buttons ---------------------------------------------------------------------------

TEST_F(VehicleTest, a_steering_button_held_before_the_start_steers_from_the_first_step_of_the_run) {
    engine.services().ui.controls().press(obj("Sag"));
    // The press is noted while the scene stands still, but without physics steps it has no effect
    // on the body yet.
    frames(20);
    EXPECT_TRUE(get<game::ButonSagBas>("Sag").ispressed);
    EXPECT_EQ(body().velocity(), Vec3(0));
    run(1.0f);
    engine.frame(0.02f);
    EXPECT_GT(body().velocity().z, 0.0f);
    engine.services().ui.controls().release(obj("Sag"), false);
    // The release reaches the button during a frame, so the flag is read only after one has
    // passed.
    engine.frame(0.02f);
    EXPECT_FALSE(get<game::ButonSagBas>("Sag").ispressed);
}

TEST_F(VehicleTest, steering_buttons_push_towards_their_side_and_stop_at_their_bounds) {
    struct Case {
        const char* button;
        float z, y;
        int run;
        float wantZ;    // after the step
        int direction;  // sign of the velocity after the step
    };
    // At 33 or beyond Sag gives no push, and at -62 or beyond Sol gives none; the vehicle is only
    // put back on the bound. wantZ is compared just for the rows without a push, because a push
    // also moves z.
    const Case cases[] = {
        {"Sag", 0, -39.71f, 1, 0, +1},  {"Sol", 0, -39.71f, 1, 0, -1},    {"Sag", 33, -39.71f, 1, 33, 0},
        {"Sag", 35, -39.71f, 1, 33, 0}, {"Sol", -62, -39.71f, 1, -62, 0}, {"Sol", -70, -39.71f, 1, -62, 0},
        {"Sag", 0, -39.71f, 0, 0, 0},   {"Sol", 0, -39.9f, 1, 0, 0},  // run over; below the gate
    };
    for (const Case& c : cases) {
        load(vehicleObjects(), vehicleAssets());
        setPref("Yürü", c.run);
        engine.services().time.setTimeScale(1.0f);
        engine.services().ui.controls().press(obj(c.button));
        engine.frame(0.0f);  // delivers the press
        // Placed after the frame that delivers the press, since that frame's height lock would
        // lift -39.9 back over the gate before the step under test.
        obj("tankfbx").setPosition(Vec3(-61, c.y, c.z));
        engine.frame(0.02f);
        const float v = body().velocity().z;
        EXPECT_EQ(v > 0 ? 1 : v < 0 ? -1 : 0, c.direction) << c.button << " at " << c.z;
        if (c.direction == 0) {
            EXPECT_EQ(obj("tankfbx").position().z, c.wantZ) << c.button << " at " << c.z;
        }
    }
}

TEST_F(VehicleTest, both_steering_buttons_held_cancel) {
    run(1.0f);
    engine.services().ui.controls().press(obj("Sag"));
    engine.services().ui.controls().press(obj("Sol"));
    frames(10, 0.02f);
    EXPECT_EQ(body().velocity().z, 0.0f);
}

}  // namespace
}  // namespace zy::test
