// The simulator's contract, driven through the real binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

namespace fs = std::filesystem;

// Both lines of frame 0 play in the order written, so the first probe already sees what the click
// stored. The control is looked at one frame later, in frame 1, which is the last of the two
// frames run.
TEST(Simulator, start_control_sets_the_run_flag_and_disappears) {
    const SimResult r =
        runSim("--frames 2 --quiet", "0 click Start\n0 print int:Yürü\n1 print Start.active\n1 print frame\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "int:Yürü = 1\nStart.active = false\nframe = 1\n");
}

// The file claims that a run is under way (flag 1). The scene must still start with the flag at 0,
// already by the first probe of frame 0, or a program ended in the middle of a run would start the
// next one moving.
TEST(Simulator, a_stored_run_flag_does_not_leak_into_a_new_scene) {
    const fs::path prefs = fs::temp_directory_path() / ("zy-sim-prefs-" + std::to_string(::getpid()) + ".json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the simulator is started on it.
    std::ofstream(prefs) << R"({"ints": {"Yürü": 1}})";
    const SimResult r = runSim("--frames 1 --quiet --prefs " + shellQuote(prefs.string()), "0 print int:Yürü\n");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "int:Yürü = 0\n");
    fs::remove(prefs);
}

// Each value is written by one line and read back by a later one. The quotes keep the space inside
// `Dus Tank` as part of one argument, and both a whole comment line and a comment after an action
// are skipped.
TEST(Simulator, timeline_actions_and_probes_round_trip) {
    const SimResult r = runSim("--frames 3 --quiet",
                               "# comment line\n"
                               "0 setint Rekor 41   # trailing comment\n"
                               "0 setstr tags \"Dus Tank\"\n"
                               "1 move Start 1.5 -2 3\n"
                               "1 print int:Rekor\n"
                               "1 print str:tags\n"
                               "1 print Start.position\n"
                               "2 deactivate Start\n"
                               "2 print Start.active\n"
                               "2 print frame\n");
    EXPECT_EQ(r.code, 0) << r.err;
    // The whole output is compared, so the order of the probes and the number format count too:
    // 1.5, -2 and 3 come back without padding zeros.
    EXPECT_EQ(r.out,
              "int:Rekor = 41\nstr:tags = Dus Tank\nStart.position = (1.5, -2, 3)\nStart.active = false\nframe = 2\n");
}

TEST(Simulator, bad_input_exits_2_with_a_message_naming_what_and_where) {
    struct Case {
        std::string args, timeline, needle;
    };
    // Two forms of message are expected. A line that is malformed in itself is named as
    // `(stdin):N:`, while a well-formed line whose object, script or field the scene does not have
    // is named as `timeline line N:`.
    const std::vector<Case> cases = {
        {"--frobnicate", "", "unknown option '--frobnicate'"},
        {"--frames", "", "--frames needs a value"},
        {"--fps 0", "", "--fps must be a number of frames a second from 0.001 to 1000000"},
        {"--scene /nonexistent/scene.json", "", "/nonexistent/scene.json: cannot read the scene file"},
        {"", "0 click Start\nthree click Start\n", "(stdin):2: a line must start with a frame number"},
        {"", "0 jump Start\n", "(stdin):1: unknown action 'jump'"},
        {"", "0 keydown Up\n", "(stdin):1: unknown key 'Up'"},
        {"", "0 move Start 1 2\n", "(stdin):1: 'move' takes 4 arguments, found 3"},
        {"", "5 click Nobody\n", "timeline line 1: no object 'Nobody'"},
        {"", "0 print Start.StartButonu.nothing\n",
         "timeline line 1: 'Start.StartButonu.nothing': StartButonu has no field 'nothing'"},
        {"", "0 set Start.Nope.x 1\n", "timeline line 1: 'Start' has no script Nope"},
        {"", "0 print Start.wings\n",
         "timeline line 1: 'Start.wings': 'Start' has no property, component or script 'wings'"},
    };
    for (auto& c : cases) {
        const SimResult r = runSim("--frames 10 --quiet " + c.args, c.timeline);
        EXPECT_EQ(r.code, 2) << c.args << " / " << c.timeline;
        // The needle may stand anywhere in stderr, so text around it can change without breaking
        // the case.
        EXPECT_NE(r.err.find(c.needle), std::string::npos) << "stderr: " << r.err << "\nwanted: " << c.needle;
    }
}

}  // namespace
}  // namespace zy::test
