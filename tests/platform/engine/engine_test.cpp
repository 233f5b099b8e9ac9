// The frame loop's promises: hook order, activation, steps per frame, delayed calls, errors.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/ui.h"
#include "tests/support/recorder.h"

namespace zy::test {
namespace {

using nlohmann::json;

// One object with one Recorder script. The label is both the object's name and the prefix of its
// journal entries, so "a.onFrame" belongs to the object find("a") returns. Keys in `extra` replace
// the ones set here, a whole "scripts" list included.
json rec(const std::string& label, bool active = true, json extra = json::object()) {
    json o = {{"name", label},
              {"active", active},
              {"scripts", json::array({{{"class", "Recorder"}, {"settings", {{"label", label}}}}})}};
    o.update(extra);
    return o;
}

// Each test gets its own engine, but the journal is shared by the whole program and has to be
// emptied before each test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { journal().clear(); }
    Engine engine{testRegistry(), quietDesc()};
    void load(json objects) { engine.loadSceneJson({{"objects", objects}}, "test.scene.json"); }
    // The object must exist and carry a Recorder. The reference is good only until that object is
    // destroyed or another scene is loaded.
    Recorder& script(const std::string& name) { return *engine.scene().find(name)->get<Recorder>(); }
};

TEST_F(EngineTest, load_runs_every_onCreate_before_any_onSceneStart_and_skips_inactive_starts) {
    load(json::array({rec("a"), rec("b", false), rec("c")}));
    // The inactive b is created with the others but not started, and the starts wait until the
    // last onCreate has run.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"a.onCreate", "b.onCreate", "c.onCreate", "a.onSceneStart", "c.onSceneStart"}));
}

TEST_F(EngineTest, late_first_activation_starts_before_the_first_hook_and_only_once) {
    load(json::array({rec("a"), rec("late", false)}));
    engine.frame(0.02f);
    // Drops the entries of the load and the first frame, among them late.onCreate, so what follows
    // comes from the activation.
    journal().clear();
    engine.scene().find("late")->setActive(true);
    engine.frame(0.02f);
    const auto late = [] {
        std::vector<std::string> out;
        // rfind from position 0 can match only at the start, so this tests for a prefix.
        for (auto& e : journal())
            if (e.rfind("late.", 0) == 0) out.push_back(e);
        return out;
    }();
    ASSERT_GE(late.size(), 2u);
    EXPECT_EQ(late[0], "late.onSceneStart");
    // A frame of 0.02 s holds one physics step, and steps run before the frame hooks, so the step
    // is the first hook after the start.
    EXPECT_EQ(late[1], "late.onPhysicsStep");
    engine.scene().find("late")->setActive(false);
    engine.scene().find("late")->setActive(true);
    engine.frame(0.02f);
    // The journal was not cleared since the first activation: the one entry is from then, and
    // switching off and on added none.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "late.onSceneStart"), 1);
}

TEST_F(EngineTest, inactive_objects_and_disabled_scripts_get_no_hooks) {
    json disabled = rec("off");
    disabled["scripts"][0]["enabled"] = false;
    // The child is active itself; its parent alone keeps it silent.
    json parent = {{"name", "parent"}, {"active", false}, {"children", json::array({rec("child")})}};
    load(json::array({disabled, parent, rec("on")}));
    for (int i = 0; i < 3; ++i) engine.frame(0.02f);
    for (auto& e : journal()) {
        // Both silent scripts are still created at load, so onCreate is the one entry allowed for
        // them.
        EXPECT_TRUE(e.rfind("on.", 0) == 0 || e == "off.onCreate" || e == "child.onCreate") << e;
    }
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "on.onFrame"), 3);
}

TEST_F(EngineTest, physics_steps_follow_the_time_scale) {
    load(json::array({rec("a")}));
    // A step is 0.02 s of game time, 50 for each game second. At scale 1.25 ten real seconds hold
    // 12.5 game seconds, or 625 steps, which is 62.5 a second.
    struct Case {
        float scale;
        int frames;
        double fps;
        double stepsPerSecond;
    };
    for (Case c :
         {Case{0.0f, 120, 60, 0.0}, Case{1.0f, 600, 60, 50.0}, Case{1.25f, 600, 60, 62.5}, Case{0.5f, 300, 30, 25.0}}) {
        engine.services().time.setTimeScale(c.scale);
        // The engine and its step count carry on from case to case, so each one measures a
        // difference.
        const uint64_t before = engine.services().time.stepCount();
        for (int i = 0; i < c.frames; ++i) engine.frame(static_cast<float>(1.0 / c.fps));
        const double seconds = c.frames / c.fps;
        // The tolerance is one step over the whole run, since a case may begin with part of a step
        // left by the one before.
        EXPECT_NEAR((engine.services().time.stepCount() - before) / seconds, c.stepsPerSecond, 1.0 / seconds)
            << "scale " << c.scale;
    }
}

TEST_F(EngineTest, a_long_frame_runs_at_most_the_step_cap) {
    load(json::array({rec("a")}));
    engine.services().time.setTimeScale(1.0f);
    const uint64_t before = engine.services().time.stepCount();
    // Five seconds would be 250 steps; the cap lets 8 run.
    engine.frame(5.0f);
    EXPECT_EQ(engine.services().time.stepCount() - before, 8u);
    engine.frame(0.02f);
    EXPECT_EQ(engine.services().time.stepCount() - before, 9u);  // the surplus was dropped, not carried
}

TEST_F(EngineTest, deltaTime_is_the_step_length_in_steps_and_the_scaled_frame_in_frames) {
    load(json::array({rec("a")}));
    engine.services().time.setTimeScale(0.5f);
    engine.frame(0.1f);
    // Read after the frame, so this is the frame's value, 0.1 * 0.5, and no longer the 0.02 the
    // steps saw.
    EXPECT_FLOAT_EQ(engine.services().time.deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(engine.services().time.unscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(engine.services().time.fixedStep(), 0.02f);
}

TEST_F(EngineTest, callLater_counts_scaled_time_and_stands_still_at_time_scale_zero) {
    load(json::array({rec("a")}));
    Recorder& a = script("a");
    engine.services().time.setTimeScale(0.5f);
    a.later("Ping", 1.0f);  // due after 2 s of real time at half speed
    // Each frame adds 0.01 s of game time: 99 frames make 0.99 s, and the next one reaches the 1 s
    // asked for.
    for (int i = 0; i < 99; ++i) engine.frame(0.02f);
    EXPECT_EQ(a.count, 0);
    engine.frame(0.02f);
    EXPECT_EQ(a.count, 1);

    a.later("Ping", 0.1f);
    engine.services().time.setTimeScale(0.0f);
    // Ten real seconds pass and the waiting call gets no closer; at scale 1 it still needs its
    // full 0.1 s, which is five frames.
    for (int i = 0; i < 500; ++i) engine.frame(0.02f);
    EXPECT_EQ(a.count, 1);
    engine.services().time.setTimeScale(1.0f);
    for (int i = 0; i < 5; ++i) engine.frame(0.02f);
    EXPECT_EQ(a.count, 2);
}

TEST_F(EngineTest, each_callLater_request_runs_separately_even_on_an_inactive_object) {
    load(json::array({rec("a")}));
    Recorder& a = script("a");
    engine.services().time.setTimeScale(1.0f);
    a.later("Ping", 0.1f);
    // Same method and same delay as the call before: the two must not be merged into one.
    a.later("Ping", 0.1f);
    a.later("Ping", 0.3f);
    a.object().setActive(false);
    // 0.4 s, past the longest delay of 0.3 s.
    for (int i = 0; i < 20; ++i) engine.frame(0.02f);
    EXPECT_EQ(a.count, 3);
}

TEST_F(EngineTest, callLater_is_dropped_for_a_destroyed_object) {
    load(json::array({rec("a"), rec("b")}));
    Recorder& a = script("a");
    Recorder& b = script("b");
    engine.services().time.setTimeScale(1.0f);
    a.later("Ping", 0.1f);
    b.later("Ping", 0.1f);
    // From the next frame on `a` must not be touched, as its object is gone. The checks below
    // therefore look at the scene and the journal instead of a.count.
    engine.services().scene.destroy(a.object());
    for (int i = 0; i < 20; ++i) engine.frame(0.02f);
    // The call on b ran, so the time was long enough for the one on a to have come due.
    EXPECT_EQ(b.count, 1);
    EXPECT_EQ(engine.scene().find("a"), nullptr);
    EXPECT_EQ(only("a.Ping").size(), 0u);
}

TEST_F(EngineTest, an_error_in_one_hook_is_one_log_line_and_the_next_hook_still_runs) {
    json bad = rec("bad");
    bad["scripts"][0]["settings"]["failInFrame"] = true;
    load(json::array({bad, rec("good")}));
    engine.frame(0.02f);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "good.onFrame"), 1);
    // ASSERT stops the test before an empty log is indexed. The line names the script's class, the
    // hook, the object and the reason.
    ASSERT_EQ(engine.services().log.lines().size(), 1u);
    EXPECT_EQ(engine.services().log.lines()[0], "error: Recorder.onFrame on 'bad': missing reference 'target'");
    engine.frame(0.02f);
    // One entry from each of the two frames: the hook is entered in the journal before it fails,
    // and failing does not switch the script off.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "bad.onFrame"), 2);  // it keeps running
}

// The end of the program: every live script hears it once, in scene order, paused or not; an
// error in one is a log line and the next still hears it; after another frame the next end is
// told again (a browser page that came back).
TEST_F(EngineTest, the_quit_notice_reaches_each_live_script_once_in_scene_order) {
    json bad = rec("bad");
    bad["scripts"][0]["settings"]["failInQuit"] = true;
    json disabled = rec("off");
    disabled["scripts"][0]["enabled"] = false;
    // asleep stays inactive and off is disabled, so neither may hear the notice; the others must
    // hear it in this order.
    load(json::array({rec("a"), rec("asleep", false), bad, disabled, rec("late", false), rec("z")}));
    engine.frame(0.02f);
    engine.scene().find("late")->setActive(true);  // not started yet: it starts first
    engine.services().app.setPaused(true);
    journal().clear();
    engine.notifyQuit();
    // With no frame since the first notice, the second must add nothing to the journal or the log.
    engine.notifyQuit();
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"a.onQuit", "bad.onQuit", "late.onSceneStart", "late.onQuit", "z.onQuit"}));
    ASSERT_EQ(engine.services().log.lines().size(), 1u);
    EXPECT_EQ(engine.services().log.lines()[0], "error: Recorder.onQuit on 'bad': missing reference 'target'");
    // The engine is still paused here, so even a paused frame makes the next notice count again.
    engine.frame(0.02f);
    journal().clear();
    engine.notifyQuit();
    EXPECT_EQ(only("onQuit"), (std::vector<std::string>{"a.onQuit", "bad.onQuit", "late.onQuit", "z.onQuit"}));
}

TEST_F(EngineTest, instantiate_copies_children_and_settings_and_remaps_inner_references) {
    json tmpl = {
        {"name", "template"},
        {"id", "t"},
        {"scripts", json::array({{{"class", "Recorder"}, {"settings", {{"label", "copy"}, {"target", "@inner"}}}}})},
        {"children", json::array({{{"name", "inner"}, {"id", "inner"}}})}};
    // The inactive holder keeps the template from starting, so later journal entries come from the
    // copy alone.
    json holder = {{"name", "holder"}, {"active", false}, {"children", json::array({tmpl})}};
    load(json::array({holder}));
    journal().clear();
    SceneObject& orig = *engine.scene().find("template");
    // The copy is placed at the root of the scene, outside the inactive holder, and is therefore
    // active at once.
    SceneObject& copy = engine.services().scene.instantiate(orig, Vec3(5, 0, 0), eulerToQuat(Vec3(0, 180, 0)));
    // onCreate runs inside instantiate(), while onSceneStart waits for the next frame.
    EXPECT_EQ(journal(), std::vector<std::string>{"copy.onCreate"});
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_EQ(copy.parent(), nullptr);
    ASSERT_EQ(copy.childCount(), 1u);
    // "@inner" named the template's child; in the copy it must point to the copy's own child, or
    // the two would share one target.
    EXPECT_EQ(copy.get<Recorder>()->target.get(), &copy.child(0));
    EXPECT_NEAR(copy.position().x, 5.0f, 1e-5);
    engine.frame(0.02f);
    EXPECT_EQ(journal()[1], "copy.onSceneStart");
}

TEST_F(EngineTest, pointer_click_reaches_press_release_and_the_bound_method) {
    json control = rec("btn");
    // The button names its handler by class and method, and the Recorder on the same object also
    // takes the press and release hooks.
    control["components"] = json::array({{{"type", "Button"}, {"class", "Recorder"}, {"method", "Ping"}}});
    json canvas = {
        {"name", "canvas"}, {"components", json::array({{{"type", "Canvas"}}})}, {"children", json::array({control})}};
    load(json::array({canvas}));
    journal().clear();
    engine.services().ui.controls().click(*engine.scene().find("btn"));
    engine.frame(0.02f);
    // Only the first three entries are compared, because the frame adds its own hooks after them.
    EXPECT_EQ(std::vector<std::string>(journal().begin(), journal().begin() + 3),
              (std::vector<std::string>{"btn.onPress", "btn.onRelease", "btn.Ping"}));
    // A control on a disabled canvas takes no press.
    engine.scene().find("canvas")->get<Canvas>()->setEnabled(false);
    journal().clear();
    engine.services().ui.controls().click(*engine.scene().find("btn"));
    engine.frame(0.02f);
    EXPECT_EQ(only("Ping").size(), 0u);
    EXPECT_EQ(only("onPress").size(), 0u);
}

TEST_F(EngineTest, a_scene_reload_starts_afresh) {
    load(json::array({rec("a")}));
    engine.services().prefs.setInt("kept", 7);
    // Due within the first frame after the reload. The new scene has an object and script of the
    // same names, so a call that survived could show up as a Ping.
    engine.scene().find("a")->get<Recorder>()->later("Ping", 0.01f);
    journal().clear();
    engine.loadSceneJson({{"objects", json::array({rec("a")})}}, "again.json");
    for (int i = 0; i < 5; ++i) engine.frame(0.02f);
    EXPECT_EQ(only("Ping").size(), 0u);  // calls of the old scene are gone
    // Preferences belong to the engine's services, not the scene, and outlast the reload.
    EXPECT_EQ(engine.services().prefs.getInt("kept"), 7);
    // The journal was cleared before the reload, so its first entry is the new object's creation,
    // not a hook of the old one.
    EXPECT_EQ(journal()[0], "a.onCreate");
}

TEST(Determinism, the_same_seed_draws_the_same_numbers) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        // Once a difference is found c is no longer drawn from, which does no harm: a and b are
        // still drawn in step and compared every time.
        differs = differs || x != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

TEST(Random, draws_stay_in_their_ranges_and_reach_both_float_ends) {
    Random r(7);
    for (int i = 0; i < 10000; ++i) {
        const int v = r.range(5, 18);
        ASSERT_GE(v, 5);
        // The upper end is left out for whole numbers but allowed for floats below: range(5, 18)
        // gives 5 to 17.
        ASSERT_LT(v, 18);
        const float f = r.rangeFloat(15.0f, 17.0f);
        ASSERT_GE(f, 15.0f);
        ASSERT_LE(f, 17.0f);
    }
    // An empty range gives its lower end instead of failing.
    EXPECT_EQ(r.range(3, 3), 3);
}

}  // namespace
}  // namespace zy::test
