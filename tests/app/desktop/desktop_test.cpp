// The desktop game as a user runs it: screenshots under a virtual X screen (Xvfb with Mesa's
// software renderer) show the scene and the HUD text where its label is; without a display it
// says so and points to the simulator.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/ui/ui.h"
#include "tests/support/recorder.h"
#include "tests/support/run_sim.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>  // reads the screenshots back

namespace zy::test {
namespace {

namespace fs = std::filesystem;

const std::string kScene = std::string(ZY_TEST_DATA) + "/render_scene.json";

using GameRun = SimResult;

// Runs zirhli with `args` under `prefix` (an environment or xvfb-run), capturing its output.
GameRun runGame(const std::string& prefix, const std::string& args) {
#ifdef ZY_DESKTOP_BINARY
    // Under AddressSanitizer the GL driver's and X libraries' own leaks are not ours to report;
    // Mesa keeps no shader cache (it would write one into the home folder).
    return runCommand(prefix + " env ASAN_OPTIONS=detect_leaks=0 MESA_SHADER_CACHE_DISABLE=true " +
                      std::string(ZY_DESKTOP_BINARY) + " " + args);
#else
    (void)prefix;
    (void)args;
    return {};
#endif
}

bool haveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

#define NEED_DESKTOP()                                                        \
    do {                                                                      \
        if (!desktopBuilt()) GTEST_SKIP() << "the desktop game is not built"; \
    } while (0)

bool desktopBuilt() {
#ifdef ZY_DESKTOP_BINARY
    return fs::exists(ZY_DESKTOP_BINARY);
#else
    return false;
#endif
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
    }
};

Picture readPng(const fs::path& p) {
    Picture pic;
    int comps = 0;
    unsigned char* data = stbi_load(p.string().c_str(), &pic.w, &pic.h, &comps, 3);
    if (!data) return pic;
    pic.rgb.assign(data, data + static_cast<size_t>(pic.w) * static_cast<size_t>(pic.h) * 3);
    stbi_image_free(data);
    return pic;
}

// The HUD score text is yellow (#ffeb3b); nothing else in the test scene is.
bool scoreYellow(const uint8_t* p) { return p[0] > 200 && p[1] > 190 && p[2] < 140; }

TEST(Desktop, a_screenshot_shows_the_scene_and_the_hud_text_inside_its_label_at_two_sizes) {
    NEED_DESKTOP();
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    struct Size {
        int w, h;
    };
    for (Size s : {Size{1280, 720}, Size{540, 960}}) {
        const fs::path png =
            fs::temp_directory_path() / ("zy-shot-" + std::to_string(::getpid()) + "-" + std::to_string(s.w) + ".png");
        const GameRun r = runGame("xvfb-run -a -s \"-screen 0 1280x720x24\"",
                                  "--scene " + shellQuote(kScene) + " --screenshot " + shellQuote(png.string()) +
                                      " --frames 3 --size " + std::to_string(s.w) + "x" + std::to_string(s.h));
        ASSERT_EQ(r.code, 0) << r.err << r.out;
        const Picture pic = readPng(png);
        fs::remove(png);
        ASSERT_EQ(pic.w, s.w);
        ASSERT_EQ(pic.h, s.h);

        // Not blank: many colours, sky above, road below.
        std::set<uint32_t> colours;
        for (size_t i = 0; i < pic.rgb.size(); i += 3 * 7)
            colours.insert(static_cast<uint32_t>(pic.rgb[i]) << 16 | static_cast<uint32_t>(pic.rgb[i + 1]) << 8 |
                           pic.rgb[i + 2]);
        EXPECT_GT(colours.size(), 200u);
        const uint8_t* sky = pic.at(s.w / 2, s.h / 4);
        EXPECT_GT(sky[2], sky[0]) << "blue sky in the upper part";

        // Where the model puts the score label on this screen.
        Engine engine(testRegistry(), quietDesc());
        engine.loadSceneFile(kScene);
        const ScreenRect label =
            engine.scene().find("Score")->get<Text>()->screenRect(static_cast<float>(s.w), static_cast<float>(s.h));
        int inside = 0, outside = 0;
        for (int y = 0; y < pic.h; ++y)
            for (int x = 0; x < pic.w; ++x) {
                if (!scoreYellow(pic.at(x, y))) continue;
                if (label.contains(static_cast<float>(x), static_cast<float>(y)))
                    ++inside;
                else
                    ++outside;
            }
        EXPECT_GT(inside, static_cast<int>(label.w * label.h * 0.04))
            << "the text is drawn in its label at " << s.w << "x" << s.h;
        EXPECT_LT(outside, inside / 20) << "and nowhere else";
    }
}

TEST(Desktop, an_autopilot_run_recorded_on_real_frame_times_replays_in_the_simulator_log_for_log) {
    NEED_DESKTOP();
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path start = tempPath("desk-start.json"), replayed = tempPath("desk-replayed.json");
    const fs::path rec = tempPath("desk.tl"), again = tempPath("desk-again.tl");
    std::ofstream(start) << R"({"ints": {"Rekor": 100}})";
    // The shipped scene, the clock's seed, sound through OpenAL (silent driver), frames as fast as
    // the software renderer draws them.
    const GameRun game = runGame(
        "xvfb-run -a -s \"-screen 0 1280x720x24\"",
        "--autopilot --frames 1500 --prefs " + shellQuote(start.string()) + " --record " + shellQuote(rec.string()));
    ASSERT_EQ(game.code, 0) << game.err;
    const std::string recording = readFile(rec);
    EXPECT_NE(recording.find("# What one run of zirhli received"), std::string::npos);
    EXPECT_NE(recording.find("\n0 seed "), std::string::npos);
    EXPECT_NE(recording.find(" click Start\n"), std::string::npos) << "the autopilot's taps are recorded";
    // Real frame times and the autopilot's keys go in `frames` lines of 600 frames at most.
    size_t frameLines = 0;
    for (size_t at = recording.find(" frames "); at != std::string::npos; at = recording.find(" frames ", at + 1))
        ++frameLines;
    EXPECT_GE(frameLines, 3u);

    const SimResult sim =
        runCommand(std::string(ZY_SIM_BINARY) + " --timeline " + shellQuote(rec.string()) + " --frames 1500 --prefs " +
                   shellQuote(replayed.string()) + " --record " + shellQuote(again.string()));
    ASSERT_EQ(sim.code, 0) << sim.err;
    EXPECT_EQ(sim.out, game.out) << "the same engine log";
    EXPECT_EQ(nlohmann::json::parse(readFile(replayed)), nlohmann::json::parse(readFile(start)))
        << "the same final preferences";
    EXPECT_FALSE(recordingEnd(recording).empty());
    EXPECT_EQ(recordingEnd(readFile(again)), recordingEnd(recording)) << "the same final state";
    for (const fs::path& p : {start, replayed, rec, again}) fs::remove(p);
}

TEST(Desktop, without_a_display_it_says_so_points_to_the_simulator_and_stores_nothing) {
    NEED_DESKTOP();
    const fs::path prefs = tempPath("desk-nodisplay.json");
    const GameRun r = runGame("env -u DISPLAY -u WAYLAND_DISPLAY",
                              "--mute --prefs " + shellQuote(prefs.string()));  // the game's scene writes at its start
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("zirhli-sim --autopilot"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(prefs)) << "a game that never ran wrote its store";
}

TEST(Desktop, bad_arguments_and_a_broken_scene_are_refused_with_a_message) {
    NEED_DESKTOP();
    struct Case {
        std::string args;
        std::string says;
    } cases[] = {
        {"--frames zero", "--frames needs a number"},
        {"--size 12x", "--size"},
        {"--wobble", "unknown option '--wobble'"},
        {"--scene /no/such/scene.json", "/no/such/scene.json: cannot read the scene file"},
        {"--scene " + shellQuote(kScene) + " --timeline /no/such/timeline",
         "cannot read the timeline /no/such/timeline"},
        // A recording never replaces what the run reads.
        {"--scene " + shellQuote(kScene) + " --record " + shellQuote(kScene),
         "--record " + kScene + " names the scene " + kScene},
        // Nor does its part file, nor a screenshot.
        {"--prefs /tmp/zy-desktop-guard.json.part --record /tmp/zy-desktop-guard.json",
         ".part, which is the preferences file"},
        {"--prefs /tmp/zy-desktop-guard.json --screenshot /tmp/zy-desktop-guard.json",
         "--screenshot /tmp/zy-desktop-guard.json names the preferences file"},
        {"--prefs /tmp/zy-desktop-guard.json --screenshot /tmp/best-run.tl", "names the best run"},
        {"--decimal " + shellQuote("\n"), "--decimal takes one printable character"},
    };
    const fs::path prefs = tempPath("desk-badargs.json");
    for (const Case& c : cases) {
        // A case that names its own preferences file keeps it (the guards are about it).
        const bool ownPrefs = c.args.find("--prefs ") != std::string::npos;
        const GameRun r =
            runGame("env -u DISPLAY", ownPrefs ? c.args : c.args + " --prefs " + shellQuote(prefs.string()));
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_FALSE(fs::exists(prefs)) << c.args;
    }
}

}  // namespace
}  // namespace zy::test

namespace zy::test {
namespace {

// Escape mid-run pauses instead of quitting; the pause panel's quit, once its question is
// answered yes, ends the game cleanly (no later frame runs, exit 0).
TEST(Desktop, escape_pauses_a_run_and_the_pause_panels_quit_closes_the_game) {
    NEED_DESKTOP();
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path dir = fs::temp_directory_path() / ("zy-quit-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "run.txt") << "10 click Start\n60 tap Escape\n70 print Duraklatıldı.canvas.enabled\n"
                                      "80 tap Escape\n265 print Duraklatıldı.canvas.enabled\n"  // after the countdown
                                      "270 click Duraklat\n280 click Çıkış\n282 click Evet\n283 print frame\n";
    const GameRun r = runGame("xvfb-run -a -s \"-screen 0 640x360x24\"",
                              "--timeline " + shellQuote((dir / "run.txt").string()) + " --frames 400 --size 640x360" +
                                  " --mute --no-shadows --prefs " + shellQuote((dir / "prefs.json").string()));
    fs::remove_all(dir);
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    const size_t first = r.out.find("Duraklatıldı.canvas.enabled = true");
    ASSERT_NE(first, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Duraklatıldı.canvas.enabled = false", first), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("frame = "), std::string::npos) << "quit ends the game at the end of that frame";
}

// The first start speaks the system's language (LC_ALL, else LC_MESSAGES, else LANG) when it is
// Turkish or English, and stores it; a stored choice is kept whatever the system says.
TEST(Desktop, the_first_start_follows_the_systems_language_and_a_stored_choice_stays) {
    NEED_DESKTOP();
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const struct {
        const char *env, *stored, *language, *label;
    } cases[] = {
        {"LC_ALL=en_GB.UTF-8 LANG=tr_TR.UTF-8", "", "en", "START"},
        {"LC_ALL= LC_MESSAGES= LANG=tr_TR.UTF-8", "", "tr", "BAŞLA"},
        {"LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8", "", "", "BAŞLA"},
        {"LC_ALL=en_US.UTF-8", "tr", "tr", "BAŞLA"},
    };
    for (const auto& c : cases) {
        const fs::path dir = tempPath("desktop-language");
        fs::create_directories(dir);
        const fs::path prefs = dir / "prefs.json";
        if (*c.stored) std::ofstream(prefs) << "{\"strings\": {\"Dil\": \"" << c.stored << "\"}}";
        std::ofstream(dir / "t.txt") << "2 print str:Dil\n2 print label:Start\n";
        const GameRun r = runGame(std::string("env ") + c.env + " xvfb-run -a -s \"-screen 0 640x360x24\"",
                                  "--timeline " + shellQuote((dir / "t.txt").string()) +
                                      " --frames 3 --size 640x360 --mute --prefs " + shellQuote(prefs.string()));
        fs::remove_all(dir);
        ASSERT_EQ(r.code, 0) << c.env << ": " << r.err;
        EXPECT_NE(r.out.find(std::string("str:Dil = ") + c.language + "\nlabel:Start = " + c.label + "\n"),
                  std::string::npos)
            << c.env << ":\n"
            << r.out;
    }
}

// The game ends while the results count up, by Escape on the results screen or with its last
// frame (as when the window is closed): the record the run beat is in the file all the same, and
// the recording replays in the simulator to the same preferences and the same final state.
TEST(Desktop, ending_the_game_during_the_count_up_keeps_the_record_and_replays_to_it) {
    NEED_DESKTOP();
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    struct Case {
        const char* ending;  // timeline line
        int frames;
    };
    for (const Case& c : {Case{"44 tap Escape\n", 200}, Case{"", 45}}) {
        const fs::path dir = tempPath("desk-quit");
        fs::create_directories(dir);
        const fs::path prefs = dir / "prefs.json", replayed = dir / "replayed.json";
        const fs::path rec = dir / "run.tl", again = dir / "again.tl";
        // The delayed stop is called at once (frame times are real here); the counters are set
        // before it, so the first stage reads them too.
        std::ofstream(dir / "run.txt") << "0 setint Koruma 1\n10 click Start\n"
                                       << "40 set HUD.Göstergeler.bariyers 0\n40 set HUD.Göstergeler.tanks 75\n"
                                       << "40 call tankfbx.SürüsYap.Dur\n"
                                       << c.ending << "100 print frame\n";
        const GameRun game = runGame("xvfb-run -a -s \"-screen 0 640x360x24\"",
                                     "--timeline " + shellQuote((dir / "run.txt").string()) + " --frames " +
                                         std::to_string(c.frames) + " --size 640x360 --mute --no-shadows --prefs " +
                                         shellQuote(prefs.string()) + " --record " + shellQuote(rec.string()));
        ASSERT_EQ(game.code, 0) << game.err << game.out;
        EXPECT_EQ(game.out.find("frame = "), std::string::npos) << "the game ended at frame 45";
        const std::string recording = readFile(rec);
        ASSERT_NE(recording.find("# end: 45 frames"), std::string::npos) << recording;
        EXPECT_EQ(nlohmann::json::parse(readFile(prefs))["ints"]["Rekor"], 75) << c.ending;

        const SimResult sim = runCommand(std::string(ZY_SIM_BINARY) + " --timeline " + shellQuote(rec.string()) +
                                         " --frames 45 --prefs " + shellQuote(replayed.string()) + " --record " +
                                         shellQuote(again.string()));
        ASSERT_EQ(sim.code, 0) << sim.err;
        EXPECT_EQ(nlohmann::json::parse(readFile(replayed)), nlohmann::json::parse(readFile(prefs)))
            << "the same final preferences";
        EXPECT_EQ(recordingEnd(readFile(again)), recordingEnd(recording)) << "the same final state";
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace zy::test

namespace zy::test {
namespace {

// zirhli --watch plays a best run the simulator kept (any device's file plays): drawn, with its
// playback controls, then the game goes on; another build's recording is refused and kept.
TEST(Desktop, watch_plays_a_kept_best_run_and_refuses_another_versions_and_goes_on) {
    NEED_DESKTOP();
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path dir = tempPath("desk-watch");
    fs::create_directories(dir / "game");
    ASSERT_EQ(runSim("--frames 700 --quiet --prefs " + shellQuote((dir / "p.json").string()),
                     "10 click Start\n300 set tankfbx.SürüsYap.Can 0\n")
                  .code,
              0);
    const fs::path best = dir / "best-run.tl";
    ASSERT_TRUE(fs::exists(best));
    std::ofstream(dir / "t.tl") << "100 print watching\n100 print İzleme.canvas.enabled\n"
                                   "620 print Results.RestartKanvası.kupa.enabled\n";
    const GameRun g =
        runGame("xvfb-run -a -s \"-screen 0 1280x720x24\"",
                "--mute --frames 621 --watch " + shellQuote(best.string()) + " --timeline " +
                    shellQuote((dir / "t.tl").string()) + " --prefs " + shellQuote((dir / "game" / "p.json").string()));
    ASSERT_EQ(g.code, 0) << g.err;
    EXPECT_NE(g.out.find("watching = true"), std::string::npos) << g.out;
    EXPECT_NE(g.out.find("İzleme.canvas.enabled = true"), std::string::npos) << g.out;
    EXPECT_NE(g.out.find("Results.RestartKanvası.kupa.enabled = true"), std::string::npos) << g.out;
    EXPECT_EQ(readFile(dir / "game" / "p.json").find("Rekor"), std::string::npos)
        << "the record the playback shows is not the game's";

    std::string other = readFile(best);
    other.replace(other.find(" rules ") + 7, 1, "999");
    std::ofstream(dir / "other.tl") << other;
    // Refused before it plays, with the player's words and the reason; the game goes on (here to
    // the window it cannot open), and a game that never ran writes no store.
    const GameRun o = runGame("env -u DISPLAY", "--watch " + shellQuote((dir / "other.tl").string()) + " --prefs " +
                                                    shellQuote((dir / "refused" / "p.json").string()));
    EXPECT_EQ(o.code, 1) << o.err;
    EXPECT_NE(o.err.find("Bu koşu izlenemiyor: "), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(dir / "refused" / "p.json")) << "a refused --watch wrote the store";
    EXPECT_NE(o.err.find("a recording this game cannot replay exactly"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("no display"), std::string::npos) << o.err;
    EXPECT_EQ(readFile(dir / "other.tl"), other);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace zy::test
