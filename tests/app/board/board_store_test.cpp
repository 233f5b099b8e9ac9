// The store on SQLite: one run per recording, claims that run out, the board's order, one ranked
// run per end state, the schema's migrations, a run whose verifications never end.
#include <gtest/gtest.h>

#include "app/board/store.h"
#include "app/board/workers.h"
#include "tests/support/run_sim.h"

namespace zy::board {
namespace {

// Drives the SQLite run store through its whole cycle: submit queues a recording, claim lends it
// to a worker until a given time, and finish writes the verdict that run and board then report.
// The helpers here build submissions and verdicts, and the fixture gives each test a database in
// its own directory. Times are mostly small invented numbers passed in by the tests, so a claim
// expires without waiting. One test puts Workers and a fake Verifier on top of the store, and the
// last one reopens the same database file across store lifetimes.
Submission sent(const std::string& recording, int64_t total, int64_t at, const std::string& name = "Ayşe") {
    Submission s;
    s.name = name;
    s.keyHash = "k";
    s.digest = "d-" + recording;
    s.recording = recording;
    s.claimedTotal = total;
    s.sentMs = at;
    return s;
}

Outcome ranked(const std::string& day, int32_t total, const std::string& state) {
    Outcome o;
    o.ranked = true;
    o.day = day;
    o.total = total;
    o.state = state;
    return o;
}

// Claims and ranks every pending run, each with its own end state.
void rankAll(Store& s, const std::string& day) {
    // Ends because finish settles each run, so claim finally comes back empty. The end state is
    // built from the recording to keep runs distinct, since a second run with the same end state
    // would be refused.
    while (auto c = s.claim("t", 10, 1000))
        ASSERT_TRUE(s.finish(*c, ranked(day, static_cast<int32_t>(c->claimedTotal), "end " + c->recording)));
}

struct BoardStore : ::testing::Test {
    std::filesystem::path dir = test::tempPath("board-store");
    std::string url;
    void SetUp() override {
        std::filesystem::create_directories(dir);
        url = "sqlite:" + (dir / "board.db").string();
    }
    // Runs after the test body has returned, so the body's local Store is already destroyed when
    // its files are removed.
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(BoardStore, a_recording_sent_twice_is_one_run_and_its_bytes_come_back_exactly) {
    Store s(url, 2);
    // The explicit length carries the text past the embedded NUL, where a plain C string would
    // stop after "# rec". It is 20 written bytes plus the literal's own terminator, so the
    // recording also ends in a NUL.
    const std::string bytes("# rec\0with a NUL\r\n\xff\n", 21);
    const auto [id, fresh] = s.submit(sent(bytes, 5, 100));
    EXPECT_TRUE(fresh);
    // Same recording and digest, but another total, time and name: the first submission's values
    // must survive, as the checks on name and total below show.
    const auto [again, fresh2] = s.submit(sent(bytes, 9, 200, "Other"));
    EXPECT_EQ(again, id);
    EXPECT_FALSE(fresh2);
    EXPECT_EQ(s.pendingCount(), 1);
    EXPECT_FALSE(s.recording(id));  // not until it is ranked
    rankAll(s, "2027-01-03");
    ASSERT_TRUE(s.recording(id));
    EXPECT_EQ(*s.recording(id), bytes);
    const auto run = s.run(id);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->name, "Ayşe");
    EXPECT_EQ(run->total, 5);
    EXPECT_EQ(run->rank, 1);
}

TEST_F(BoardStore, a_claim_that_runs_out_returns_and_its_late_verdict_is_dropped) {
    Store s(url, 2);
    const int64_t id = s.submit(sent("r", 5, 100)).first;
    // Held from 1000 until 2000, so B gets nothing at 1500 and the run at 2001.
    const auto first = s.claim("A", 1000, 2000);
    ASSERT_TRUE(first);
    EXPECT_FALSE(s.claim("B", 1500, 2500));  // held
    const auto second = s.claim("B", 2001, 3000);
    ASSERT_TRUE(second);  // ran out: another worker takes it
    EXPECT_EQ(second->id, id);
    EXPECT_EQ(second->recording, "r");
    Outcome refused;
    refused.reason = "does not replay";
    EXPECT_FALSE(s.finish(*first, ranked("2027-01-03", 5, "e")));  // the first worker came back late
    EXPECT_TRUE(s.finish(*second, refused));
    EXPECT_FALSE(s.finish(*second, ranked("2027-01-03", 5, "e")));  // written once
    EXPECT_EQ(s.run(id)->status, "refused");
    EXPECT_EQ(s.run(id)->reason, "does not replay");
    // Long past the second claim's end at 3000, yet a settled run never returns to the queue.
    EXPECT_FALSE(s.claim("C", 99999, 100000));
}

TEST_F(BoardStore, the_board_is_the_day_s_ranked_runs_best_total_first_then_the_earlier) {
    Store s(url, 2);
    s.submit(sent("a", 50, 300, "late fifty"));
    s.submit(sent("b", 90, 400, "ninety"));
    s.submit(sent("c", 50, 200, "early fifty"));
    s.submit(sent("d", 70, 100, "seventy"));
    rankAll(s, "2027-01-03");
    // Sent only after the first rankAll emptied the queue, so the next call ranks this run alone,
    // under the other day.
    s.submit(sent("e", 999, 500, "other day"));
    rankAll(s, "2027-01-02");
    s.submit(sent("f", 500, 600, "refused"));
    // Only "f" is pending here; "g" is sent after this claim so that it stays unverified.
    auto c = s.claim("t", 10, 1000);
    Outcome no;
    no.reason = "total differs";
    // The refused run carries the board's own day, so its absence from the rows comes from its
    // status and not from a day mismatch.
    no.day = "2027-01-03";
    s.finish(*c, no);
    s.submit(sent("g", 400, 700, "pending"));
    const auto rows = s.board("2027-01-03", 10);
    std::vector<std::string> names;
    for (const BoardRow& r : rows) names.push_back(std::to_string(r.rank) + " " + r.name);
    // The two fifties tie on total, so the send time decides: 200 goes before 300, although the
    // later one was submitted first.
    EXPECT_EQ(names, (std::vector<std::string>{"1 ninety", "2 seventy", "3 early fifty", "4 late fifty"}));
    EXPECT_EQ(s.board("2027-01-03", 2).size(), 2u);
    for (const BoardRow& r : rows) EXPECT_EQ(s.run(r.id)->rank, r.rank) << r.name;
    EXPECT_EQ(s.board("2027-01-02", 10).size(), 1u);
    EXPECT_TRUE(s.board("2027-01-04", 10).empty());
}

TEST_F(BoardStore, one_ranked_run_per_end_state) {
    Store s(url, 2);
    const int64_t a = s.submit(sent("run", 5, 100)).first;
    const int64_t b = s.submit(sent("run with a comment changed", 5, 200)).first;
    // Both runs are claimed before either is finished, so the duplicate end state can only be
    // caught when the second verdict is written. The checks below also rely on the first claim
    // handing out the earlier run.
    auto ca = s.claim("A", 10, 1000), cb = s.claim("B", 10, 1000);
    ASSERT_TRUE(ca && cb);
    EXPECT_TRUE(s.finish(*ca, ranked("2027-01-03", 5, "same end")));
    EXPECT_TRUE(s.finish(*cb, ranked("2027-01-03", 5, "same end")));
    EXPECT_EQ(s.run(a)->status, "ranked");
    EXPECT_EQ(s.run(b)->status, "refused");
    EXPECT_EQ(s.run(b)->reason, "already on the board");
}

TEST_F(BoardStore, a_run_whose_claims_keep_running_out_is_refused_after_three_without_a_fourth_replay) {
    // Each claim that ran out stands for a replay that took its server down (or outlasted the
    // claim): no verdict was written, and the run went back to the queue.
    struct Case {
        int lost;  // claims that ran out before the worker's
        const char* status;
        const char* reason;
        int replays;
    };
    const Case cases[] = {
        {0, "ranked", "", 1},
        {2, "ranked", "", 1},  // the third attempt still replays
        {3, "refused", "could not be verified", 0},
        {5, "refused", "could not be verified", 0},
    };
    for (const Case& c : cases) {
        // A separate database for each case, so no claims or runs carry over from the one before.
        Store s("sqlite:" + (dir / ("lost-" + std::to_string(c.lost) + ".db")).string(), 1);
        const int64_t now = nowMs();
        const int64_t id = s.submit(sent("r", 7, now)).first;
        // Each claim starts just after the previous one ended: 10 to 11, 12 to 13, 14 to 15. All
        // of them must succeed, even the fifth, so claim itself sets no limit; the refusal shows
        // up only once verifyOne takes the run.
        for (int i = 0; i < c.lost; ++i) ASSERT_TRUE(s.claim("gone", 10 + 2 * i, 11 + 2 * i)) << c.lost;
        int replays = 0;
        // The fake replay counts its calls, which is how a refusal without any replay is told
        // apart from one that follows a replay.
        Verifier v{[&](const std::string&, const RunLimits&) {
                       ++replays;
                       RunVerdict r;
                       r.replays = true;
                       r.rules = "R";
                       r.day = utcDay(now);
                       r.total = 7;
                       r.state = "end";
                       return r;
                   },
                   "R"};
        WorkerDesc wd;
        wd.workers = 0;  // verifyOne on this thread
        Workers w(s, v, wd);
        // Returns true for a run refused without a replay too, because settling it counts as work
        // done.
        ASSERT_TRUE(w.verifyOne()) << c.lost;
        EXPECT_EQ(s.run(id)->status, c.status) << c.lost;
        EXPECT_EQ(s.run(id)->reason, c.reason) << c.lost;
        EXPECT_EQ(replays, c.replays) << c.lost;
        EXPECT_FALSE(w.verifyOne()) << c.lost;  // settled: nothing left to claim
    }
}

TEST_F(BoardStore, the_schema_is_migrated_once_and_a_newer_one_is_left_alone) {
    // Declared outside the blocks because each block closes its store or connection before the
    // next one opens the same file.
    int64_t id = 0;
    {
        Store s(url, 1);
        id = s.submit(sent("kept", 1, 1)).first;
    }
    {
        Store again(url, 1);  // opened again: nothing lost, nothing applied twice
        EXPECT_EQ(again.run(id)->name, "Ayşe");
    }
    {
        // Writes to the database directly, bypassing Store, to leave a schema version above any
        // this build knows.
        auto c = openSqlite((dir / "board.db").string());
        c->script("INSERT INTO board_schema (version) VALUES (99)");
    }
    try {
        Store newer(url, 1);
        FAIL() << "a newer schema was opened";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("newer"), std::string::npos) << e.what();
    }
    // Neither a path whose folders do not exist nor an unsupported scheme may yield a store; both
    // fail in the constructor.
    EXPECT_THROW(Store("sqlite:" + (dir / "no" / "such" / "x.db").string(), 1), DbError);
    EXPECT_THROW(Store("mysql://x", 1), DbError);
}

}  // namespace
}  // namespace zy::board
