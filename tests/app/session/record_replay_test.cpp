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
    // The autopilot plays; the timeline adds inputs of every kind and probes on top.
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
                             "\n10 click Start\n", "\n150 keydown Space\n", "\n151 keyup Space\n", "\n300 blur\n",
                             "\n320 focus\n", "\n400 ads notready\n", "\n900 setint Koruma 1\n"})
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
