// The best run: the run that sets the record is kept beside the preferences, whole, in a compact
// recording that replays to the same final state; another build's recording is refused and kept.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/session/build_id.h"
#include "app/session/frame_code.h"
#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

namespace fs = std::filesystem;

// Checks the best run's recording from the bottom up: first the coding of frame times and key
// changes, then the file kept beside the preferences. The file tests work from outside: BestRunDir
// gives each its own directory, the simulator runs there as a separate process, and the files and
// printed output are compared. A replay is faithful when recording it again gives the same end.
// Runs are stopped at a chosen frame, so one can be repeated exactly or beaten by stopping later.
TEST(FrameCode, frame_times_and_key_changes_read_back_exactly) {
    std::mt19937 rng(3);
    std::normal_distribution<double> jitter(0.0, 0.0004);
    struct Case {
        const char* what;
        std::vector<app::CodedFrame> frames;
    } cases[] = {{"fixed frames", {}}, {"frame times on the grid with key changes", {}}, {"long frames", {}}};
    // Long stretches of equal frames, broken by a key change at frames 0, 97, 194 and so on.
    for (int i = 0; i < 1000; ++i) cases[0].frames.push_back({1.0f / 60.0f, i % 97 == 0 ? 5 : 0});
    double carry = 0;
    // The carry goes from one call to the next, so the times must be put on the grid in playing
    // order.
    for (int i = 0; i < 1000; ++i)
        cases[1].frames.push_back({app::onFrameTimeGrid(static_cast<float>(1.0 / 60 + jitter(rng)), carry), i % 7});
    // Extremes in one line: a frame of no time at all and one of 999 seconds, against a first
    // frame of 0.125.
    cases[2].frames = {{0.125f, 1}, {0.0f, 2}, {0.25f, 0}, {999.0f, 7}};
    for (const Case& c : cases) {
        // The first frame's time is the base for the whole line. The decoder needs that base as
        // well as the code, so the two must be stored together.
        app::FrameEncoder e(c.frames[0].dt);
        for (const auto& f : c.frames) ASSERT_TRUE(e.add(f.dt, f.toggles)) << c.what;
        const auto back = app::decodeFrames(e.base(), e.code());
        ASSERT_TRUE(back) << c.what;
        ASSERT_EQ(back->size(), c.frames.size()) << c.what;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            // Compared for equality, not nearness: a replay steps the game by these times, and a
            // difference in the last bit could lead to another state.
            EXPECT_EQ((*back)[i].dt, c.frames[i].dt) << c.what << " frame " << i;
            EXPECT_EQ((*back)[i].toggles, c.frames[i].toggles) << c.what << " frame " << i;
        }
    }
    app::FrameEncoder grid(1.0f / 64.0f);
    EXPECT_FALSE(grid.add(1.0f / 60.0f, 0)) << "a time off the line's grid starts another line";
    for (const char* bad : {"", "*", "g", "zzzzzzzzzzzzzzzz"}) EXPECT_FALSE(app::decodeFrames(0.01f, bad)) << bad;
}

// The grid keeps the sum of real frame times: an hour at 60 Hz ends within a frame's rounding.
TEST(FrameCode, real_frame_times_on_the_grid_keep_the_clock) {
    // 216000 frames are 60 × 60 × 60. The float nearest 1/60 is itself off by about 0.19 ms over
    // that hour, which leaves little of the 1 ms allowed. A rounding bias of 5 ns a frame would
    // already exceed it, so the carry has to hand each remainder on.
    double carry = 0, sum = 0;
    for (int i = 0; i < 216000; ++i) sum += app::onFrameTimeGrid(1.0f / 60.0f, carry);
    EXPECT_NEAR(sum, 3600.0, 1e-3);
}

struct BestRunDir {
    // Must stay declared before prefs and best: members are initialised in the order of
    // declaration, and both paths are built from it.
    fs::path dir = tempPath("best-run");
    fs::path prefs = dir / "p.json", best = dir / "best-run.tl";
    BestRunDir() { fs::create_directories(dir); }
    // Runs also when an ASSERT leaves the test early, so no directory stays behind.
    ~BestRunDir() { fs::remove_all(dir); }
    // A short run: started, stopped at `stop` by emptying the health, its results counted up.
    SimResult run(int stop, const std::string& more = {}) const {
        // Start at 10 and a stop at 300 leave 400 of the 700 frames for the results to count up
        // and the record to be stored; a stop at 450 leaves 250. The preferences stay in the
        // directory, so a second run on the same object has to beat the first one's record.
        return runSim("--frames 700 --quiet --prefs " + shellQuote(prefs.string()),
                      "10 click Start\n" + std::to_string(stop) + " set tankfbx.SürüsYap.Can 0\n" + more);
    }
};

// Reads the frame count out of the recording's end line, as text for --frames. The 7 is the length
// of "# end: ": in "# end: 45 frames" the digits start at 7, the next space is at 9, and two
// characters are taken. Without an end line the result is empty.
std::string framesOf(const std::string& recording) {
    const size_t at = recording.find("# end: ");
    return at == std::string::npos ? "" : recording.substr(at + 7, recording.find(' ', at + 7) - at - 7);
}

TEST(BestRun, a_record_keeps_its_run_which_replays_to_the_same_state_and_a_lesser_run_leaves_it) {
    BestRunDir d;
    ASSERT_EQ(d.run(300).code, 0);
    const std::string kept = readFile(d.best);
    ASSERT_FALSE(kept.empty()) << "the run set a record: its recording is kept beside the preferences";
    EXPECT_EQ(kept.rfind("# zirhli-yol recording 3 rules ", 0), 0u) << kept.substr(0, 80);
    EXPECT_NE(kept.find("\n0 device keyboard quit vibrate\n"), std::string::npos);
    EXPECT_NE(kept.find("\n10 click Start\n"), std::string::npos);
    // It ends where the record was stored, and replays headless to that same state.
    const fs::path again = d.dir / "again.tl";
    const SimResult replay = runCommand(std::string(ZY_SIM_BINARY) + " --quiet --timeline " +
                                        shellQuote(d.best.string()) + " --frames " + framesOf(kept) + " --record " +
                                        shellQuote(again.string()) + " --timeline " + shellQuote(d.best.string()));
    ASSERT_EQ(replay.code, 0) << replay.err;
    EXPECT_FALSE(recordingEnd(kept).empty());
    EXPECT_EQ(recordingEnd(readFile(again)), recordingEnd(kept));
    EXPECT_EQ(runSim("--quiet --frames 1 --timeline " + shellQuote(d.best.string()), "").code, 0);

    // The same run again scores the same: no record, the kept run stays as it was.
    ASSERT_EQ(d.run(300, "11 print int:Rekor\n").code, 0);
    EXPECT_EQ(readFile(d.best), kept);
    // A run that beats it replaces it.
    ASSERT_EQ(d.run(450).code, 0);
    EXPECT_NE(readFile(d.best), kept);
    EXPECT_NE(readFile(d.best).find("\n450 set tankfbx"), std::string::npos);
}

// A recording names the rules version it was made under: one of another version (an older
// format, which named a digest of the sources, or other rules) is refused, said to be made by an
// older or a newer version, and left as it is; a change that keeps the rules (the scene's file
// written another way) keeps it playable.
TEST(BestRun, a_recording_of_another_version_is_refused_and_kept_and_the_same_rules_play_it) {
    BestRunDir d;
    ASSERT_EQ(d.run(300).code, 0);
    const std::string kept = readFile(d.best);
    ASSERT_FALSE(kept.empty());
    const std::string body = kept.substr(kept.find('\n'));
    struct Case {
        const char* first;
        const char* says;
    } cases[] = {
        {"# zirhli-yol recording 2 build 0123456789abcdef-fedcba9876543210", "made by an older version"},
        {"# zirhli-yol recording 3 rules 999", "made by a newer version"},
        {"# zirhli-yol recording 3 rules 0", "does not say which rules"},
        {"# zirhli-yol recording x", "does not say which version"},
    };
    for (const Case& c : cases) {
        const fs::path f = d.dir / "other.tl";
        std::ofstream(f) << c.first << body;
        const SimResult r = runSim("--frames 10 --timeline " + shellQuote(f.string()));
        EXPECT_EQ(r.code, 2) << c.first;
        EXPECT_NE(r.err.find(f.string() + ": a recording this game cannot replay exactly"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("left as it is"), std::string::npos) << r.err;
        EXPECT_EQ(readFile(f), c.first + body);
    }
    // The scene's files written with other white space and key order: the same rules.
    const fs::path sceneDir = d.dir / "scene";
    fs::copy(fs::path(ZY_SCENE_DIR), sceneDir, fs::copy_options::recursive);
    std::string scene = readFile(sceneDir / "main.scene.json");
    std::ofstream(sceneDir / "main.scene.json") << "\n\n" << scene;
    const SimResult same =
        runSim("--quiet --frames " + framesOf(kept) + " --scene " +
               shellQuote((sceneDir / "main.scene.json").string()) + " --timeline " + shellQuote(d.best.string()));
    EXPECT_EQ(same.code, 0) << same.err;
}

// The kept run is replaced by renaming a finished file over it: a program killed at any moment
// leaves either the old recording or the new one, whole.
TEST(BestRun, a_kill_at_any_moment_leaves_a_whole_best_run) {
    BestRunDir d;
    // Every short run sets a record (the store's record is cleared before each), then restarts.
    std::string timeline = "0 ads ready\n";
    for (int f = 0; f < 200000; f += 700)
        timeline += std::to_string(f + 1) + " setint Rekor 0\n" + std::to_string(f + 10) + " click Start\n" +
                    std::to_string(f + 300) + " set tankfbx.SürüsYap.Can 0\n" + std::to_string(f + 690) +
                    " click Restart\n";
    std::ofstream(d.dir / "t.tl") << timeline;
    std::mt19937 rng(11);
    for (int k = 0; k < 4; ++k) {
        const int ms = std::uniform_int_distribution<int>(400, 1500)(rng);
        runCommand("timeout -s KILL " + std::to_string(ms / 1000.0) + " " + std::string(ZY_SIM_BINARY) +
                   " --quiet --frames 200000 --prefs " + shellQuote(d.prefs.string()) + " --timeline " +
                   shellQuote((d.dir / "t.tl").string()));
        const std::string kept = readFile(d.best);
        if (kept.empty()) continue;
        EXPECT_EQ(kept.rfind("# zirhli-yol recording 3 rules ", 0), 0u);
        ASSERT_GE(kept.size(), 2u);
        EXPECT_NE(kept.rfind("\n# end: "), std::string::npos) << "whole, with its end";
        EXPECT_EQ(kept.back(), '\n');
        EXPECT_EQ(runSim("--quiet --frames " + framesOf(kept) + " --timeline " + shellQuote(d.best.string())).code, 0);
    }
}

}  // namespace
}  // namespace zy::test

namespace zy::test {
namespace {

// İzle plays the kept run in the game itself, on a copy of its store: the results it ends on are
// the recorded ones, the viewer's Hızlı, P and a lost focus reach only the playback, Escape ends
// it, and nothing is written.
TEST(BestRun, izle_plays_the_run_to_its_results_and_leaves_the_store_and_the_record_as_they_were) {
    BestRunDir d;
    ASSERT_EQ(d.run(300).code, 0);
    // Both files are read before the playback, so that they can be compared in full after it.
    const std::string prefs = readFile(d.prefs), kept = readFile(d.best);
    ASSERT_FALSE(kept.empty());
    const SimResult r = runSim("--frames 300 --quiet --prefs " + shellQuote(d.prefs.string()),
                               "0 print watching\n"
                               "1 print İzleKanvası.canvas.enabled\n"
                               "5 click İzle\n"
                               "6 print watching\n"
                               "8 print İzleme.canvas.enabled\n"
                               "10 blur\n"
                               "11 print time\n"
                               "40 print time\n"
                               "41 focus\n"
                               "50 print time\n"
                               "51 tap P\n"
                               "53 print time\n"
                               "60 print time\n"
                               "61 tap P\n"
                               "64 print time\n"
                               "65 click Hızlı\n"
                               "66 click Hızlı\n"
                               "67 print İzleme.İzlemePaneli.HızYazı.text\n"
                               "70 click Duraklat\n"
                               "71 print time\n"
                               "75 print time\n"
                               "76 click Duraklat\n"
                               "280 print Results.canvas.enabled\n"
                               "280 print Results.RestartKanvası.kupa.enabled\n"
                               "280 print int:Rekor\n"
                               "285 tap Escape\n"
                               "287 print watching\n"
                               "287 print Start.active\n"
                               "287 print int:Rekor\n");
    ASSERT_EQ(r.code, 0) << r.err;
    // Finds the nth answer to a probe, counted from 0, by searching on from just past the previous
    // match. The 3 skips " = ", and the value runs to the end of the line. A missing answer gives
    // "(none)", which fails against an expected value instead of throwing.
    auto answer = [&](const std::string& probe, int nth = 0) {
        size_t at = 0;
        for (int i = 0; i <= nth; ++i) {
            at = r.out.find(probe + " = ", i == 0 ? 0 : at + 1);
            if (at == std::string::npos) return std::string("(none)");
        }
        const size_t from = at + probe.size() + 3;
        return r.out.substr(from, r.out.find('\n', from) - from);
    };
    EXPECT_EQ(answer("watching"), "false");
    EXPECT_EQ(answer("İzleKanvası.canvas.enabled"), "true") << "a best run is kept: İzle shows";
    EXPECT_EQ(answer("watching", 1), "true");
    EXPECT_EQ(answer("İzleme.canvas.enabled"), "true") << "Geç and Hızlı show during the playback";
    // The eight time answers come from frames 11, 40, 50, 53, 60, 64, 71 and 75, numbered 0 to 7.
    // Here 11 and 40 both lie between the blur at 10 and the focus at 41.
    EXPECT_EQ(answer("time"), answer("time", 1)) << "a lost focus holds the playback";
    EXPECT_NE(answer("time", 2), answer("time", 1)) << "the focus back, it goes on";
    EXPECT_EQ(answer("time", 3), answer("time", 4)) << "P holds it";
    EXPECT_NE(answer("time", 5), answer("time", 4)) << "and P again goes on";
    // Clicked at 70 and again at 76, so both probes, at 71 and 75, fall inside the pause.
    EXPECT_EQ(answer("time", 6), answer("time", 7)) << "the pause control holds it too (a phone has no P)";
    // Two clicks, at 65 and 66, bring the speed to four.
    EXPECT_EQ(answer("İzleme.İzlemePaneli.HızYazı.text"), "HIZLI ×4");
    // At normal speed the 275 frames from the click at 5 to the probe at 280 would not even reach
    // the recorded stop at 300, so the results can be up only if the speed took effect.
    EXPECT_EQ(answer("Results.canvas.enabled"), "true") << "four times as fast, it is on its results\n" << r.out;
    EXPECT_EQ(answer("Results.RestartKanvası.kupa.enabled"), "true") << "with the trophy of its record";
    EXPECT_EQ(answer("int:Rekor"), "1");
    EXPECT_EQ(answer("watching", 2), "false") << "Escape ends it";
    EXPECT_EQ(answer("Start.active"), "true") << "back on the start screen";
    EXPECT_EQ(answer("int:Rekor", 1), "1");
    EXPECT_EQ(readFile(d.prefs), prefs) << "watching writes nothing";
    EXPECT_EQ(readFile(d.best), kept);
}

}  // namespace
}  // namespace zy::test

namespace zy::test {
namespace {

// A key or a gamepad's d-pad held as İzle is pressed is let go in the game: its release, which
// comes while the playback has the keys, would never reach it, and the next run would steer by
// itself.
TEST(BestRun, what_is_held_as_the_playback_begins_is_let_go_in_the_game) {
    BestRunDir d;
    ASSERT_EQ(d.run(300).code, 0);
    for (const char* hold : {"keydown Left", "pad dpadleft 1"}) {
        const SimResult r = runSim("--frames 301 --quiet --prefs " + shellQuote(d.prefs.string()),
                                   std::string("3 ") + hold + "\n5 click İzle\n20 tap Escape\n30 click Start\n" +
                                       "300 print tankfbx.position\n");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "tankfbx.position = (-61, -39.71, -14.5)\n") << hold;
    }
}

}  // namespace
}  // namespace zy::test
