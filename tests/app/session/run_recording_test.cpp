// A run's recording: the run alone (it replays without the session before it), bounded, checked
// whole before it plays, and what a watch refuses is not recorded.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/session/probe.h"
#include "app/session/rules_version.h"
#include "app/session/run_check.h"
#include "app/session/session.h"
#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

namespace fs = std::filesystem;

struct Dir {
    fs::path dir = tempPath("run-rec");
    fs::path prefs = dir / "p.json", best = dir / "best-run.tl";
    Dir() { fs::create_directories(dir); }
    ~Dir() { fs::remove_all(dir); }
    std::string prefsArg() const { return " --prefs " + shellQuote(prefs.string()); }
};

// Two runs: the first stopped at 300, restarted at 700, the second stopped at 1300.
const char* const kTwoRuns =
    "0 ads ready\n10 click Start\n300 set tankfbx.SürüsYap.Can 0\n700 click Restart\n"
    "1000 click Start\n1300 set tankfbx.SürüsYap.Can 0\n";

std::string answer(const std::string& out, const std::string& probe) {
    const size_t at = out.rfind(probe + " = ");
    if (at == std::string::npos) return "(none)";
    const size_t from = at + probe.size() + 3;
    return out.substr(from, out.find('\n', from) - from);
}

// The second run's recording starts at the restart's scene load, numbered from there; replayed
// alone it ends exactly where it ended in the session, with the total its results counted.
TEST(RunRecording, a_run_alone_replays_to_its_end_without_the_session_before_it) {
    Dir d;
    const fs::path run = d.dir / "run.tl";
    const SimResult r = runSim("--quiet --frames 1800 --run-out " + shellQuote(run.string()),
                               std::string(kTwoRuns) + "1799 print Results.RestartKanvası.GPText.text\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string text = readFile(run);
    ASSERT_EQ(text.rfind("# zirhli-yol recording 3 rules ", 0), 0u) << text.substr(0, 80);
    for (const char* line : {"\n0 carry random ", "\n0 carry clock ", "\n0 carry ads 1 ", "\n0 startint Rekor "})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    EXPECT_EQ(text.find("\n10 click Start\n"), std::string::npos) << "nothing of the first run";
    EXPECT_NE(text.find("\n299 click Start\n"), std::string::npos) << "frames count from the run's scene load";

    const app::RunCheck c = app::checkRun(text);
    EXPECT_TRUE(c.replays) << c.reason;
    EXPECT_EQ(c.rules, std::to_string(app::kRulesVersion));
    EXPECT_FALSE(c.day);
    EXPECT_EQ("TOTAL : " + std::to_string(c.total), answer(r.out, "Results.RestartKanvası.GPText.text"));
    EXPECT_GT(c.total, 0);
    // A day line put into an ordinary run's head claims a road the run is not on: it is no run of
    // that day's road (the day's runs are checked in day_road_test.cpp).
    std::string withDay = text;
    withDay.insert(withDay.find("\n0 seed ") + 1, "0 day 2027-01-03\n");
    const app::RunCheck day = app::checkRun(withDay);
    EXPECT_FALSE(day.day) << "a forged day";
    // A changed end is caught.
    std::string moved = text;
    moved.replace(moved.rfind("state ") + 6, 4, "0000");
    const app::RunCheck m = app::checkRun(moved);
    EXPECT_FALSE(m.replays);
    EXPECT_EQ(m.reason.rfind("does not replay", 0), 0u) << m.reason;
}

// Hostile and broken recordings are refused before a frame plays, whole, with a message that
// says which limit or which line; none takes long or ends anything.
TEST(RunRecording, a_bad_recording_is_refused_before_it_plays_saying_which_limit_or_line) {
    Dir d;
    const fs::path run = d.dir / "run.tl";
    ASSERT_EQ(runSim("--quiet --frames 800 --run-out " + shellQuote(run.string()), kTwoRuns).code, 0);
    const std::string good = readFile(run);
    const std::string head = good.substr(0, good.find("\n0 frames ") + 1);
    std::string bomb = head;  // each line claims 65536 frames in a few characters
    for (int i = 0; i < 300; ++i) bomb += std::to_string(i * 65536) + " frames 0.016666668 ___H\n";
    std::string big = head;
    while (big.size() <= (4u << 20)) big += "# " + std::string(1000, 'x') + "\n";
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"frames lines that claim more than 2^24 frames", bomb, "16777215"},
        {"more than 4 MiB", big, "too large"},
        {"a frame number that overflows", head + "9223372036854775807 click Start\n", "a frame number from 0"},
        {"a line that names nothing", head + "10 click Start\n200 print nosuch.thing\n", "no object 'nosuch'"},
        {"a truncated line", head + "320 click St", "no object 'St'"},
        {"an unknown carry item", head + "0 carry nothing 1\n", "unknown carry item"},
        {"a bad day", head + "0 day 2027-02-30\n", "'day' needs a date"},
        {"another version", "# zirhli-yol recording 3 rules 99\n" + good.substr(good.find('\n') + 1), "newer"},
    };
    for (const Case& c : cases) {
        const app::RunCheck check = app::checkRun(c.text);
        EXPECT_FALSE(check.replays) << c.what;
        EXPECT_NE(check.reason.find(c.says), std::string::npos) << c.what << ": " << check.reason;
        // The simulator refuses it too, naming the file, before the first frame.
        const fs::path f = d.dir / "bad.tl";
        std::ofstream(f, std::ios::binary) << c.text;
        const SimResult s = runSim("--quiet --frames 10 --timeline " + shellQuote(f.string()));
        EXPECT_EQ(s.code, 2) << c.what;
        EXPECT_NE(s.err.find(f.string()), std::string::npos) << c.what << ": " << s.err;
        EXPECT_EQ(s.out, "") << c.what;
    }
}

// İzle after a long session shows the run from the next frame, Geç answers at once, and what
// the viewer does during the playback is not recorded: the session's recording replays to the
// same store and the same end.
TEST(RunRecording, a_watch_starts_at_once_and_what_it_refuses_is_not_recorded) {
    Dir d;
    // A record, then a long wait on the start screen of the next run.
    ASSERT_EQ(runSim("--quiet --frames 800" + d.prefsArg(), kTwoRuns).code, 0);
    ASSERT_TRUE(fs::exists(d.best));
    const fs::path rec = d.dir / "rec.tl", again = d.dir / "again.tl";
    const SimResult a = runSim("--quiet --frames 700" + d.prefsArg() + " --record " + shellQuote(rec.string()),
                               "5 click İzle\n6 print watching\n6 print tankfbx.active\n"
                               "200 click Ses\n400 click Geç\n401 print watching\n"
                               "420 click İzle\n421 click Geç\n422 print watching\n699 print int:SesKapalı\n");
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_NE(a.out.find("watching = true"), std::string::npos) << a.out;
    EXPECT_EQ(answer(a.out, "watching"), "false") << "Geç ends it from its first frame";
    EXPECT_EQ(answer(a.out, "int:SesKapalı"), "0") << "the playback's Ses is not the game's";
    const std::string recording = readFile(rec);
    EXPECT_EQ(recording.find("click Ses"), std::string::npos) << recording;
    EXPECT_EQ(recording.find("click Geç"), std::string::npos) << recording;
    const SimResult b = runCommand(std::string(ZY_SIM_BINARY) + " --quiet --frames 700 --timeline " +
                                   shellQuote(rec.string()) + " --record " + shellQuote(again.string()));
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_EQ(answer(b.out, "int:SesKapalı"), "0");
    EXPECT_EQ(recordingEnd(readFile(again)), recordingEnd(recording));
}

// A watched best run ends by itself: after the results it stands a moment, then the start screen
// is back.
TEST(RunRecording, a_watch_returns_to_the_start_screen_by_itself_at_its_end) {
    Dir d;
    ASSERT_EQ(runSim("--quiet --frames 800" + d.prefsArg(), kTwoRuns).code, 0);
    const std::string kept = readFile(d.best);
    const size_t at = kept.rfind("# end: ") + 7;
    const int frames = std::stoi(kept.substr(at, kept.find(' ', at) - at));
    const int over = 5 + frames / 1 + 60;  // played once over, plus a second: still on its results
    const SimResult r = runSim("--quiet --frames " + std::to_string(over + 200) + d.prefsArg(),
                               "5 click İzle\n" + std::to_string(over) + " print watching\n" + std::to_string(over) +
                                   " print Results.canvas.enabled\n" + std::to_string(over + 199) +
                                   " print watching\n" + std::to_string(over + 199) + " print Start.active\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("watching = true"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Results.canvas.enabled = true"), std::string::npos) << r.out;
    EXPECT_EQ(answer(r.out, "watching"), "false") << r.out;
    EXPECT_EQ(answer(r.out, "Start.active"), "true");
}

// A playback that came in the middle of a run (the page's chosen file) hands the run back paused,
// with the resume countdown; one on the start screen leaves it as it was.
TEST(RunRecording, a_watch_that_interrupted_a_run_resumes_it_with_the_countdown) {
    Dir d;
    const fs::path run = d.dir / "run.tl";
    ASSERT_EQ(runSim("--quiet --frames 800 --run-out " + shellQuote(run.string()), kTwoRuns).code, 0);
    const std::string text = readFile(run);
    for (const bool inRun : {true, false}) {
        app::SessionDesc desc;
        desc.buildScenes = {app::defaultScenePath()};
        desc.timeline = app::parseTimeline(inRun ? "10 click Start\n" : "", "t");
        app::Session s(std::move(desc));
        s.start();
        for (int f = 0; f < 200; ++f) s.frame();
        s.watch(text, "the run");
        EXPECT_TRUE(s.watching());
        for (int f = 0; f < 30; ++f) s.frame();
        s.endWatch();
        s.frame();
        EXPECT_FALSE(s.watching());
        EXPECT_EQ(s.engine().services().app.paused(), inRun) << inRun;
        EXPECT_EQ(app::evaluate(s.engine(), "Duraklatıldı.Duraklatma.kalan"), inRun ? "3" : "0") << inRun;
    }
}

// A Geç the recorded session itself pressed (refused there: no playback showed it) reaches the
// recorded run alone: it does not end a watch of that recording.
TEST(RunRecording, a_refused_gec_in_a_recording_does_not_end_a_watch_of_it) {
    Dir d;
    const fs::path rec = d.dir / "rec.tl";
    ASSERT_EQ(runSim("--quiet --frames 120 --record " + shellQuote(rec.string()),
                     "3 click Geç\n4 click Geç\n10 click Start\n")
                  .code,
              0);
    const std::string text = readFile(rec);
    ASSERT_NE(text.find("\n3 click Geç\n"), std::string::npos) << text;
    app::SessionDesc desc;
    desc.buildScenes = {app::defaultScenePath()};
    app::Session s(std::move(desc));
    s.start();
    s.watch(text, "rec.tl");
    for (int f = 0; f < 20; ++f) s.frame();
    EXPECT_TRUE(s.watching());
}

// A stored best run that cannot be played is set aside, İzle goes and the game goes on; one that
// is no regular file is refused at once (a FIFO does not hang the start).
TEST(RunRecording, a_bad_best_run_is_set_aside_and_one_that_is_no_file_is_refused) {
    {
        Dir d;
        ASSERT_EQ(runSim("--quiet --frames 800" + d.prefsArg(), kTwoRuns).code, 0);
        std::string kept = readFile(d.best);
        kept.insert(kept.rfind("# end: "), "200 print nosuch.thing\n");
        std::ofstream(d.best) << kept;
        const SimResult r = runSim("--frames 20" + d.prefsArg(), "5 click İzle\n6 print watching\n");
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(answer(r.out, "watching"), "false");
        EXPECT_NE(r.err.find("Bu koşu izlenemiyor: "), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("the best run cannot be watched: "), std::string::npos) << "the parser's words, logged";
        EXPECT_EQ(readFile(d.dir / "best-run.tl.corrupt"), kept);
        EXPECT_FALSE(fs::exists(d.best));
    }
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
        const char* says;
    } cases[] = {
        {"a FIFO", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, "not a regular file"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "a directory"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        Dir d;
        c.make(d.best);
        const SimResult r =
            runCommand("timeout 20 " + std::string(ZY_SIM_BINARY) + " --frames 10 " + d.prefsArg() + " --timeline -",
                       "9 print İzleKanvası.canvas.enabled\n");
        EXPECT_EQ(r.code, 0) << c.what << r.err;
        EXPECT_EQ(answer(r.out, "İzleKanvası.canvas.enabled"), "false") << c.what;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
    }
}

// What names an input never becomes an output: --record's part file, --run-out, the
// screenshot; a line break in a path starts no line of the head.
TEST(RunRecording, outputs_never_name_an_input_and_a_path_starts_no_line) {
    Dir d;
    std::ofstream(d.prefs) << "{}";
    const std::string p = shellQuote(d.prefs.string());
    struct Case {
        const char* what;
        std::string args;
        const char* says;
    } cases[] = {
        {"--record whose part is the store", "--prefs " + p + ".part --record " + p, ".part, which is the preferences"},
        {"--run-out on the store", "--prefs " + p + " --run-out " + p, "--run-out"},
    };
    std::ofstream(d.dir / "p.json.part") << "{}";
    for (const Case& c : cases) {
        const SimResult r = runSim("--frames 2 " + c.args);
        EXPECT_EQ(r.code, 2) << c.what;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
    }
    EXPECT_EQ(readFile(d.dir / "p.json.part"), "{}");
    const fs::path odd = d.dir / "x\n0 setint Rekor 999999 #.tl";
    ASSERT_EQ(runSim("--quiet --frames 3 --record " + shellQuote(odd.string())).code, 0);
    EXPECT_EQ(readFile(odd).find("\n0 setint Rekor"), std::string::npos) << readFile(odd);
    const SimResult replay = runSim("--quiet --frames 3 --timeline " + shellQuote(odd.string()));
    EXPECT_EQ(replay.code, 0) << replay.err;
}

}  // namespace
}  // namespace zy::test
