// The simulator refuses timelines and numbers it cannot play, whole: exit 2, a message naming what
// and where, and nothing of a failed probe on stdout.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

namespace fs = std::filesystem;

// On POSIX systems a directory can often be opened for reading and fails just when it is read, so
// checking the open alone could pass a folder off as an empty timeline. The message is compared
// whole, with the path in it.
TEST(SimulatorInput, a_folder_given_as_the_timeline_is_refused) {
    const fs::path dir = fs::temp_directory_path() / ("zy-sim-dir-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const SimResult r = runSim("--frames 1 --quiet --timeline " + shellQuote(dir.string()));
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "zirhli-sim: cannot read the timeline " + dir.string() + ": it is a directory\n");
    fs::remove_all(dir);
}

// The good probe before the failing one keeps its output although the exit code is 2. Of the
// failing one not even the name and the equals sign may appear, so a reader of stdout does not
// meet half a line.
TEST(SimulatorInput, a_probe_that_fails_prints_nothing_of_its_line) {
    const SimResult r = runSim("--frames 2 --quiet", "0 print frame\n0 print Nobody.position\n");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "frame = 0\n");
    EXPECT_NE(r.err.find("timeline line 2: 'Nobody.position': no object 'Nobody'"), std::string::npos) << r.err;
}

// Each kind of bad number needs its own case. NaN compares false with everything, so a test for
// "below the minimum or above the maximum" lets it through, and 1e30 is finite even as a float, so
// a finiteness check alone would accept it.
TEST(SimulatorInput, numbers_that_are_not_finite_or_far_out_of_range_are_refused) {
    struct Case {
        std::string args, timeline, needle;
    };
    const std::string fps = "--fps must be a number of frames a second from 0.001 to 1000000";
    const std::vector<Case> cases = {
        {"--fps 1e-300", "", fps},
        {"--fps inf", "", fps},
        {"--fps nan", "", fps},
        {"--fps 1e300", "", fps},
        {"", "0 dt inf\n", "(stdin):1: 'dt' needs a duration in seconds from 0 to 1000, not 'inf'"},
        {"", "0 dt nan\n", "(stdin):1: 'dt' needs a duration in seconds from 0 to 1000, not 'nan'"},
        {"", "0 dt 1e30\n", "(stdin):1: 'dt' needs a duration in seconds from 0 to 1000, not '1e30'"},
        {"", "0 move Start nan nan nan\n",
         "(stdin):1: 'move' needs three numbers x y z from -1000000 to 1000000, not 'nan'"},
        {"", "0 move Start 0 -inf 0\n",
         "(stdin):1: 'move' needs three numbers x y z from -1000000 to 1000000, not '-inf'"},
        {"", "0 move Start 0 0 1e30\n",
         "(stdin):1: 'move' needs three numbers x y z from -1000000 to 1000000, not '1e30'"},
        {"", "0 set HUD.Göstergeler.yols nan\n", "timeline line 1: 'nan' is not a number"},
    };
    for (const Case& c : cases) {
        const SimResult r = runSim("--frames 2 --quiet " + c.args, c.timeline);
        EXPECT_EQ(r.code, 2) << c.args << " / " << c.timeline;
        EXPECT_NE(r.err.find(c.needle), std::string::npos) << "stderr: " << r.err << "\nwanted: " << c.needle;
        // The refusal leaves stdout empty, whether the number came as an option or in the
        // timeline.
        EXPECT_EQ(r.out, "") << c.args << " / " << c.timeline;
    }
    // The edges themselves still play.
    const SimResult ok =
        runSim("--frames 2 --quiet --fps 0.001", "0 dt 1000\n1 dt 0\n1 move Start -1000000 0 1e6\n1 print frame\n");
    // The limits are inclusive: 0.001 frames a second is a frame of 1000 s, the same length as the
    // longest `dt`, and a `dt` of 0 is accepted too. The exponent form 1e6 is read as the upper
    // limit for a position.
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_EQ(ok.out, "frame = 1\n");
}

}  // namespace
}  // namespace zy::test
