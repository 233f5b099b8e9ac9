// Runs of the shipped scene through the zirhli-sim binary, as QA and outside checks drive it.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

TEST(SimRuns, a_shield_mode_run_goes_on_for_ten_minutes_at_60_fps) {
    // Each script line starts with the frame it acts on. 36000 frames at 60 fps are 600 s, and
    // counting from 0 makes 35999 the last frame, so the prints show the state at the very end.
    const SimResult r = runSim("--frames 36000 --fps 60",
                               "0 setint Koruma 1\n"
                               "0 click Start\n"
                               "35999 print int:Yürü\n"
                               "35999 print timeScale\n"
                               "35999 print tankfbx.position\n"
                               "35999 print Camera.position\n"
                               "35999 print Results.canvas.enabled\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out.substr(0, 2000);
    EXPECT_NE(r.out.find("int:Yürü = 1\n"), std::string::npos) << r.out;
    // The pattern has no newline after the number, so a value with further digits after 1.25
    // matches too.
    EXPECT_NE(r.out.find("timeScale = 1.25"), std::string::npos) << r.out;
    // Held in its lane at its ride height; across the road wherever contacts have pushed it.
    const auto at = r.out.find("tankfbx.position = (-61, -39.71, ");
    ASSERT_NE(at, std::string::npos) << r.out;
    const float z = std::stof(r.out.substr(at + 34));
    EXPECT_GE(z, -62.0f - 2.0f);
    EXPECT_LE(z, 33.0f + 2.0f);
    // The z of -14.5 is midway between the steering bounds, (-62 + 33) / 2, so the camera does not
    // follow the vehicle across the road.
    EXPECT_NE(r.out.find("Camera.position = (-1, -11.5, -14.5)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Results.canvas.enabled = false\n"), std::string::npos) << r.out;
}

TEST(SimRuns, no_health_stops_the_run_and_the_results_canvas_comes_1_5_s_of_game_time_later) {
    // At full time scale 1.5 s of game time is 72 frames of 1/60 s.
    const SimResult r = runSim("--frames 800 --quiet",
                               "0 setint Koruma 1\n"
                               "0 click Start\n"
                               "600 set tankfbx.SürüsYap.Can 0\n"
                               "600 print int:Yürü\n"
                               "671 print Results.canvas.enabled\n"
                               "672 print Results.canvas.enabled\n"
                               "672 print timeScale\n"
                               "672 print Sesler.audio.playing\n"
                               "700 print HUD.Göstergeler.Puan.text\n"
                               "799 print HUD.Göstergeler.Puan.text\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("int:Yürü = 0\n"), std::string::npos) << r.out;
    // Both prints are matched as one string, which pins the moment: still off at frame 671 and on
    // at 672, that is 600 + 72.
    EXPECT_NE(r.out.find("Results.canvas.enabled = false\nResults.canvas.enabled = true\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("timeScale = 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Sesler.audio.playing = false\n"), std::string::npos) << r.out;
    // The clock froze when the run stopped.
    const auto first = r.out.find("HUD.Göstergeler.Puan.text = ");
    // If the first search fails, npos + 1 wraps to 0 and this search fails as well, so the one
    // assertion below covers both. Otherwise it finds the later print.
    const auto second = r.out.find("HUD.Göstergeler.Puan.text = ", first + 1);
    ASSERT_NE(second, std::string::npos) << r.out;
    // The texts up to the line end come from frames 700 and 799, so a clock still running would
    // have had 99 frames to change them.
    EXPECT_EQ(r.out.substr(first + 28, r.out.find('\n', first) - first - 28),
              r.out.substr(second + 28, r.out.find('\n', second) - second - 28));
}

}  // namespace
}  // namespace zy::test
