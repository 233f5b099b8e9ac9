// Control events: what a press, a release and a click reach, and one clear line for a click
// whose binding names no script or no method.
#include "platform/ui/controls.h"

#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "tests/support/recorder.h"

namespace zy::test {
namespace {

using nlohmann::json;

// Loads a canvas of three buttons and compares what their Recorder scripts write in the shared
// journal with what the controls were asked to do. A press, release or click is queued by the
// controls and reaches the scripts during the next engine frame, so the tests run a frame before
// they read the journal. Each button is named after its case: one whose binding resolves, one
// naming a script it lacks, one naming a missing method.
json control(const std::string& name, const std::string& cls, const std::string& method) {
    return {{"name", name},
            {"components", json::array({{{"type", "Button"}, {"class", cls}, {"method", method}}})},
            {"scripts", json::array({{{"class", "Recorder"}, {"settings", {{"label", name}}}}})}};
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        json canvas = {
            {"name", "HUD"},
            {"components", json::array({{{"type", "Canvas"}}})},
            {"children", json::array({control("Good", "Recorder", "Ping"), control("NoScript", "Ghost", "Ping"),
                                      control("NoMethod", "Recorder", "Pong")})}};
        engine.loadSceneJson({{"objects", json::array({canvas})}}, "controls.scene.json");
        // Drops what the load or an earlier test left behind, so a test compares only the events
        // it causes.
        journal().clear();
    }
    Engine engine{testRegistry(), quietDesc()};
    SceneObject& obj(const char* name) { return *engine.scene().find(name); }
    std::vector<std::string> events() {
        std::vector<std::string> out;
        // Per-frame entries would vary with the number of frames run and break the exact
        // comparisons below.
        for (auto& e : journal())
            if (e.find("onFrame") == std::string::npos && e.find("onPhysicsStep") == std::string::npos)
                out.push_back(e);
        return out;
    }
};

TEST_F(ControlsTest, a_click_whose_binding_names_nothing_logs_one_line_and_calls_nothing) {
    engine.services().ui.controls().click(obj("NoScript"));
    engine.services().ui.controls().click(obj("NoMethod"));
    engine.frame(0.016f);
    EXPECT_EQ(events(), (std::vector<std::string>{"NoScript.onPress", "NoScript.onRelease", "NoMethod.onPress",
                                                  "NoMethod.onRelease"}));
    std::vector<std::string> errors;
    for (auto& l : engine.services().log.lines())
        if (l.rfind("error:", 0) == 0) errors.push_back(l);
    EXPECT_EQ(errors, (std::vector<std::string>{"error: control 'NoScript': no script Ghost on 'NoScript'",
                                                "error: control 'NoMethod': Recorder has no method 'Pong'"}));
}

TEST_F(ControlsTest, a_release_reaches_a_control_hidden_since_its_press_but_clicks_nothing) {
    engine.services().ui.controls().press(obj("Good"));
    engine.frame(0.016f);
    // The press was delivered by the frame before, so its release is still owed, but the click
    // asked for with true must not call Ping.
    obj("Good").get<Button>()->interactable = false;
    engine.services().ui.controls().release(obj("Good"), true);
    engine.services().ui.controls().press(obj("Good"));  // no press on a control that takes none
    engine.frame(0.016f);
    EXPECT_EQ(events(), (std::vector<std::string>{"Good.onPress", "Good.onRelease"}));
}

TEST_F(ControlsTest, events_queued_before_a_scene_load_are_dropped) {
    engine.services().ui.controls().click(obj("Good"));
    // No frame runs between the click and the load, so the click is still queued when its target's
    // scene is replaced.
    engine.loadSceneJson({{"objects", json::array()}}, "empty.scene.json");
    engine.frame(0.016f);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(engine.services().ui.controls().scene(), &engine.scene());
}

}  // namespace
}  // namespace zy::test
