// The path after a run, in the shipped scene through the simulator: the run ends, the results
// count up over 3.75 s of real time, a beaten record lands in the preferences file, and the
// restart control reloads the scene only once the advertisement service has a video ready. A
// restart pressed, or the program ended, before the count-up is over still keeps the record it beat.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#include <vector>

#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::pair<std::string, std::string>> probes(const std::string& out) {
    std::vector<std::pair<std::string, std::string>> v;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find(" = ");
        if (eq != std::string::npos) v.emplace_back(line.substr(0, eq), line.substr(eq + 3));
    }
    return v;
}

// A run in shield mode ended on purpose (health 0 at frame 300), with counters worth a total of
// 178 set once it has stopped (the HUD no longer writes them), and `storedRecord` in the store.
std::string endedRun(int storedRecord) {
    return "0 setint Koruma 1\n"
           "5 click Start\n"
           "300 set tankfbx.SürüsYap.Can 0\n"
           "310 set HUD.Göstergeler.bariyers 2.95\n"
           "310 set HUD.Göstergeler.varils 15\n"
           "310 set HUD.Göstergeler.yols 41.7\n"
           "310 set HUD.Göstergeler.füzes 45\n"
           "310 set HUD.Göstergeler.tanks 75\n"
           "0 setint Rekor " +
           std::to_string(storedRecord) + "\n";
}

TEST(ResultsPath, a_finished_run_counts_up_stores_the_record_and_restarts_only_with_a_ready_video) {
    const fs::path prefs = fs::temp_directory_path() / ("zy-results-path-" + std::to_string(::getpid()) + ".json");
    fs::remove(prefs);
    // Shield mode keeps the road out of it (nothing can end the run early or add points); the run
    // is ended on purpose at full speed (health 0): the delayed stop comes 1.5 s of game time,
    // 1.2 s of real time (72 frames), later. The counters are set before their stages read them.
    const std::string timeline =
        "0 setint Koruma 1\n"
        "0 setint Rekor 100\n"
        "0 ads notready\n"
        "5 click Start\n"
        "310 set HUD.Göstergeler.bariyers 2.95\n"
        "300 set tankfbx.SürüsYap.Can 0\n"
        "301 print int:Yürü\n"
        "365 print Results.canvas.enabled\n"
        "380 set HUD.Göstergeler.varils 15\n"
        "380 set HUD.Göstergeler.yols 41.7\n"
        "380 set HUD.Göstergeler.füzes 45\n"
        "380 set HUD.Göstergeler.tanks 75\n"
        "380 print Results.canvas.enabled\n"
        "380 print timeScale\n"
        "380 print HUD.canvas.enabled\n"
        "380 print Results.RestartKanvası.GPText.text\n"
        "420 print Results.RestartKanvası.GPText.text\n"
        "500 print Results.RestartKanvası.GPText.text\n"
        "540 print Results.RestartKanvası.GPText.text\n"
        "540 print int:Rekor\n"
        "600 print Results.RestartKanvası.GPText.text\n"
        "600 print Results.RestartKanvası.TankText.text\n"
        "600 print Results.RestartKanvası.kupa.enabled\n"
        "600 print int:Rekor\n"
        "700 click Restart\n"
        "710 print Start.active\n"
        "710 print Results.canvas.enabled\n"
        "720 ads ready\n"
        "720 click Restart\n"
        "721 print Start.active\n"
        "721 print Results.canvas.enabled\n"
        "721 print HUD.Göstergeler.tanks\n"
        "721 print int:Rekor\n";
    const SimResult r = runSim("--frames 722 --quiet --prefs " + shellQuote(prefs.string()), timeline);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::pair<std::string, std::string>> want = {
        {"int:Yürü", "0"},
        {"Results.canvas.enabled", "false"},  // frame 365: the delayed stop is still to come
        {"Results.canvas.enabled", "true"},
        {"timeScale", "0"},
        {"HUD.canvas.enabled", "false"},
        {"Results.RestartKanvası.GPText.text", "TOTAL : 2"},    // barriers
        {"Results.RestartKanvası.GPText.text", "TOTAL : 17"},   // 0.8 s: barrels
        {"Results.RestartKanvası.GPText.text", "TOTAL : 58"},   // 2.1 s: road
        {"Results.RestartKanvası.GPText.text", "TOTAL : 103"},  // 2.8 s: rockets
        {"int:Rekor", "100"},
        {"Results.RestartKanvası.GPText.text", "TOTAL : 178"},  // 3.8 s: tanks
        {"Results.RestartKanvası.TankText.text", "50 x 1 : 75"},
        {"Results.RestartKanvası.kupa.enabled", "true"},
        {"int:Rekor", "178"},
        {"Start.active", "false"},  // no video ready: the press changed nothing
        {"Results.canvas.enabled", "true"},
        {"Start.active", "true"},  // reloaded
        {"Results.canvas.enabled", "false"},
        {"HUD.Göstergeler.tanks", "0"},
        {"int:Rekor", "178"},
    };
    EXPECT_EQ(probes(r.out), want);
    std::ifstream in(prefs);
    ASSERT_TRUE(in) << "no preferences file";
    EXPECT_EQ(nlohmann::json::parse(in).at("ints").at("Rekor"), 178) << "the record is on disk";
    fs::remove(prefs);
}

// The run ends as above; the restart is pressed while the count-up is still on its first lines,
// with a video ready. The record the run beat is stored all the same (in the file too), and a run
// that beat nothing leaves the stored record alone.
TEST(ResultsPath, a_restart_pressed_during_the_count_up_keeps_the_record_it_beat) {
    struct Case {
        int restartAt;  // frame of the press (the screen shows from frame 372 on)
        int stored, want;
    };
    for (const Case& c : {Case{380, 100, 178}, Case{420, 100, 178}, Case{540, 100, 178}, Case{380, 500, 500}}) {
        const fs::path prefs = fs::temp_directory_path() / ("zy-results-early-" + std::to_string(::getpid()) + ".json");
        fs::remove(prefs);
        std::string timeline = endedRun(c.stored) + "0 ads ready\n";
        timeline += std::to_string(c.restartAt - 1) + " print Results.canvas.enabled\n";
        for (const char* action : {" click Restart\n", " print Start.active\n", " print int:Rekor\n"})
            timeline += std::to_string(c.restartAt) + action;
        const SimResult r = runSim(
            "--frames " + std::to_string(c.restartAt + 1) + " --quiet --prefs " + shellQuote(prefs.string()), timeline);
        ASSERT_EQ(r.code, 0) << r.err;
        const std::vector<std::pair<std::string, std::string>> want = {
            {"Results.canvas.enabled", "true"},
            {"Start.active", "true"},  // reloaded
            {"int:Rekor", std::to_string(c.want)},
        };
        EXPECT_EQ(probes(r.out), want) << "restart at frame " << c.restartAt;
        std::ifstream in(prefs);
        ASSERT_TRUE(in) << "no preferences file";
        EXPECT_EQ(nlohmann::json::parse(in).at("ints").at("Rekor"), c.want) << "restart at frame " << c.restartAt;
        fs::remove(prefs);
    }
}

// The run ends as above and the program ends while the count-up is still on its first lines:
// the simulator's last frame comes (what quitting, by Escape here, or closing the window is on
// the desktop). The record the run beat is stored all the same, in the file too, and one it did
// not beat is left alone.
TEST(ResultsPath, the_program_ending_during_the_count_up_keeps_the_record_it_beat) {
    struct Case {
        int endAt;  // frames run (the screen shows from frame 372 on)
        int stored, want;
    };
    for (const Case& c : {Case{380, 100, 178}, Case{540, 100, 178}, Case{380, 500, 500}}) {
        const fs::path prefs = fs::temp_directory_path() / ("zy-results-quit-" + std::to_string(::getpid()) + ".json");
        fs::remove(prefs);
        std::string timeline = endedRun(c.stored);
        const std::string last = std::to_string(c.endAt - 1);
        timeline += last + " tap Escape\n" + last + " print Results.RestartKanvası.TankText.text\n" + last +
                    " print int:Rekor\n";
        const SimResult r =
            runSim("--frames " + std::to_string(c.endAt) + " --quiet --prefs " + shellQuote(prefs.string()), timeline);
        ASSERT_EQ(r.code, 0) << r.err;
        const std::vector<std::pair<std::string, std::string>> want = {
            {"Results.RestartKanvası.TankText.text", ""},  // still counting up
            {"int:Rekor", std::to_string(c.stored)},
        };
        EXPECT_EQ(probes(r.out), want) << "ending at frame " << c.endAt;
        std::ifstream in(prefs);
        ASSERT_TRUE(in) << "no preferences file";
        EXPECT_EQ(nlohmann::json::parse(in).at("ints").at("Rekor"), c.want) << "ending at frame " << c.endAt;
        fs::remove(prefs);
    }
}

}  // namespace
}  // namespace zy::test
