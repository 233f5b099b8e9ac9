// The player's other controls: A and D beside the arrows and W beside Space, a gamepad's d-pad,
// stick, A, right trigger and Start, as timelines give them (`keydown A`, `pad <name> <value>`),
// a gamepad that goes away mid-run, and the touch of steering by halves ("YarımEkran"), left-
// handed ("SolEl") or not. A recording keeps them all and replays to the same run.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

// The run is at full speed from frame 402 on (the ramp passes 1.0): shots go.
constexpr int kAt = 450;

std::string at(int frame, const std::string& action) { return std::to_string(frame) + " " + action + "\n"; }

// The vehicle's z after holding `input` (lines at frame kAt) for 30 frames.
float zAfter(const std::string& input) {
    std::string tl = at(1, "click Start");
    if (!input.empty()) tl += at(kAt, input);
    tl += at(kAt + 30, "print tankfbx.position");
    const SimResult r = runSim("--quiet --frames " + std::to_string(kAt + 31), tl);
    EXPECT_EQ(r.code, 0) << r.err;
    const size_t comma = r.out.rfind(", ");
    return comma == std::string::npos ? 0.0f : std::stof(r.out.substr(comma + 2));
}

TEST(Controllers, the_letters_the_d_pad_and_the_stick_steer_as_the_arrows_do) {
    const float still = zAfter(""), left = zAfter("keydown Left"), right = zAfter("keydown Right");
    ASSERT_LT(left, still - 20.0f);
    ASSERT_GT(right, still + 20.0f);
    struct Case {
        std::string input;
        float expected;
    } cases[] = {
        {"keydown A", left},
        {"keydown D", right},
        {"pad dpadleft 1", left},
        {"pad dpadright 1", right},
        {"pad leftx -0.8", left},
        {"pad leftx 0.5", right},    // half way steers
        {"pad leftx -0.45", still},  // less does not
        {"pad leftx 0.1", still},    // a stick at rest
        // Two ways to one side count once.
        {"keydown Left\n" + at(kAt, "keydown A") + at(kAt, "pad dpadleft 1") + at(kAt, "pad leftx -1"), left},
        // Left and right at once cancel, whichever way each comes.
        {"keydown A\n" + at(kAt, "pad leftx 1"), still},
        // Steering by halves: a touch held on either half of the view, only with the choice made.
        {"press SolYarı\n" + at(kAt - 5, "setint YarımEkran 1"), left},
        {"press SağYarı\n" + at(kAt - 5, "setint YarımEkran 1"), right},
        {"press SolYarı", still},
        {"press SolYarı\n" + at(kAt - 5, "setint YarımEkran 1") + at(kAt - 5, "setint SolEl 1"), left},
    };
    for (const Case& c : cases) EXPECT_EQ(zAfter(c.input), c.expected) << c.input;
}

TEST(Controllers, w_the_pads_a_and_its_right_trigger_fire_once_a_press_and_start_pauses_and_resumes) {
    struct Case {
        std::string lines, probe, expected;
    } cases[] = {
        {at(kAt, "tap W"), "tankfbx.SürüsYap.Cephane", "4"},
        {at(kAt, "pad a 1"), "tankfbx.SürüsYap.Cephane", "4"},  // held: one shot
        {at(kAt, "pad righttrigger 1") + at(kAt + 5, "pad righttrigger 0") + at(kAt + 10, "pad righttrigger 1"),
         "tankfbx.SürüsYap.Cephane", "3"},
        {at(kAt, "pad a 1") + at(kAt, "tap Space"), "tankfbx.SürüsYap.Cephane", "4"},  // one press, two ways
        {at(200, "pad a 1"), "tankfbx.SürüsYap.Cephane", "5"},                         // not yet at full speed
        {at(kAt, "pad start 1"), "paused", "true"},
        // A hit's red flash along the screen's edges is drawn over the controls and takes no touch.
        {at(kAt - 1, "set GeriBildirim.GeriBildirim.flaş 0.85") + at(kAt, "click Duraklat"), "paused", "true"},
        // The fire and pause controls answer where they are, over the halves, in either hand.
        {at(kAt - 5, "setint YarımEkran 1") + at(kAt, "click Ateş"), "tankfbx.SürüsYap.Cephane", "4"},
        {at(kAt - 5, "setint YarımEkran 1") + at(kAt - 5, "setint SolEl 1") + at(kAt, "click Ateş"),
         "tankfbx.SürüsYap.Cephane", "4"},
        {at(kAt - 5, "setint YarımEkran 1") + at(kAt - 5, "setint SolEl 1") + at(kAt, "click Duraklat"), "paused",
         "true"},
        // Start again on the pause panel: the 3-2-1 countdown, then the run goes on.
        {at(kAt, "pad start 1") + at(kAt + 2, "pad start 0") + at(kAt + 4, "pad start 1"), "Sayaç.active", "true"},
        // A gamepad that goes away pauses the run; one plugged in mid-run just plays.
        {at(kAt - 10, "pad connected 1") + at(kAt, "pad connected 0"), "paused", "true"},
        {at(kAt - 10, "pad connected 1") + at(kAt - 5, "pad a 1"), "paused", "false"},
    };
    for (const Case& c : cases) {
        const std::string tl = at(1, "click Start") + c.lines + at(kAt + 20, "print " + c.probe);
        const SimResult r = runSim("--quiet --frames " + std::to_string(kAt + 21), tl);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, c.probe + " = " + c.expected + "\n") << c.lines;
    }
    // The pad's A presses the shown screen's main control: BAŞLA, then (paused) DEVAM.
    const SimResult r =
        runSim("--quiet --frames 40",
               "0 pad a 1\n2 print int:Yürü\n3 pad a 0\n10 click Duraklat\n12 pad a 1\n14 print Sayaç.active\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "int:Yürü = 1\nSayaç.active = true\n");
}

TEST(Controllers, a_recording_keeps_the_letters_and_the_pad_and_replays_to_the_same_run) {
    namespace fs = std::filesystem;
    const fs::path rec = tempPath("pad-rec.tl"), again = tempPath("pad-again.tl");
    const std::string tl = at(1, "click Start") + at(300, "pad connected 1") + at(420, "pad leftx -0.85") +
                           at(440, "pad leftx 0") + at(450, "keydown D") + at(470, "keyup D") + at(480, "tap W") +
                           at(500, "pad righttrigger 1") + at(520, "pad dpadleft 1") + at(540, "pad connected 0") +
                           at(599, "print tankfbx.position") + at(599, "print tankfbx.SürüsYap.Cephane");
    const SimResult a = runSim("--frames 600 --record " + shellQuote(rec.string()), tl);
    ASSERT_EQ(a.code, 0) << a.err;
    const std::string recording = readFile(rec);
    for (const char* line : {"\n420 pad leftx -0.85\n", "\n450 keydown D\n", "\n480 keydown W\n",
                             "\n500 pad righttrigger 1\n", "\n540 pad connected 0\n"})
        EXPECT_NE(recording.find(line), std::string::npos) << "the recording holds" << line;
    const SimResult b = runCommand(std::string(ZY_SIM_BINARY) + " --frames 600 --timeline " + shellQuote(rec.string()) +
                                   " --record " + shellQuote(again.string()));
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_EQ(b.out, a.out);
    EXPECT_EQ(recordingEnd(readFile(again)), recordingEnd(recording));
    for (const fs::path& p : {rec, again}) fs::remove(p);
}

}  // namespace
}  // namespace zy::test
