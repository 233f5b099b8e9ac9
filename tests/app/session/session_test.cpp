// The app session: every input goes through its entry points (a recording names the control a
// screen tap reached), the timeline's new actions reach the engine, and the front ends' key events
// keep a quick tap visible for one frame.
#include "app/session/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/session/probe.h"
#include "platform/foundation/errors.h"
#include "platform/ui/ui.h"
#include "tests/support/recording_backend.h"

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
    EXPECT_TRUE(s.engine().services().input.held(Key::Left));
    s.frame();
    EXPECT_FALSE(s.engine().services().app.focused());
    EXPECT_FALSE(s.engine().services().input.held(Key::Left)) << "a window that is away hears no key release";
    s.frame();
    EXPECT_FALSE(s.engine().services().app.focused());
    s.frame();
    EXPECT_TRUE(s.engine().services().app.focused());
}

TEST(Session, a_key_that_goes_down_and_up_between_two_frames_is_pressed_in_the_next_one) {
    app::Session s(shipped());
    s.start();
    s.frame();
    s.keyDown(Key::Space);
    s.keyUp(Key::Space);
    s.frame();
    EXPECT_TRUE(s.engine().services().input.pressed(Key::Space));
    EXPECT_FALSE(s.engine().services().input.raw(Key::Space)) << "and let go after that frame";
    s.frame();
    EXPECT_FALSE(s.engine().services().input.held(Key::Space));
}

// S lays the road sign on the road line (x -630 at the first press); K, L and G work the same way.
TEST(Session, a_players_developer_keys_reach_the_game_only_in_developer_mode) {
    for (const bool dev : {false, true}) {
        const std::string rec = (std::filesystem::temp_directory_path() /
                                 ("zy-session-dev-" + std::to_string(::getpid()) + "-" + std::to_string(dev) + ".tl"))
                                    .string();
        app::SessionDesc d = shipped();
        d.devKeys = dev;
        d.recordPath = rec;
        {
            app::Session s(d);
            s.start();
            s.frame();
            const float before = s.engine().scene().find("Yol_İşareti")->position().x;
            s.keyDown(Key::S);
            s.frame();
            EXPECT_EQ(s.engine().services().input.held(Key::S), dev) << "dev " << dev;
            s.keyUp(Key::S);
            s.keyDown(Key::Space);  // the player's other keys are the game's either way
            s.frame();
            EXPECT_TRUE(s.engine().services().input.held(Key::Space));
            const float after = s.engine().scene().find("Yol_İşareti")->position().x;
            if (dev)
                EXPECT_EQ(after, -630.0f);
            else
                EXPECT_EQ(after, before) << "the sign stays where it was";
            s.finish();
        }
        std::ifstream in(rec);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str().find("keydown S\n") != std::string::npos, dev) << "a dropped key is not recorded either";
        std::filesystem::remove(rec);
    }
    // The simulator's timelines set keys directly: they reach the game whatever the mode.
    app::Session s(shipped("1 tap S\n"));
    s.start();
    s.run(3);
    EXPECT_EQ(s.engine().scene().find("Yol_İşareti")->position().x, -630.0f);
}

TEST(Session, timeline_keys_p_and_escape_and_a_release_away_from_a_control_are_read) {
    app::Session s(shipped("0 tap P\n0 keydown Escape\n1 press Start\n2 release Start away\n"));
    s.start();
    s.frame();
    EXPECT_TRUE(s.engine().services().input.pressed(Key::P));
    EXPECT_TRUE(s.engine().services().input.held(Key::Escape));
    s.run(3);
    EXPECT_TRUE(s.engine().scene().find("Start")->activeInHierarchy()) << "a release away is no click";
}

TEST(Session, screen_taps_reach_the_control_under_them_and_a_recording_names_it) {
    const std::string rec =
        (std::filesystem::temp_directory_path() / ("zy-session-taps-" + std::to_string(::getpid()) + ".tl")).string();
    app::SessionDesc d = shipped();
    d.recordPath = rec;
    {
        app::Session s(d);
        s.start();
        s.frame();
        SceneObject& start = *s.engine().scene().find("Start");
        const ScreenRect r = start.get<Image>()->screenRect(1280, 720);
        const float x = r.x + r.w / 2, y = r.y + r.h / 2;
        s.pointerDown(0, x, y, 1280, 720);
        s.frame();
        EXPECT_EQ(s.heldControls().size(), 1u);
        s.pointerUp(0, 5, 5, 1280, 720);  // let go away from it: no click
        s.frame();
        EXPECT_TRUE(start.activeInHierarchy());
        s.pointerDown(1, x, y, 1280, 720);
        s.pointerUp(1, x, y, 1280, 720);
        s.frame();
        EXPECT_FALSE(start.activeInHierarchy()) << "a tap on it is a click";
        s.finish();
    }
    std::ifstream in(rec);
    std::stringstream text;
    text << in.rdbuf();
    for (const char* line :
         {"\n1 press Start\n", "\n2 release Start away\n", "\n3 press Start\n", "\n3 release Start\n"})
        EXPECT_NE(text.str().find(line), std::string::npos) << line;
    std::filesystem::remove(rec);
}

// A timeline's tap on a control lands at its centre and passes a player's hit test: the pause
// panel's curtain covers the fire control, a hidden control is not there, and the log says so.
TEST(Session, timeline_taps_on_a_covered_or_hidden_control_do_not_reach_it_and_the_log_says_why) {
    std::ostringstream out;
    app::SessionDesc d = shipped(
        "0 click Start\n450 click Duraklat\n460 click Ateş\n461 print tankfbx.SürüsYap.Cephane\n"
        "462 press Ateş\n463 release Ateş\n464 print tankfbx.SürüsYap.Cephane\n470 click Devam\n"
        "660 click Ateş\n661 print tankfbx.SürüsYap.Cephane\n662 click Restart\n");  // after the 3-s countdown
    d.out = &out;
    app::Session s(d);
    s.start();
    for (int f = 0; f < 663; ++f) s.frame();
    EXPECT_EQ(out.str(),
              "timeline frame 460: click Ateş does not reach the control ('Perde' covers it)\n"
              "tankfbx.SürüsYap.Cephane = 5\n"
              "timeline frame 462: press Ateş does not reach the control ('Perde' covers it)\n"
              "timeline frame 463: release Ateş does not reach the control ('Perde' covers it)\n"
              "tankfbx.SürüsYap.Cephane = 5\n"
              "tankfbx.SürüsYap.Cephane = 4\n"
              "timeline frame 662: click Restart does not reach the control (it is not on the screen)\n");
}

// Every front end draws the session's frame output: during the advertisement card it carries the
// card and its words, and the adCard probe reads those same words; without a card both are empty.
TEST(Session, the_frame_output_carries_the_advertisement_cards_words_and_the_probe_reads_them) {
    app::Session s(shipped("0 ads ready\n0 click Start\n1600 click Restart\n"));
    s.start();
    for (int f = 0; f < 1600; ++f) s.frame();
    EXPECT_FALSE(s.output().overlay.adShowing);
    EXPECT_EQ(app::evaluate(s.engine(), "adCard"), "");
    s.frame();
    const app::FrameOutput out = s.output();
    ASSERT_TRUE(out.overlay.adShowing) << "the restart shows the card";
    EXPECT_EQ(out.scene, &s.engine().scene());
    EXPECT_FALSE(out.overlay.adText.title.empty());
    EXPECT_FALSE(out.overlay.adText.line.empty());
    EXPECT_EQ(app::evaluate(s.engine(), "adCard"), out.overlay.adText.title + " / " + out.overlay.adText.line);

    // The draw data every backend is handed has the card with its words in place of the world.
    const std::string path = FontAtlas::defaultFontPath();
    if (path.empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    const auto font = FontAtlas::fromFile(path);
    RecordingBackend backend;
    backend.render(s.drawData(390, 844, font.get()));
    const RecordingBackend::Frame& drawn = backend.frames.back();
    EXPECT_TRUE(drawn.adCard);
    EXPECT_FALSE(drawn.world);
    EXPECT_EQ(drawn.sceneLoads, s.sceneGeneration());
    UiDrawList wordless;
    drawAdCard(390, 844, out.overlay.adProgress, AdCardText{}, font.get(), wordless);
    size_t wordlessGlyphs = 0;
    for (const UiQuad& q : wordless.quads) wordlessGlyphs += q.texture == UiTexture::Font ? 1 : 0;
    EXPECT_GT(drawn.fontQuads, wordlessGlyphs + 10) << "the title's and the line's letters";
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
        {"0 device touch noquit buzz",
         "test:1: 'device' takes keyboard or touch, then quit or noquit, then vibrate or novibrate; not 'touch noquit "
         "buzz'"},
        {"0 keydown Q", "test:1: unknown key 'Q' (Left, Right, Space, S, K, L, G, P, Escape, Enter, A, D or W)"},
        {"0 pad b 1", "test:1: unknown gamepad control 'b' (a, start, dpadleft, dpadright, righttrigger, leftx or"},
        {"0 pad a 0.5", "test:1: 'pad a' takes 0 or 1, not '0.5'"},
        {"0 pad leftx 1.5", "test:1: 'pad leftx' takes a number from -1 to 1, not '1.5'"},
        {"0 pad start", "test:1: 'pad' takes 2 arguments, found 1"},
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
