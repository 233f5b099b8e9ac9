// Record and replay: what a run received, written with --record, replays in the simulator to the
// same engine log, the same final preferences and the same final state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

namespace fs = std::filesystem;

nlohmann::json readJson(const fs::path& p) { return nlohmann::json::parse(readFile(p)); }

TEST(RecordReplay, a_simulator_run_replays_to_the_same_log_preferences_and_state) {
    const fs::path start = tempPath("rec-start.json"), replayed = tempPath("rec-replayed.json");
    const fs::path rec = tempPath("rec.tl"), again = tempPath("rec-again.tl");
    std::ofstream(start) << R"({"ints": {"Rekor": 100, "SesKapalı": 1}, "strings": {"ad": "Dus  Tank"}})";
    // The autopilot plays; the timeline adds inputs of every kind and probes on top. Frame times and
    // the arrow and Space keys go in `frames` lines; the rest are lines of their own.
    const std::string timeline =
        "0 print int:Rekor\n"
        "0 print str:ad\n"
        "150 tap Space\n"
        "300 blur\n"
        "320 focus\n"
        "321 click Devam\n"  // a blur during a run pauses it
        "400 ads notready\n"
        "500 ads ready\n"
        "900 setint Koruma 1\n"
        "2999 print tankfbx.position\n";
    const SimResult a = runSim("--autopilot --frames 3000 --seed 5 --prefs " + shellQuote(start.string()) +
                                   " --record " + shellQuote(rec.string()),
                               timeline);
    ASSERT_EQ(a.code, 0) << a.err;
    const std::string recording = readFile(rec);
    EXPECT_NE(recording.find("zirhli-sim --timeline " + rec.string() + " --frames 3000"), std::string::npos)
        << "the header tells how to replay it";
    for (const char* line : {"\n0 seed 5\n", "\n0 startint Rekor 100\n", "\n0 startstr ad \"Dus  Tank\"\n",
                             "\n10 click Start\n", "\n0 frames 0.016666668 ", "\n300 blur\n", "\n320 focus\n",
                             "\n400 ads notready\n", "\n900 setint Koruma 1\n"})
        EXPECT_NE(recording.find(line), std::string::npos) << "the recording holds" << line;

    const SimResult b =
        runCommand(std::string(ZY_SIM_BINARY) + " --timeline " + shellQuote(rec.string()) + " --frames 3000 --prefs " +
                   shellQuote(replayed.string()) + " --record " + shellQuote(again.string()));
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_EQ(b.out, a.out) << "the same log and probe answers";
    EXPECT_GT(a.out.size(), 100u);
    EXPECT_EQ(readJson(replayed), readJson(start)) << "the same final preferences";
    EXPECT_FALSE(recordingEnd(recording).empty());
    EXPECT_EQ(recordingEnd(readFile(again)), recordingEnd(recording)) << "the same final state";
    for (const fs::path& p : {start, replayed, rec, again}) fs::remove(p);
}

TEST(RecordReplay, the_seed_line_stands_for_the_seed_option_and_another_seed_ends_elsewhere) {
    const fs::path a = tempPath("seed-a.tl"), b = tempPath("seed-b.tl"), c = tempPath("seed-c.tl");
    ASSERT_EQ(runSim("--autopilot --frames 900 --quiet --seed 7 --record " + shellQuote(a.string())).code, 0);
    ASSERT_EQ(runSim("--autopilot --frames 900 --quiet --record " + shellQuote(b.string()), "0 seed 7\n").code, 0);
    ASSERT_EQ(runSim("--autopilot --frames 900 --quiet --record " + shellQuote(c.string()), "0 seed 8\n").code, 0);
    EXPECT_EQ(recordingEnd(readFile(a)), recordingEnd(readFile(b)));
    EXPECT_NE(recordingEnd(readFile(a)), recordingEnd(readFile(c)));
    for (const fs::path& p : {a, b, c}) fs::remove(p);
}

TEST(RecordReplay, a_recording_that_cannot_be_written_is_refused_before_the_run) {
    const SimResult r = runSim("--frames 1 --record /no/such/folder/run.tl");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("cannot write the recording /no/such/folder/run.tl"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zy::test

namespace zy::test {
namespace {

namespace fs = std::filesystem;

// A record path that names a file the run reads is refused before anything is touched, however it
// is spelt (the same path, another path to it, a link to it); the file keeps what it held.
TEST(RecordReplay, a_recording_is_never_written_over_the_scene_the_preferences_or_the_timeline) {
    const fs::path dir = tempPath("rec-targets");
    fs::create_directories(dir / "sub");
    const fs::path prefs = dir / "p.json", scene = dir / "s.json", timeline = dir / "t.tl";
    const std::string prefsText = R"({"ints": {"Rekor": 77}, "strings": {}})";
    const std::string sceneText = readFile(std::string(ZY_TEST_DATA) + "/render_scene.json");
    const std::string timelineText = "0 print int:Rekor\n";
    std::ofstream(prefs) << prefsText;
    std::ofstream(scene) << sceneText;
    std::ofstream(timeline) << timelineText;
    fs::create_symlink(prefs, dir / "link.json");
    const std::string p = shellQuote(prefs.string()), s = shellQuote(scene.string()), t = shellQuote(timeline.string());
    struct Case {
        std::string args, names;
    } cases[] = {
        {"--prefs " + p + " --record " + p, "preferences file"},
        {"--prefs " + p + " --record " + shellQuote((dir / "sub" / ".." / "p.json").string()), "preferences file"},
        {"--prefs " + p + " --record " + shellQuote((dir / "link.json").string()), "preferences file"},
        {"--scene " + s + " --record " + s, "scene"},
        {"--timeline " + t + " --record " + t, "timeline"},
    };
    for (const Case& c : cases) {
        const SimResult r = runSim("--frames 3 " + c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.err.find("names the " + c.names), std::string::npos) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.names == "scene"      ? scene.string()
                             : c.names == "timeline" ? timeline.string()
                                                     : prefs.string()),
                  std::string::npos)
            << "the message names the file it would replace: " << r.err;
    }
    EXPECT_EQ(readFile(prefs), prefsText);
    EXPECT_EQ(readFile(scene), sceneText);
    EXPECT_EQ(readFile(timeline), timelineText);
    fs::remove_all(dir);
}

// The recording goes to "<file>.part" while the run goes and replaces the file only at its end:
// a run killed part-way leaves the old recording whole and what it got so far beside it.
TEST(RecordReplay, a_recording_replaces_its_file_only_when_the_run_ends) {
    const fs::path rec = tempPath("rec-part.tl"), part = rec.string() + ".part";
    std::ofstream(rec) << "0 print frame\n";
    const SimResult r = runCommand("timeout -s KILL 1 " + std::string(ZY_SIM_BINARY) +
                                   " --autopilot --quiet --frames 100000000 --record " + shellQuote(rec.string()));
    EXPECT_NE(r.code, 0) << "killed";
    EXPECT_EQ(readFile(rec), "0 print frame\n") << "the old file stands";
    const std::string got = readFile(part);
    EXPECT_NE(got.find("\n0 seed 1\n"), std::string::npos) << "the part holds the run so far";
    EXPECT_EQ(got.find("# end:"), std::string::npos);
    // Replaying the recording as its own input, and recording that elsewhere, works; a finished
    // run puts its recording in place and leaves no part.
    ASSERT_EQ(runSim("--autopilot --quiet --frames 30 --record " + shellQuote(rec.string())).code, 0);
    EXPECT_NE(readFile(rec).find("# end: 30 frames"), std::string::npos);
    EXPECT_FALSE(fs::exists(part));
    fs::remove(rec);
    fs::remove(part);
}

}  // namespace
}  // namespace zy::test
