// The results screen: the five lines and the total over 3.75 s of real time, the record rule, and
// the mended stage order under long frames. And the warning that hides once the run speeds up.
#include "game/hud/results.h"

#include "game/common/keys.h"
#include "game/hud/gauges.h"
#include "platform/audio/audio.h"
#include "platform/foundation/prefs.h"
#include "tests/support/game_fixture.h"

namespace zy::test {
namespace {

// Plays the results screen in a small rig scene: a test writes the HUD's counters, calls stop() to
// freeze game time and enable the canvas, then feeds frames of chosen length and reads the texts,
// the tick count, the trophy and the stored record. The stages run in a fixed order, barriers,
// barrels, road, rockets, tanks, and each adds its points to the total, which is compared with the
// record at the end. A second, separate fixture covers the warning that hides with rising game
// speed.
class ResultsTest : public GameTest {
protected:
    void SetUp() override { load(rig()); }
    game::Göstergeler& hud() { return get<game::Göstergeler>("HUD"); }
    std::string line(const char* label) { return get<Text>(label).text; }
    std::vector<std::string> lines() {
        // Stage order, with the running total last; the expected lists below rely on it.
        return {line("bartext"), line("vartext"), line("yoltext"), line("roktext"), line("tanktext"), line("gptext")};
    }
    void counters(float bar, float var, float yol, float rok, float tank) {
        hud().bariyers = bar;
        hud().varils = var;
        hud().yols = yol;
        hud().füzes = rok;
        hud().tanks = tank;
    }
    // The run is over: the delayed stop froze the game and enabled the screen.
    void stop() {
        // With game time at a standstill, only real time can move the stages on.
        engine.services().time.setTimeScale(0.0f);
        get<Canvas>("Results").setEnabled(true);
    }
    // Each stage plays this source once, so the play count tells how many stages have run and
    // betrays one that runs twice.
    unsigned ticks() { return get<AudioSource>("Results").playSerial(); }
    bool trophy() { return get<Image>("kupa").enabled(); }
    // The text a line holds in the rig until its stage writes it.
    const std::string dash = "-";
};

TEST_F(ResultsTest, the_categories_appear_one_by_one_over_3_75_s_of_real_time) {
    // Fractions are cut off, not rounded: 2.95 counts as 2 and 41.7 as 41, so the full total is 2
    // + 15 + 41 + 45 + 75 = 178.
    counters(2.95f, 15, 41.7f, 45, 75);
    frames(30, 1.0f / 60);
    EXPECT_EQ(lines(), std::vector<std::string>(6, dash)) << "dormant while the canvas is disabled";
    stop();
    const std::vector<std::pair<float, std::vector<std::string>>> expected = {
        {0.5f, {"1 x 2 : 2", dash, dash, dash, dash, "TOTAL : 2"}},
        {1.0f, {"1 x 2 : 2", "5 x 3 : 15", dash, dash, dash, "TOTAL : 17"}},
        {2.0f, {"1 x 2 : 2", "5 x 3 : 15", "1 x 41 : 41", dash, dash, "TOTAL : 58"}},
        {2.5f, {"1 x 2 : 2", "5 x 3 : 15", "1 x 41 : 41", "15 x 3 : 45", dash, "TOTAL : 103"}},
        {3.5f, {"1 x 2 : 2", "5 x 3 : 15", "1 x 41 : 41", "15 x 3 : 45", "50 x 1 : 75", "TOTAL : 178"}},
    };
    // Adding up 1/60 in floats can fall just short of a mark and cost one more frame, so each
    // expected list has to hold at its time and slightly after it.
    float shown = 0;
    for (auto& [at, want] : expected) {
        while (shown < at) {
            frames(1, 1.0f / 60);
            shown += 1.0f / 60;
        }
        EXPECT_EQ(lines(), want) << "at " << at << " s";
    }
    EXPECT_EQ(ticks(), 5u) << "one tick per category";
    EXPECT_FALSE(get<Canvas>("HUD").enabled());
    EXPECT_FALSE(get<Canvas>("Butonlar").enabled());
    // The script keeps the points as whole numbers, already cut, and these are what the total
    // sums.
    const auto& rk = get<game::RestartKanvası>("Results");
    EXPECT_EQ(std::vector<int32_t>({rk.bar, rk.var, rk.yol, rk.rok, rk.tank}),
              std::vector<int32_t>({2, 15, 41, 45, 75}));
    EXPECT_EQ(engine.services().prefs.getInt(game::keys::Rekor), 178);
    EXPECT_TRUE(trophy());
    frames(120, 1.0f / 60);
    EXPECT_EQ(ticks(), 5u) << "no stage runs twice";
    EXPECT_TRUE(errors().empty()) << errors()[0];
}

// The middle number is an integer division that drops the remainder towards zero, while the last
// one keeps the full points: 75 / 50 shows 1 beside 75, and -7 / 5 shows -1 beside -7. The count
// times the weight therefore need not equal the points.
TEST_F(ResultsTest, counts_divide_by_the_line_weight_and_the_tank_line_by_50) {
    struct Case {
        int32_t weight, points;
        std::string text;
    };
    for (const Case& c : {Case{1, 2, "1 x 2 : 2"}, Case{5, 15, "5 x 3 : 15"}, Case{15, 45, "15 x 3 : 45"},
                          Case{50, 25, "50 x 0 : 25"}, Case{50, 75, "50 x 1 : 75"}, Case{5, -7, "5 x -1 : -7"}})
        EXPECT_EQ(game::RestartKanvası::line(c.weight, c.points), c.text);
}

TEST_F(ResultsTest, an_equal_total_keeps_the_record_and_one_more_stores_it_with_the_trophy) {
    struct Case {
        int32_t stored;
        bool beaten;
    };
    // The run always totals 178. Only a strictly greater total replaces the record, so a stored
    // 178 stays without a trophy and a stored 177 gives way.
    for (const Case& c : {Case{178, false}, Case{177, true}, Case{500, false}}) {
        engine.services().prefs.setInt(game::keys::Rekor, c.stored);
        // The preferences outlive the reload, so the record set above is there for the fresh
        // screen, whose lines and trophy start over.
        load(rig());
        counters(2.95f, 15, 41.7f, 45, 75);
        stop();
        frames(240, 1.0f / 60);
        EXPECT_EQ(engine.services().prefs.getInt(game::keys::Rekor), c.beaten ? 178 : c.stored) << c.stored;
        EXPECT_EQ(trophy(), c.beaten) << c.stored;
    }
}

// A total of 0 does not beat a missing record, so the key is not even created. The lines still
// change from the dash to zeros, which shows that the stages ran.
TEST_F(ResultsTest, all_zero_shows_zero_lines_and_writes_no_record) {
    stop();
    frames(240, 1.0f / 60);
    EXPECT_EQ(lines(), (std::vector<std::string>{"1 x 0 : 0", "5 x 0 : 0", "1 x 0 : 0", "15 x 0 : 0", "50 x 0 : 0",
                                                 "TOTAL : 0"}));
    EXPECT_FALSE(engine.services().prefs.hasKey(game::keys::Rekor));
    EXPECT_FALSE(trophy());
}

TEST_F(ResultsTest, a_long_frame_still_reveals_every_stage_it_carried_past_in_order) {
    counters(2.95f, 15, 41.7f, 45, 75);
    stop();
    // The frame lengths add up to 0.5, 0.755, 1.7 and 6.7 s. A stage whose moment falls inside a
    // long frame is made up for in that frame, before any later stage. Were the barrels skipped at
    // 1.7 s, the road total would read 43 instead of 58.
    frames(1, 0.5f);  // 0.5: barriers
    EXPECT_EQ(ticks(), 1u);
    frames(1, 0.255f);  // 0.755: in the gap, nothing new
    EXPECT_EQ(line("vartext"), dash);
    EXPECT_EQ(ticks(), 1u);
    frames(1, 0.945f);  // 1.7: the barrels' window went by; barrels, then road
    EXPECT_EQ(line("vartext"), "5 x 3 : 15");
    EXPECT_EQ(line("yoltext"), "1 x 41 : 41");
    EXPECT_EQ(line("gptext"), "TOTAL : 58") << "the road total includes the barrels";
    EXPECT_EQ(ticks(), 3u);
    frames(1, 5.0f);  // far past the end: rockets and tanks, and the record from the full total
    EXPECT_EQ(lines(), (std::vector<std::string>{"1 x 2 : 2", "5 x 3 : 15", "1 x 41 : 41", "15 x 3 : 45", "50 x 1 : 75",
                                                 "TOTAL : 178"}));
    EXPECT_EQ(engine.services().prefs.getInt(game::keys::Rekor), 178);
    EXPECT_TRUE(trophy());
}

// One frame longer than the whole sequence must still run five separate stages: the total is 0 + 5
// + 3 + 15 + 25 = 48, with five ticks.
TEST_F(ResultsTest, a_single_hitch_over_the_whole_screen_reveals_everything_at_once) {
    counters(0.1f, 5, 3.2f, 15, 25);
    stop();
    frames(1, 4.0f);
    EXPECT_EQ(lines(), (std::vector<std::string>{"1 x 0 : 0", "5 x 1 : 5", "1 x 3 : 3", "15 x 1 : 15", "50 x 0 : 25",
                                                 "TOTAL : 48"}));
    EXPECT_EQ(ticks(), 5u);
    EXPECT_EQ(engine.services().prefs.getInt(game::keys::Rekor), 48);
}

TEST_F(ResultsTest, the_screen_follows_real_time_even_while_the_game_still_runs) {
    counters(1, 10, 1, 1, 1);
    engine.services().time.setTimeScale(0.25f);
    get<Canvas>("Results").setEnabled(true);
    // The barrels are still missing at 0.76 s and appear with the next frame, at 0.78 s. By game
    // time only about 0.2 s would have passed by then, too little for even the first stage.
    frames(38, 0.02f);  // 0.76 s of real time, 0.19 s of game time
    EXPECT_EQ(line("vartext"), dash);
    frames(1, 0.02f);
    EXPECT_EQ(line("vartext"), "5 x 2 : 10");
}

// A counter beyond the 32-bit range is held at its end, and so is every total it is part of:
// the total never wraps round to a negative number, and the record compares the held total.
TEST_F(ResultsTest, counters_and_totals_beyond_the_32_bit_range_are_held_at_its_ends) {
    // 3e9 is held at 2147483647 before the sum, and adding the 5 barrel points must leave the
    // total there.
    counters(3e9f, 5, 0, 0, 0);
    stop();
    frames(240, 1.0f / 60);
    EXPECT_EQ(line("bartext"), "1 x 2147483647 : 2147483647");
    EXPECT_EQ(line("gptext"), "TOTAL : 2147483647");
    EXPECT_EQ(engine.services().prefs.getInt(game::keys::Rekor), 2147483647);
    EXPECT_TRUE(trophy());

    // The record from the first half would hide the result of the second, so it is put back to 0.
    // The negative total stays at the lower end and does not beat it.
    engine.services().prefs.setInt(game::keys::Rekor, 0);
    load(rig());
    counters(-3e9f, -5, 0, 0, 0);
    stop();
    frames(240, 1.0f / 60);
    EXPECT_EQ(line("gptext"), "TOTAL : -2147483648");
    EXPECT_EQ(engine.services().prefs.getInt(game::keys::Rekor), 0);
    EXPECT_FALSE(trophy());
}

// What the restart calls before it reloads the scene: the pending stages at once, in order.
TEST_F(ResultsTest, settling_writes_every_pending_line_and_the_record_only_while_the_screen_shows) {
    counters(2.95f, 15, 41.7f, 45, 75);
    auto& rk = get<game::RestartKanvası>("Results");
    // The hook is run through the engine, outside any frame, so no real time passes and whatever
    // appears comes from the call itself.
    auto settle = [&] { engine.runHook(rk, "Kalanları_Yaz", [&] { rk.Kalanları_Yaz(); }); };
    settle();
    EXPECT_EQ(lines(), std::vector<std::string>(6, dash)) << "the run is not over: nothing to settle";
    EXPECT_FALSE(engine.services().prefs.hasKey(game::keys::Rekor));
    stop();
    frames(60, 1.0f / 60);  // 1 s: barriers and barrels are out
    ASSERT_EQ(ticks(), 2u);
    settle();
    EXPECT_EQ(lines(), (std::vector<std::string>{"1 x 2 : 2", "5 x 3 : 15", "1 x 41 : 41", "15 x 3 : 45", "50 x 1 : 75",
                                                 "TOTAL : 178"}));
    EXPECT_EQ(ticks(), 5u);
    EXPECT_EQ(engine.services().prefs.getInt(game::keys::Rekor), 178);
    EXPECT_TRUE(trophy());
    // With nothing pending, a second call changes nothing, and the frames after it find no stage
    // left to run.
    settle();
    frames(240, 1.0f / 60);
    EXPECT_EQ(ticks(), 5u) << "no stage runs twice";
    EXPECT_TRUE(errors().empty()) << errors()[0];
}

class WarningTest : public GameTest {};

// The comparison is strict, and 0.75 is exact in a float, so the boundary itself can be tested.
// Hiding is one-way: dropping the time scale back to 0 does not bring the warning back.
TEST_F(WarningTest, the_warning_hides_on_the_first_frame_above_0_75_and_stays_hidden) {
    load(json::array({object("Uyarı", {{"scripts", json::array({script("UyarıKapat")})}})}));
    EXPECT_EQ(get<game::UyarıKapat>("Uyarı").a, 10);
    engine.services().time.setTimeScale(0.75f);
    frames(3);
    EXPECT_TRUE(obj("Uyarı").activeSelf()) << "not at exactly 0.75";
    engine.services().time.setTimeScale(0.7525f);
    frames(1);
    EXPECT_FALSE(obj("Uyarı").activeSelf());
    engine.services().time.setTimeScale(0.0f);
    frames(3);
    EXPECT_FALSE(obj("Uyarı").activeSelf());
}

}  // namespace
}  // namespace zy::test
