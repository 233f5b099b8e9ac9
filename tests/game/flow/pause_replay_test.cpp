// A paused run through the simulator is the same run with the pause cut out: the same engine log,
// the same end state, whatever was pressed while the pause panel was up (a control under the panel
// does not even answer: the log says so).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

// The run's inputs; `pauseFrames` frames of pause from frame 200 (the clicks on the pause and
// resume controls, and the 180 frames of the resume countdown) push every later input back by as
// many frames.
std::string timeline(int pauseFrames) {
    auto at = [&](int f) { return std::to_string(f < 200 ? f : f + pauseFrames); };
    std::string t = "10 click Start\n100 keydown Right\n130 keyup Right\n";
    if (pauseFrames > 0) {
        t += "200 click Duraklat\n";
        t += "230 tap Left\n";   // keys and the steering controls do nothing while paused
        t += "231 click Sol\n";  // the panel's curtain covers it: a player's touch cannot reach it
        t += std::to_string(200 + pauseFrames - 180) + " click Devam\n";  // the game goes on 3 s later
    }
    t += at(300) + " keydown Left\n" + at(330) + " keyup Left\n" + at(400) + " tap Space\n";
    const std::string last = at(1499);
    for (const char* p : {"time", "tankfbx.position", "HUD.Göstergeler.yols", "tankfbx.SürüsYap.Cephane",
                          "HUD.Göstergeler.GelenPuan", "int:Yürü"})
        t += last + " print " + p + "\n";
    return t;
}

TEST(PauseReplay, a_paused_run_replayed_with_the_pause_cut_out_gives_the_same_log) {
    const SimResult straight = runSim("--frames 1500", timeline(0));
    const SimResult paused = runSim("--frames 1770", timeline(270));
    ASSERT_EQ(straight.code, 0) << straight.err;
    ASSERT_EQ(paused.code, 0) << paused.err;
    EXPECT_NE(straight.out.find("tankfbx.position = "), std::string::npos);
    EXPECT_EQ(paused.out,
              "timeline frame 231: click Sol does not reach the control ('Perde' covers it)\n" + straight.out);
}

}  // namespace
}  // namespace zy::test
