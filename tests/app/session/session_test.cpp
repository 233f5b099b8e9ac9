// The app session: every input goes through its entry points, the timeline's new actions reach
// the engine, and the front ends' key events keep a quick tap visible for one frame.
#include "app/session/session.h"

#include <gtest/gtest.h>

#include "platform/core/errors.h"

namespace zy::test {
namespace {

app::SessionDesc shipped(const std::string& timeline = {}) {
    app::SessionDesc d;
    d.buildScenes = {app::defaultScenePath()};
    if (!timeline.empty()) d.timeline = app::parseTimeline(timeline, "test");
    return d;
}

TEST(Session, blur_and_focus_reach_the_engine_and_losing_the_focus_lets_go_of_the_keys) {
    app::Session s(shipped("0 keydown Left\n1 blur\n3 focus\n"));
    s.start();
    s.frame();
    EXPECT_TRUE(s.engine().input().held(Key::Left));
    s.frame();
    EXPECT_FALSE(s.engine().focused());
    EXPECT_FALSE(s.engine().input().held(Key::Left)) << "a window that is away hears no key release";
    s.frame();
    EXPECT_FALSE(s.engine().focused());
    s.frame();
    EXPECT_TRUE(s.engine().focused());
}

TEST(Session, a_key_that_goes_down_and_up_between_two_frames_is_pressed_in_the_next_one) {
    app::Session s(shipped());
    s.start();
    s.frame();
    s.keyDown(Key::Space);
    s.keyUp(Key::Space);
    s.frame();
    EXPECT_TRUE(s.engine().input().pressed(Key::Space));
    EXPECT_FALSE(s.engine().input().raw(Key::Space)) << "and let go after that frame";
    s.frame();
    EXPECT_FALSE(s.engine().input().held(Key::Space));
}

TEST(Session, timeline_keys_p_and_escape_and_a_release_away_from_a_control_are_read) {
    app::Session s(shipped("0 tap P\n0 keydown Escape\n1 press Start\n2 release Start away\n"));
    s.start();
    s.frame();
    EXPECT_TRUE(s.engine().input().pressed(Key::P));
    EXPECT_TRUE(s.engine().input().held(Key::Escape));
    s.run(3);
    EXPECT_TRUE(s.engine().scene().find("Start")->activeInHierarchy()) << "a release away is no click";
}

TEST(Session, bad_lines_of_the_new_actions_name_the_line) {
    struct Case {
        std::string line, says;
    } cases[] = {
        {"1 seed 3", "test:1: 'seed' applies before the scene loads: write it at frame 0"},
        {"0 seed -3", "test:1: 'seed' needs a whole number"},
        {"0 release Start far", "test:1: 'release' takes an object and, for a release away from it (no click), away"},
        {"0 blur now", "test:1: 'blur' takes 0 arguments, found 1"},
        {"2 startint Rekor 5", "test:1: 'startint' applies before the scene loads"},
    };
    for (const Case& c : cases) {
        try {
            app::parseTimeline(c.line + "\n", "test");
            ADD_FAILURE() << c.line << " was taken";
        } catch (const InputError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace zy::test
