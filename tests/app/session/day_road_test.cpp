// The day's road: GÜNÜN YOLU plays the road of the date the game believes it is, the same road on
// every device and a different one the next day; its run's recording names the day and carries the
// day's generator state, and the ordinary BAŞLA run does not depend on the date.
#include "app/session/day_road.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/session/run_check.h"
#include "app/session/timeline.h"
#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

namespace fs = std::filesystem;

// What a run shows of its road: the queue at its start, the road and the vehicle some seconds on,
// counted from the frame `at` its control is pressed (`verb` "GününYolu" or "Start").
std::string roadOf(const std::string& args, const std::string& head, int at = 10, const char* control = "GününYolu") {
    const std::string t = head + std::to_string(at) + " click " + control + "\n" + std::to_string(at + 10) +
                          " print Yol_yapım.Yol_Yapım.Yollar\n" + std::to_string(at + 10) + " print int:Yürü\n" +
                          std::to_string(at + 390) + " print Yol_yapım.Yol_Yapım.Yollar\n" + std::to_string(at + 390) +
                          " print tankfbx.position\n" + std::to_string(at + 390) + " print HUD.Göstergeler.Puan.text\n";
    const SimResult r = runSim("--frames " + std::to_string(at + 391) + " --quiet " + args, t);
    EXPECT_EQ(r.code, 0) << r.err;
    return r.out;
}

TEST(DayRoad, one_day_gives_every_device_the_same_road_and_another_day_another) {
    const std::string base = roadOf("--day 2027-01-03 --seed 1", "");
    ASSERT_NE(base.find("int:Yürü = 1"), std::string::npos) << "the day's run starts at once\n" << base;
    struct Case {
        const char* what;
        std::string args, head;
        int at;
        bool same;
    } cases[] = {
        {"another seed", "--day 2027-01-03 --seed 987654321", "", 10, true},
        {"a phone: touch, no quit, another screen, another store", "--day 2027-01-03 --seed 5 --size 390x844",
         "0 device touch noquit novibrate\n0 startint Rekor 5000\n0 startstr Dil en\n", 10, true},
        {"pressed later, after a while on the start screen", "--day 2027-01-03 --seed 1", "", 140, true},
        {"the next day", "--day 2027-01-04 --seed 1", "", 10, false},
        {"a year on", "--day 2028-01-03 --seed 1", "", 10, false},
    };
    for (const Case& c : cases) {
        const std::string got = roadOf(c.args, c.head, c.at);
        if (c.same)
            EXPECT_EQ(got, base) << c.what;
        else
            EXPECT_NE(got.substr(0, got.find('\n')), base.substr(0, base.find('\n'))) << c.what;
    }
}

TEST(DayRoad, the_ordinary_run_is_the_same_whatever_the_date) {
    EXPECT_EQ(roadOf("--day 2027-01-03", "", 10, "Start"), roadOf("--day 2031-07-19", "", 10, "Start"));
    EXPECT_NE(roadOf("--day 2027-01-03", "", 10, "Start"), roadOf("--day 2027-01-03", ""));
}

TEST(DayRoad, the_runs_recording_names_its_day_and_replays_to_its_end) {
    const fs::path dir = tempPath("day-road");
    fs::create_directories(dir);
    const fs::path run = dir / "run.tl";
    const SimResult r = runSim("--frames 700 --quiet --day 2027-01-03 --run-out " + shellQuote(run.string()),
                               "30 click GününYolu\n300 set tankfbx.SürüsYap.Can 0\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string text = readFile(run);
    ASSERT_NE(text.find("\n0 day 2027-01-03\n"), std::string::npos) << text.substr(0, 1500);
    const std::vector<app::Action> lines = app::parseTimeline(text, "run.tl");
    EXPECT_EQ(app::dayRoadOf(lines), std::optional<std::string>("2027-01-03"));
    // It replays alone (no --day: the recording knows) to the end it names.
    const fs::path again = dir / "again.tl";
    const std::string frames =
        text.substr(text.find("# end: ") + 7, text.find(' ', text.find("# end: ") + 7) - text.find("# end: ") - 7);
    const SimResult replay = runSim("--quiet --day 2030-02-02 --timeline " + shellQuote(run.string()) + " --frames " +
                                    frames + " --record " + shellQuote(again.string()));
    ASSERT_EQ(replay.code, 0) << replay.err;
    EXPECT_EQ(recordingEnd(readFile(again)), recordingEnd(text));
    // A head that claims another day than its generator's state is no day's road.
    std::string forged = text;
    forged.replace(forged.find("0 day 2027-01-03"), 16, "0 day 2027-01-04");
    EXPECT_EQ(app::dayRoadOf(app::parseTimeline(forged, "forged.tl")), std::nullopt);
    // What a board is told by the session's check: the real one is that day's, the forged one none.
    const app::RunCheck real = app::checkRun(text);
    EXPECT_TRUE(real.replays) << real.reason;
    EXPECT_EQ(real.day, std::optional<std::string>("2027-01-03"));
    EXPECT_EQ(app::checkRun(forged).day, std::nullopt);
    fs::remove_all(dir);
}

TEST(DayRoad, the_seed_is_the_documented_hash_and_days_go_back_over_months_and_years) {
    // FNV-1a 64 of "zirhli-yol day 2027-01-03", worked out apart from the code.
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : std::string("zirhli-yol day 2027-01-03")) h = (h ^ c) * 1099511628211ull;
    EXPECT_EQ(app::dayRoadSeed("2027-01-03"), h);
    struct Case {
        const char *day, *before;
    } cases[] = {{"2027-01-03", "2027-01-02"},
                 {"2027-03-01", "2027-02-28"},
                 {"2028-03-01", "2028-02-29"},
                 {"2027-01-01", "2026-12-31"}};
    for (const Case& c : cases) EXPECT_EQ(app::dayBefore(c.day), c.before) << c.day;
    EXPECT_TRUE(app::isDay(app::utcToday())) << app::utcToday();
}

}  // namespace
}  // namespace zy::test
