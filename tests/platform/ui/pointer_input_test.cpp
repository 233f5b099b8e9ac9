// Pointer input: presses and releases per pointer reach the control under them, clicks only
// when released over the same control, two controls held at once, and nothing left dangling
// across a scene reload.
#include "platform/ui/pointer_input.h"

#include <gtest/gtest.h>

#include "tests/support/recorder.h"

namespace zy::test {
namespace {

using nlohmann::json;

// Drives PointerInput with screen positions and reads in the journal which control was pressed,
// released or clicked. Each pointer id is followed from its press to its release, and the events
// reach the Recorder scripts in the next engine frame. The buttons are anchored to the bottom-left
// corner and 100 wide, so Sol spans x 0 to 100 and Sag x 200 to 300, while pointer y runs
// downwards.
json button(const std::string& name, float x) {
    json rect = {{"anchor", {0, 0}}, {"pivot", {0, 0}}, {"offset", {x, 0}}, {"size", {100, 100}}};
    json b = rect;
    b["type"] = "Button";
    b["class"] = "Recorder";
    b["method"] = "Ping";
    return {{"name", name},
            {"components", json::array({b})},
            {"scripts", json::array({{{"class", "Recorder"}, {"settings", {{"label", name}}}}})}};
}

class PointerInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal().clear();
        json canvas = {{"name", "HUD"},
                       {"components", json::array({{{"type", "Canvas"}}})},
                       {"children", json::array({button("Sol", 0), button("Sag", 200)})}};
        engine.loadSceneJson({{"objects", json::array({canvas})}}, "pointer.scene.json");
        journal().clear();
    }
    Engine engine{testRegistry(), quietDesc()};
    // Built from the engine's controls, so it must stay declared after the engine: members are
    // constructed in the order of their declaration.
    PointerInput input{engine.services().ui.controls()};
    // Screen 1280 × 720; the buttons sit at the bottom-left, y from 620 to 720.
    static constexpr float W = 1280, H = 720, Y = 670;
    std::vector<std::string> events() {
        std::vector<std::string> out;
        for (auto& e : journal())
            if (e.find("onFrame") == std::string::npos && e.find("onPhysicsStep") == std::string::npos)
                out.push_back(e);
        return out;
    }
};

TEST_F(PointerInputTest, a_tap_on_a_control_is_a_press_a_release_and_a_click) {
    // The finger lands at x 50 and lifts at 60, both within Sol, so a small move in between still
    // counts as a click.
    EXPECT_EQ(input.press(0, 50, Y, W, H), engine.scene().find("Sol"));
    input.release(0, 60, Y, W, H);
    engine.frame(0.016f);
    EXPECT_EQ(events(), (std::vector<std::string>{"Sol.onPress", "Sol.onRelease", "Sol.Ping"}));
}

TEST_F(PointerInputTest, sliding_off_a_control_releases_it_without_a_click) {
    input.press(0, 50, Y, W, H);
    input.release(0, 250, Y, W, H);  // over the other control
    engine.frame(0.016f);
    EXPECT_EQ(events(), (std::vector<std::string>{"Sol.onPress", "Sol.onRelease"}));
}

TEST_F(PointerInputTest, two_fingers_hold_two_controls_at_once) {
    input.press(1, 50, Y, W, H);
    input.press(2, 250, Y, W, H);
    engine.frame(0.016f);
    EXPECT_EQ(input.held().size(), 2u);
    input.release(1, 50, Y, W, H);
    engine.frame(0.016f);
    // Letting go of pointer 1 frees Sol alone; pointer 2 goes on holding Sag.
    EXPECT_EQ(input.held(), (std::vector<const SceneObject*>{engine.scene().find("Sag")}));
    input.release(2, 250, Y, W, H);
    engine.frame(0.016f);
    EXPECT_EQ(events(), (std::vector<std::string>{"Sol.onPress", "Sag.onPress", "Sol.onRelease", "Sol.Ping",
                                                  "Sag.onRelease", "Sag.Ping"}));
}

TEST_F(PointerInputTest, a_second_finger_on_a_held_control_keeps_it_held_until_both_let_go) {
    input.press(1, 50, Y, W, H);
    // The second press adds no second onPress, and the first release sends nothing; the release of
    // the last finger brings both onRelease and the click.
    input.press(2, 60, Y, W, H);
    input.release(1, 50, Y, W, H);
    engine.frame(0.016f);
    EXPECT_EQ(events(), (std::vector<std::string>{"Sol.onPress"}));
    input.release(2, 60, Y, W, H);
    engine.frame(0.016f);
    EXPECT_EQ(events(), (std::vector<std::string>{"Sol.onPress", "Sol.onRelease", "Sol.Ping"}));
}

TEST_F(PointerInputTest, blocked_presses_miss_and_empty_space_presses_nothing) {
    input.setBlocked(true);
    EXPECT_EQ(input.press(0, 50, Y, W, H), nullptr);
    input.release(0, 50, Y, W, H);
    input.setBlocked(false);
    // The point (640, 100) is near the top of the screen, away from both buttons. The release
    // after each missed press has nothing to let go of and must add no event.
    EXPECT_EQ(input.press(0, 640, 100, W, H), nullptr);
    input.release(0, 640, 100, W, H);
    engine.frame(0.016f);
    EXPECT_TRUE(events().empty());
}

TEST_F(PointerInputTest, a_scene_reload_forgets_presses_of_the_old_scene) {
    input.press(0, 50, Y, W, H);
    engine.frame(0.016f);
    // This also clears the journal, so the first press is gone from it and the later check sees
    // only what the release causes.
    SetUp();  // the same scene again: every object is new
    EXPECT_TRUE(input.held().empty());
    input.release(0, 50, Y, W, H);  // must not touch the freed control
    engine.frame(0.016f);
    EXPECT_TRUE(events().empty());
}

}  // namespace
}  // namespace zy::test
