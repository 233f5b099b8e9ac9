// The player's comforts through the simulator's contract: the probes `paused` and `muted`, the
// timeline's blur and focus, `audio.playing` while sound is held back, and the sound switch
// stored in the preferences file across program starts; the vibration switch and the requests for
// vibrations and a wakeful screen (the probes `vibrations` and `keepAwake`).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

namespace fs = std::filesystem;

// The probe answers in order.
std::vector<std::string> answers(const std::string& out) {
    std::vector<std::string> v;
    std::istringstream in(out);
    std::string line;
    // A line counts as an answer when it holds " = "; other output is dropped. The whole line is
    // kept, so a comparison also checks which probe answered.
    while (std::getline(in, line))
        if (line.find(" = ") != std::string::npos) v.push_back(line);
    return v;
}

// The frame numbers leave room for the 180 frames of the resume countdown: P at 91 is still paused
// at 93 and running at 272, Devam at 282 is still paused at 283 and running at 462. Moving an
// input means moving the probes that follow it.
TEST(ComfortsContract, a_blur_pauses_a_run_and_holds_its_sound_but_only_quietens_the_start_screen) {
    const SimResult r = runSim("--frames 500 --quiet",
                               "5 blur\n"
                               "6 print paused\n"
                               "6 print Sesler.audio.playing\n"
                               "7 focus\n"
                               "10 click Start\n"
                               "60 blur\n"
                               "61 print paused\n"
                               "61 print Sesler.audio.playing\n"
                               "61 print time\n"
                               "70 focus\n"
                               "90 print paused\n"
                               "90 print time\n"
                               "91 tap P\n"
                               "93 print paused\n"
                               "272 print paused\n"
                               "280 tap Escape\n"
                               "281 print paused\n"
                               "282 click Devam\n"
                               "283 print paused\n"
                               "462 print paused\n"
                               "462 print Sesler.audio.playing\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> a = answers(r.out);
    // Stops here on a wrong count, because the checks below index into the answers and one missing
    // line would shift them.
    ASSERT_EQ(a.size(), 13u) << r.out;
    EXPECT_EQ(a[0], "paused = false") << "the start screen does not pause";
    EXPECT_EQ(a[1], "Sesler.audio.playing = true") << "its sound is only made quiet";
    EXPECT_EQ(a[2], "paused = true") << "a run does";
    EXPECT_EQ(a[3], "Sesler.audio.playing = false") << "and its sound is held back";
    EXPECT_EQ(a[5], "paused = true") << "coming back leaves it paused";
    // Answers 4 and 6 are the time at frames 61 and 90; equal text means the clock stood still for
    // those 29 frames, the return of focus at 70 included.
    EXPECT_EQ(a[6].substr(a[6].find(" = ")), a[4].substr(a[4].find(" = "))) << "no time passed";
    EXPECT_EQ(a[7], "paused = true") << "P resumes after the countdown, which holds the game";
    EXPECT_EQ(a[8], "paused = false") << "P resumes 3 s later";
    EXPECT_EQ(a[9], "paused = true") << "Escape pauses";
    EXPECT_EQ(a[10], "paused = true") << "Devam counts down first";
    EXPECT_EQ(a[11], "paused = false") << "then resumes";
    EXPECT_EQ(a[12], "Sesler.audio.playing = true");
}

// Two program starts share one file: the first turns the sound off and stores 1, the second must
// be muted at frame 0, before any click, and its click turns the sound back on.
TEST(ComfortsContract, the_sound_switch_is_stored_and_read_back_by_the_next_program_start) {
    // The process id in the name keeps test processes running at the same time off each other's
    // file.
    const fs::path prefs = fs::temp_directory_path() / ("zy-comforts-" + std::to_string(::getpid()) + ".json");
    // A file left by an earlier run that broke off would carry its stored choice into the first
    // start, which must begin unmuted.
    fs::remove(prefs);
    const std::string args = "--frames 30 --quiet --prefs " + shellQuote(prefs.string());
    const SimResult off =
        runSim(args, "0 print muted\n9 click Ayarlar\n10 click Ses\n11 print muted\n11 print int:SesKapalı\n");
    ASSERT_EQ(off.code, 0) << off.err;
    EXPECT_EQ(answers(off.out), (std::vector<std::string>{"muted = false", "muted = true", "int:SesKapalı = 1"}));
    const SimResult next =
        runSim(args, "0 print muted\n0 print Ses.SesDüğmesi.Yazı.text\n4 click Ayarlar\n5 click Ses\n6 print muted\n");
    ASSERT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(answers(next.out),
              (std::vector<std::string>{"muted = true", "Ses.SesDüğmesi.Yazı.text = SES: KAPALI", "muted = false"}));
    fs::remove(prefs);
}

// Three program starts on one preferences file: the switch on, then off, then a short one that
// reads the stored choice. The first two share the seed and the run's inputs, so the vibration
// counts differ by the switch.
TEST(ComfortsContract, hits_ask_for_vibrations_unless_the_switch_is_off_and_a_playing_run_keeps_the_screen_awake) {
    const fs::path prefs = fs::temp_directory_path() / ("zy-vibration-" + std::to_string(::getpid()) + ".json");
    fs::remove(prefs);
    // The last probes sit at frame 3000, so 3001 frames are needed for them to answer.
    const std::string args = "--frames 3001 --quiet --seed 1 --prefs " + shellQuote(prefs.string());
    // Nobody steers: the vehicle runs into what the road brings until the run ends.
    const std::string run =
        "10 click Start\n30 print keepAwake\n40 tap P\n42 print keepAwake\n"
        "44 tap P\n230 print keepAwake\n3000 print vibrations\n3000 print Results.canvas.enabled\n"
        "3000 print keepAwake\n";
    // Two probes before the shared run's six make eight answers. The resume tapped at frame 44
    // ends its countdown by about 224, ahead of the keepAwake probe at 230.
    const SimResult on = runSim(args, "0 print Titreşim.TitreşimDüğmesi.Yazı.text\n0 print keepAwake\n" + run);
    ASSERT_EQ(on.code, 0) << on.err;
    const std::vector<std::string> a = answers(on.out);
    ASSERT_EQ(a.size(), 8u) << on.out;
    EXPECT_EQ(a[0], "Titreşim.TitreşimDüğmesi.Yazı.text = TİTREŞİM: AÇIK");
    EXPECT_EQ(a[1], "keepAwake = false") << "the start screen lets the screen sleep";
    EXPECT_EQ(a[2], "keepAwake = true") << "a playing run does not";
    EXPECT_EQ(a[3], "keepAwake = false") << "a paused one does";
    EXPECT_EQ(a[4], "keepAwake = true") << "and the resumed one not";
    EXPECT_NE(a[5], "vibrations = 0") << "the hits ask for vibrations";
    // Shows that the run had ended by itself before frame 3000; without that the keepAwake answer
    // after it would say nothing about the results screen.
    EXPECT_EQ(a[6], "Results.canvas.enabled = true");
    EXPECT_EQ(a[7], "keepAwake = false") << "the results let the screen sleep";

    // The switch turned off on the start screen's settings: stored as 1, no vibration asked for, and read
    // back by the next program start.
    const SimResult off = runSim(args,
                                 "0 print keepAwake\n4 click Ayarlar\n5 click Titreşim\n6 print int:TitreşimKapalı\n"
                                 "7 click AyarlarKapat\n" +
                                     run);
    ASSERT_EQ(off.code, 0) << off.err;
    const std::vector<std::string> b = answers(off.out);
    // This start also has two probes before the run, so the indices match the first one: answer 5
    // is the vibrations again.
    ASSERT_EQ(b.size(), 8u) << off.out;
    EXPECT_EQ(b[1], "int:TitreşimKapalı = 1");
    EXPECT_EQ(b[5], "vibrations = 0");
    // The label must already read KAPALI at frame 0, and one click then stores 0, so the switch
    // works in both directions from a stored choice.
    const SimResult next = runSim("--frames 20 --quiet --prefs " + shellQuote(prefs.string()),
                                  "0 print Titreşim.TitreşimDüğmesi.Yazı.text\n4 click Ayarlar\n5 click Titreşim\n"
                                  "6 print int:TitreşimKapalı\n");
    ASSERT_EQ(next.code, 0) << next.err;
    EXPECT_EQ(answers(next.out), (std::vector<std::string>{"Titreşim.TitreşimDüğmesi.Yazı.text = TİTREŞİM: KAPALI",
                                                           "int:TitreşimKapalı = 0"}));
    fs::remove(prefs);
}

// The probes at 801 and 960 lie near both ends of the card, so a sound that began partway through
// would show as playing or as a time above 0. The one at 1100 comes 2 s after the card has gone.
TEST(ComfortsContract, no_sound_plays_while_the_advertisement_card_shows) {
    // A run (shielded until frame 400) ended on purpose, the results shown, restart with a video
    // ready: the card covers the reloaded scene for 3 s (frames 800 to 980), whose engine sound
    // waits for it to go, then plays from its start.
    const SimResult r = runSim("--frames 1200 --quiet",
                               "0 ads ready\n0 setint Koruma 1\n10 click Start\n"
                               "400 setint Koruma 0\n400 call tankfbx.SürüsYap.Çarpma\n"
                               "799 print Results.canvas.enabled\n"
                               "800 click Restart\n"
                               "801 print Sesler.audio.playing\n"
                               "801 print Sesler.audio.time\n"
                               "960 print Sesler.audio.playing\n"
                               "960 print Sesler.audio.time\n"
                               "1100 print Sesler.audio.playing\n");
    // A nonzero exit ends the test here with the simulator's error text, before missing answers
    // confuse the comparison.
    ASSERT_EQ(r.code, 0) << r.err;
    // The first answer proves that the results were up before the Restart click; otherwise no card
    // would be expected and the silence would have another cause.
    EXPECT_EQ(answers(r.out), (std::vector<std::string>{"Results.canvas.enabled = true", "Sesler.audio.playing = false",
                                                        "Sesler.audio.time = 0", "Sesler.audio.playing = false",
                                                        "Sesler.audio.time = 0", "Sesler.audio.playing = true"}));
}

}  // namespace
}  // namespace zy::test
