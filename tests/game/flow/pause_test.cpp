// The player's comforts on the shipped scene: pausing a run (the control, Escape and P, a lost
// focus), the sound switch and its stored choice, the best total and the controls' looks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "game/audio/sounds.h"
#include "game/common/keys.h"
#include "game/hud/gauges.h"
#include "game/register_scripts.h"
#include "game/vehicle/vehicle.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/foundation/prefs.h"
#include "platform/ui/ui.h"
#include "tests/support/shipped_game.h"

namespace zy::test {
namespace {

namespace fs = std::filesystem;
// Plays the shipped scene inside the test process and steers it with clicks, keys and focus
// changes, then reads the engine's services and the scene's objects. Where a state would take long
// to reach, a test writes a preference, a script field or a canvas directly and steps a few frames
// so the scripts react. Each new Game stands for one program start; giving two of them the same
// preferences path is how stored choices are checked. Resuming takes a 180-frame countdown, so
// tests step through it before they expect play to go on.
const std::string kScene = std::string(ZY_SCENE_DIR) + "/main.scene.json";
// One frame at 60 a second, for the case that steps an Engine without the Game helper.
constexpr float kDt = 1.0f / 60.0f;

// The defaults describe a platform that cannot quit; a test names a preferences path when a value
// must outlive its Game.
EngineDesc desc(const std::string& prefs = {}, bool canQuit = false) { return shippedDesc(prefs, canQuit); }

// Adds the start of a run to the shared fixture. start() expects the start screen to be up, and
// leaves the run half a second old.
struct Game : ShippedGame {
    explicit Game(EngineDesc d = desc()) : ShippedGame(std::move(d)) {}
    bool panel() { return obj("Duraklatıldı").get<Canvas>()->live(); }
    void start() {
        frames(5);
        click("Start");
        frames(30);
    }
};

// Each way of pausing gets a fresh Game, and the fourth case mixes two ways, so pausing by key and
// resuming by control must act on the same state.
TEST(Duraklatma, the_pause_control_escape_and_p_pause_a_run_and_resume_it) {
    struct Case {
        const char* how;
        std::function<void(Game&)> pause, resume;
    } cases[] = {
        {"controls", [](Game& g) { g.click("Duraklat"); }, [](Game& g) { g.click("Devam"); }},
        {"Escape", [](Game& g) { g.tap(Key::Escape); }, [](Game& g) { g.tap(Key::Escape); }},
        {"P", [](Game& g) { g.tap(Key::P); }, [](Game& g) { g.tap(Key::P); }},
        {"P, then the control", [](Game& g) { g.tap(Key::P); }, [](Game& g) { g.click("Devam"); }},
    };
    for (auto& c : cases) {
        Game g;
        EXPECT_FALSE(g.shown("Duraklat")) << c.how << ": no pause control before the run";
        g.tap(Key::P);
        EXPECT_FALSE(g.engine.services().app.paused()) << c.how << ": nothing to pause on the start screen";
        g.start();
        EXPECT_TRUE(g.shown("Duraklat")) << c.how;
        EXPECT_FALSE(g.shown("Ayarlar")) << c.how << ": the settings control is off the HUD during play";
        c.pause(g);
        // Asserted, since the checks below on frozen time and position mean nothing in a game that
        // is not paused.
        ASSERT_TRUE(g.engine.services().app.paused()) << c.how;
        EXPECT_TRUE(g.panel()) << c.how;
        EXPECT_FALSE(g.shown("Duraklat")) << c.how;
        EXPECT_TRUE(g.shown("Devam") && g.shown("Ayarlar")) << c.how;
        const double time = g.engine.services().time.time();
        const Vec3 at = g.obj("tankfbx").position();
        g.frames(120);
        // Exact equality is meant: a paused game adds nothing to the clock, not even a tiny step,
        // over these 120 frames.
        EXPECT_EQ(g.engine.services().time.time(), time) << c.how;
        EXPECT_EQ(g.obj("tankfbx").position(), at) << c.how;
        c.resume(g);
        // The resume input alone does not release the game; the pause holds until the 180 frames
        // below have passed.
        EXPECT_TRUE(g.engine.services().app.paused()) << c.how << ": the countdown holds the game";
        g.frames(180);
        EXPECT_FALSE(g.engine.services().app.paused()) << c.how;
        EXPECT_FALSE(g.panel()) << c.how;
        g.frames(5);
        EXPECT_GT(g.engine.services().time.time(), time) << c.how;
        EXPECT_TRUE(g.shown("Duraklat")) << c.how;
    }
}

// Silence and pause are two separate states here: losing focus sets quiet on both screens, but
// pauses during a run alone. Regaining it clears quiet and leaves the pause for the player to end.
TEST(Duraklatma, a_lost_focus_pauses_a_run_and_keeps_it_paused_but_only_quietens_the_start_screen) {
    Game g;
    g.frames(5);
    g.engine.services().app.setFocused(false);
    g.frames(10);
    EXPECT_FALSE(g.engine.services().app.paused()) << "the start screen is not paused";
    EXPECT_TRUE(g.engine.services().sound.mix().quiet) << "only silenced";
    g.engine.services().app.setFocused(true);
    g.frames(1);
    EXPECT_FALSE(g.engine.services().sound.mix().quiet);

    g.start();
    g.engine.services().app.setFocused(false);
    g.frames(1);
    EXPECT_TRUE(g.engine.services().app.paused());
    g.engine.services().app.setFocused(true);
    g.frames(30);
    EXPECT_TRUE(g.engine.services().app.paused()) << "coming back leaves the run paused";
    EXPECT_FALSE(g.engine.services().sound.mix().quiet);
    g.click("Devam");
    g.frames(180);  // the countdown
    EXPECT_FALSE(g.engine.services().app.paused());
}

// The results canvas, not Yürü, marks the end of what can be paused. With Yürü already at 0 the
// control still shows and Escape still pauses and resumes.
TEST(Duraklatma, the_run_lasts_through_the_crash_until_the_results_show) {
    Game g;
    g.start();
    g.engine.services().prefs.setInt(game::keys::Yürü, 0);  // what a crash writes
    g.frames(2);
    EXPECT_TRUE(g.shown("Duraklat")) << "the seconds after a crash are part of the run";
    g.tap(Key::Escape);
    EXPECT_TRUE(g.engine.services().app.paused());
    g.tap(Key::Escape);
    g.frames(180);  // the countdown
    // Enabling the canvas by hand stands for the results appearing; after it neither P nor a lost
    // focus may pause.
    g.obj("Results").get<Canvas>()->setEnabled(true);
    g.frames(2);
    EXPECT_FALSE(g.shown("Duraklat"));
    g.tap(Key::P);
    g.engine.services().app.setFocused(false);
    g.frames(2);
    EXPECT_FALSE(g.engine.services().app.paused()) << "the results screen does not pause";
}

// Three program starts in turn on one file: the first stores 1, the second reads it and switches
// back to 0, the third is muted by the front end and must leave that 0 alone.
TEST(Duraklatma, the_sound_switch_lasts_across_program_starts_and_the_front_ends_mute_is_not_stored) {
    const fs::path prefs = fs::temp_directory_path() / ("zy-ses-" + std::to_string(::getpid()) + ".json");
    fs::remove(prefs);
    {
        Game g(desc(prefs.string()));
        g.frames(2);
        EXPECT_FALSE(g.engine.services().sound.mix().muted());
        EXPECT_EQ(g.obj("Ses").children()[0]->get<Text>()->text, "SES: AÇIK");
        g.click("Ayarlar");  // the switch is on the settings panel
        g.click("Ses");
        EXPECT_TRUE(g.engine.services().sound.mix().muted());
        EXPECT_EQ(g.obj("Ses").children()[0]->get<Text>()->text, "SES: KAPALI");
        EXPECT_EQ(g.engine.services().prefs.getInt(game::keys::SesKapalı), 1);
    }
    {
        Game g(desc(prefs.string()));
        g.frames(1);
        // Looks at switchedOff and not muted(), because muted() is also true for a front end's
        // mute, as the third start shows.
        EXPECT_TRUE(g.engine.services().sound.mix().switchedOff) << "read back at the next start";
        g.click("Ayarlar");
        g.click("Ses");
        EXPECT_FALSE(g.engine.services().sound.mix().muted());
    }
    {
        EngineDesc d = desc(prefs.string());
        Engine e(game::scriptRegistry(), d);
        // Set before the scene loads, so the scripts meet the mute from their first frame; hence
        // an Engine built by hand.
        e.services().sound.mix().frontEndMuted = true;
        e.loadBuildScene(0);
        e.frame(kDt);
        EXPECT_TRUE(e.services().sound.mix().muted());
        EXPECT_FALSE(e.services().sound.mix().switchedOff);
        // The fallback of -1 tells a missing key from a stored 0: the value must be the one the
        // second start wrote.
        EXPECT_EQ(e.services().prefs.getInt(game::keys::SesKapalı, -1), 0) << "--mute writes nothing";
    }
    fs::remove(prefs);
}

TEST(Duraklatma, quit_shows_and_works_only_where_the_platform_can_quit) {
    for (bool canQuit : {false, true}) {
        Game g(desc({}, canQuit));
        g.start();
        g.click("Duraklat");
        EXPECT_EQ(g.shown("Çıkış"), canQuit);
        // Clicked even where the control is hidden: with canQuit false no question may open and no
        // quit may be asked for.
        g.engine.services().ui.controls().click(g.obj("Çıkış"));
        g.frames(1);
        EXPECT_FALSE(g.engine.services().app.quitRequested()) << "it asks first";
        EXPECT_EQ(g.obj("ÇıkışSor").get<Canvas>()->live(), canQuit);
        if (canQuit) g.click("Evet");
        EXPECT_EQ(g.engine.services().app.quitRequested(), canQuit);
    }
}

// Quitting ends the program before the results have counted up: the end's notice (what every
// front end sends as it ends, Session::finish) settles them, so a beaten record is stored, in
// memory and in the file; an unbeaten one is left alone, and a quit outside the results writes none.
TEST(Duraklatma, quitting_during_the_count_up_stores_the_record_it_beat_and_only_then) {
    // The value goes into the case label as a number: 0 is the results, 1 the pause panel, 2 the
    // start screen.
    enum Where { Results, PausePanel, StartScreen };
    struct Case {
        Where where;
        int32_t stored;  // -1: no record yet
        int32_t want;    // -1: still none
    };
    // With a total of 75, no record and 74 both become 75, an equal 75 stays, and 500 is kept. The
    // other two places must leave the record as it was, missing or 40.
    for (const Case& c : {Case{Results, -1, 75}, Case{Results, 74, 75}, Case{Results, 75, 75}, Case{Results, 500, 500},
                          Case{PausePanel, -1, -1}, Case{StartScreen, 40, 40}}) {
        const std::string label = "case " + std::to_string(c.where) + "/" + std::to_string(c.stored);
        const fs::path prefs = fs::temp_directory_path() / ("zy-quit-" + std::to_string(::getpid()) + ".json");
        fs::remove(prefs);
        {
            Game g(desc(prefs.string(), true));
            // A stored value of -1 writes nothing, so the key is really absent and the -1 fallback
            // below can show it.
            if (c.stored >= 0) g.engine.services().prefs.setInt(game::keys::Rekor, c.stored);
            if (c.where == StartScreen) {
                g.frames(5);
                // On the start screen Escape asks to quit at once; from the pause panel the way
                // leads through Çıkış and its question.
                g.tap(Key::Escape);
            } else {
                g.engine.services().prefs.setInt(game::keys::Koruma, 1);  // shield mode: nothing ends the run early
                g.start();
            }
            if (c.where == PausePanel) {
                g.click("Duraklat");
                g.click("Çıkış");
                g.click("Evet");
            }
            if (c.where == Results) {
                g.frames(265);                                    // up to full speed
                g.obj("tankfbx").get<game::SürüsYap>()->Can = 0;  // the delayed stop shows the results
                // Waits up to 120 frames for the results; the assertion after it catches a stop
                // that never came.
                for (int i = 0; i < 120 && !g.obj("Results").get<Canvas>()->live(); ++i) g.frames(1);
                ASSERT_TRUE(g.obj("Results").get<Canvas>()->live()) << label;
                auto& hud = *g.obj("HUD").get<game::Göstergeler>();  // it writes no more
                // Clears what the road happened to add, so the total is exactly the 75 set for
                // tanks.
                hud.bariyers = hud.varils = hud.yols = hud.füzes = 0;
                hud.tanks = 75;
                g.frames(6);
                g.tap(Key::Escape);
                // The empty text proves the quit falls within the count-up; had it finished, the
                // record could have been stored without the notice.
                ASSERT_EQ(g.obj("TankText").get<Text>()->text, "") << label << ": still counting up";
            }
            ASSERT_TRUE(g.engine.services().app.quitRequested()) << label;
            g.engine.notifyQuit();
            EXPECT_EQ(g.engine.services().prefs.getInt(game::keys::Rekor, -1), c.want) << label;
            if (c.where == Results) {
                EXPECT_EQ(g.obj("GPText").get<Text>()->text, "TOTAL : 75")
                    << label << ": settled as the count-up would";
            }
            // rfind with position 0 matches only at the start of the line, so the word error
            // further along does not count.
            for (const std::string& e : g.engine.services().log.lines())
                EXPECT_EQ(e.rfind("error", 0), std::string::npos) << e;
        }
        // Opens the file afresh once the Game is gone, so the value comes from disk and not from
        // the engine's memory.
        EXPECT_EQ(Prefs(prefs.string()).getInt(game::keys::Rekor, -1), c.want) << label << ": in the file";
        fs::remove(prefs);
    }
}

// The labels and the fire control are read from the live objects after each change, so this test
// holds their texts and looks in step with preferences, advertisement readiness, speed and
// missiles.
TEST(Duraklatma, the_best_total_the_restart_and_fire_looks_follow_the_game) {
    Game g;
    g.frames(2);
    Text& best = *g.obj("RekorYazı").get<Text>();
    EXPECT_FALSE(best.shown()) << "hidden while there is no record";
    g.engine.services().prefs.setInt(game::keys::Rekor, 178);
    g.frames(1);
    EXPECT_TRUE(best.shown());
    EXPECT_EQ(best.text, "REKOR 178");
    EXPECT_EQ(g.obj("RekorSonuç").get<Text>()->text, "REKOR 178") << "the results screen shows it too";

    const Text& restart = *g.obj("Restart").children()[0]->get<Text>();
    g.engine.services().ads.forceReady(false);
    g.frames(1);
    EXPECT_EQ(restart.text, "REKLAM YÜKLENİYOR…");
    g.engine.services().ads.forceReady(true);
    g.frames(1);
    EXPECT_EQ(restart.text, "TEKRAR");

    g.start();
    auto& tank = *g.obj("tankfbx").get<game::SürüsYap>();
    const Image& fire = *g.obj("Ateş").get<Image>();
    EXPECT_LT(fire.color.a, 1.0f) << "early in the speed ramp firing does nothing: it looks unavailable";
    while (g.engine.services().time.timeScale() <= 1.0f) g.frames(1);
    // One more frame after the time scale has passed 1, so the look is read after a full frame at
    // that speed.
    g.frames(1);
    const float live = fire.color.a;
    EXPECT_EQ(live, 1.0f) << "at speed it lights up";
    while (tank.Cephane > 0) tank.Cephane_azal();
    // No frame runs in between: using up the last missile must dim the control at once.
    EXPECT_LT(fire.color.a, live) << "no missile: the fire control looks disabled";
    tank.Cephane = 0;
    tank.Cephane += 1;
    // Changing Cephane by itself tells the gauges nothing here; this call passes them the new
    // count, and the control must light up without a frame.
    g.obj("HUD").get<game::Göstergeler>()->Cephane_Güncelle(tank.Cephane);  // what a pickup does
    EXPECT_EQ(fire.color.a, live);
}

TEST(Duraklatma, no_sound_moves_while_the_advertisement_card_shows_and_the_new_scene_sounds_after_it) {
    Game g;
    g.engine.services().ads.forceReady(true);
    g.start();
    g.obj("Results").get<Canvas>()->setEnabled(true);
    g.frames(10);
    g.click("Restart");
    ASSERT_TRUE(g.engine.services().ads.showing());
    // The Game's own load is the first and the restart's the second, so the scene has already been
    // replaced while the card is up.
    ASSERT_EQ(g.engine.sceneLoads(), 2);
    // Fetched after the restart, because the reload brings new objects and a reference taken
    // earlier would belong to the old scene.
    const AudioSource& engineSound = *g.obj("Sesler").get<AudioSource>();
    EXPECT_TRUE(g.engine.services().sound.mix().held);
    g.frames(60);
    EXPECT_EQ(engineSound.time(), 0.0f) << "the reloaded scene's sounds wait for the card";
    while (g.engine.services().ads.showing()) g.frames(1);
    g.frames(30);
    // 30 frames are 0.5 s of play; the bound of 0.4 leaves room for a start a few frames late.
    EXPECT_GT(engineSound.time(), 0.4f);
    EXPECT_FALSE(g.engine.services().sound.mix().held);
}

}  // namespace
}  // namespace zy::test
