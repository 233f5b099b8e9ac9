// The game's side of the board, against a small board on a free loopback port made here with
// cpp-httplib (the shape of zirhli-board's API): a finished run of the day's road is sent with the
// player's name and the device's key and followed until it is ranked; a refusal and no network say
// so on the results, and a run kept unsent goes at the next start; the board screen shows the top
// ten, the player's place and yesterday's winners, and İzle plays a row's run; a session that used
// the board replays from its recording alone.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "app/session/board_link.h"
#include "tests/support/run_sim.h"

namespace zy::test {
namespace {

namespace fs = std::filesystem;

// A board of runs in memory. It ranks what it is sent at once (`refuse`: refuses it instead).
class FakeBoard {
public:
    // Set these three before the simulator starts: the server's threads read them, and the tests
    // write them without the mutex.
    std::string refuse;      // a refusal's reason; empty: every run is ranked
    int submitStatus = 202;  // what a submission is answered with
    int submitSeconds = 0;   // how long it takes to answer one (a slow network)

    // The routes are registered before the listening thread starts, and the constructor returns
    // once the server is running, so a test can use url() at once.
    FakeBoard() {
        server_.Post("/api/runs", [this](const httplib::Request& q, httplib::Response& r) {
            // Sleeps before taking the lock, so a slow submission does not hold up the other
            // routes or the test's own runs() and days().
            std::this_thread::sleep_for(std::chrono::seconds(submitSeconds));
            std::lock_guard<std::mutex> l(m_);
            // An error answer goes out before anything is stored, so runs() holds accepted
            // submissions alone. The "error" text is what the game is expected to show to the
            // player.
            if (submitStatus != 202) {
                r.status = submitStatus;
                r.set_content(R"({"error":"the name is not allowed"})", "application/json");
                return;
            }
            Run run{q.get_param_value("name"), q.get_param_value("key"), std::stoi(q.get_param_value("total")), q.body};
            runs_.push_back(run);
            r.status = 202;
            // The number is the list's size after the push, so the first run is r1. The routes
            // below take one off again to get the index.
            r.set_content(R"({"id":"r)" + std::to_string(runs_.size()) + R"(","status":"pending"})",
                          "application/json");
        });
        server_.Get(R"(/api/runs/r(\d+))", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard<std::mutex> l(m_);
            // r1 gives index 0. For r0 the unsigned subtraction wraps round to a huge number,
            // which the range check below turns into a 404 like any other unknown run.
            const size_t i = std::stoul(q.matches[1]) - 1;
            if (i >= runs_.size()) return void(r.status = 404);
            nlohmann::json j = {{"id", "r" + std::to_string(i + 1)},
                                {"total", runs_[i].total},
                                {"day", "2027-01-03"},
                                {"name", runs_[i].name}};
            // A submission is answered as pending, and the verdict comes with this later query.
            // The rank is the constant 3, which agrees with the board below for the first run
            // sent, as two fixed rows stand before it. A second run would be listed there as 4 but
            // still be told 3 here.
            j["status"] = refuse.empty() ? "ranked" : "refused";
            j["reason"] = refuse;
            if (refuse.empty()) j["rank"] = 3;
            r.set_content(j.dump(), "application/json");
        });
        server_.Get(R"(/api/runs/r(\d+)/recording)", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard<std::mutex> l(m_);
            const size_t i = std::stoul(q.matches[1]) - 1;
            if (i >= runs_.size()) return void(r.status = 404);
            // Gives back the submitted body unchanged, so İzle on a row plays the very recording
            // that was sent. The fixed rows' ids, such as x9, do not fit this route's pattern, so
            // they have no recording to fetch.
            r.set_content(runs_[i].body, "text/plain");
        });
        server_.Get("/api/board", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard<std::mutex> l(m_);
            const std::string day = q.get_param_value("day");
            // Keeps the order of the requests too: a test checks that today is asked for first and
            // then yesterday.
            days_.push_back(day);
            nlohmann::json rows = nlohmann::json::array();
            if (day == "2027-01-03") {
                rows.push_back({{"rank", 1}, {"name", "Yıldırım"}, {"total", 900}, {"time", 1}, {"id", "x9"}});
                // The quotes in this name test the display: the board screen is expected to show
                // them as single quotes. Sent runs follow from rank 3 whatever their total, so the
                // tests can rely on their place.
                rows.push_back({{"rank", 2}, {"name", "Bora \"the\" best"}, {"total", 450}, {"time", 2}, {"id", "x8"}});
                for (size_t i = 0; i < runs_.size(); ++i)
                    rows.push_back({{"rank", 3 + i},
                                    {"name", runs_[i].name},
                                    {"total", runs_[i].total},
                                    {"time", 3},
                                    {"id", "r" + std::to_string(i + 1)}});
            } else {
                // Any other day gets this single winner, which is what the screen's line for
                // yesterday shows.
                rows.push_back({{"rank", 1}, {"name", "Dünkü"}, {"total", 77}, {"time", 1}, {"id", "y1"}});
            }
            r.set_content(nlohmann::json{{"day", day}, {"runs", rows}}.dump(), "application/json");
        });
        // Binding comes before the thread starts, so port_ has its final value before url() or the
        // listener needs it.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // listen_after_bind() blocks until stop() is called, so it needs a thread of its own.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FakeBoard() {
        // The order matters: stop() makes the listener return, and join() would wait forever
        // without it. The thread must be joined before it is destroyed, or the program is
        // terminated.
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    struct Run {
        std::string name, key;
        int total;
        std::string body;
    };
    // Returns a copy made under the lock, so a test can look through it while the server is still
    // answering.
    std::vector<Run> runs() {
        std::lock_guard<std::mutex> l(m_);
        return runs_;
    }
    std::vector<std::string> days() {
        std::lock_guard<std::mutex> l(m_);
        return days_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex m_;
    std::vector<Run> runs_;
    std::vector<std::string> days_;
};

// A free loopback port where nothing listens (bound, then let go).
std::string deadUrl() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the system to pick a free one;
    // getsockname() then reads back which it was. With the socket closed, a connection there is
    // refused at once, which sets this case apart from a slow board.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
}

// A test's own folder for the preferences and what the game keeps beside them, such as
// unsent-runs. Simulator runs that share a Dir act as visits by one player; a new Dir is a new
// player. The folder goes with the object.
struct Dir {
    fs::path dir = tempPath("board");
    fs::path prefs = dir / "p.json";
    Dir() { fs::create_directories(dir); }
    ~Dir() { fs::remove_all(dir); }
};

// A day's run that ends at frame 300 and whose results have counted by 700, then `more`.
const std::string kDayRun = "0 setstr Ad \"Yol Ustası\"\n10 click GününYolu\n300 set tankfbx.SürüsYap.Can 0\n";

// Plays the day's run and then `more` in one simulator process. The day is fixed to the one
// FakeBoard has rows for, so the results do not depend on the date of the test. `extra` goes to
// the command line as it is.
SimResult play(const Dir& d, const std::string& board, const std::string& more, int frames = 1000,
               const std::string& extra = "") {
    return runSim("--frames " + std::to_string(frames) + " --quiet --day 2027-01-03 --board " + board + " --prefs " +
                      shellQuote(d.prefs.string()) + " " + extra,
                  kDayRun + more);
}

TEST(Board, a_day_run_is_sent_with_the_name_and_key_and_followed_until_it_is_ranked) {
    FakeBoard board;
    Dir d;
    const SimResult r = play(d, board.url(),
                             "700 print label:Gönder\n700 print GönderKanvası.canvas.enabled\n"
                             "700 click Gönder\n701 print GönderDurum.text.text\n"
                             "900 print GönderDurum.text.text\n900 click Gönder\n"
                             "900 print str:Ad\n");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("label:Gönder = GÖNDER\nGönderKanvası.canvas.enabled = true\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("GönderDurum.text.text = Gönderildi, doğrulanıyor…\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("GönderDurum.text.text = Sıralamada: 3.\n"), std::string::npos) << r.out;
    const auto runs = board.runs();
    ASSERT_EQ(runs.size(), 1u) << "a run once sent is not offered again";
    EXPECT_EQ(runs[0].name, "Yol Ustası");
    EXPECT_EQ(runs[0].key.size(), 32u);
    EXPECT_NE(runs[0].body.find("\n0 day 2027-01-03\n"), std::string::npos);
    // The key is looked for both by its setting's name and by its value, since either could turn
    // up without the other.
    EXPECT_EQ(runs[0].body.find("AygıtAnahtarı"), std::string::npos) << "the device's key goes in no recording";
    EXPECT_EQ(runs[0].body.find(runs[0].key), std::string::npos);
    // The total claimed is the one the results counted; the recording replays to its end there.
    const fs::path sent = d.dir / "sent.tl", again = d.dir / "again.tl";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the simulator opens it.
    std::ofstream(sent) << runs[0].body;
    const std::string end = recordingEnd(runs[0].body);
    // Skips the seven characters of "# end: " and takes the text up to the next space: a line
    // starting "# end: 705 " gives 705. The replay must run exactly that many frames for its end
    // line to be equal.
    const std::string frames = end.substr(7, end.find(' ', 7) - 7);
    const SimResult replay = runSim("--quiet --timeline " + shellQuote(sent.string()) + " --frames " + frames +
                                        " --record " + shellQuote(again.string()),
                                    "");
    ASSERT_EQ(replay.code, 0) << replay.err;
    EXPECT_EQ(recordingEnd(readFile(again)), end);
    const SimResult total = runSim("--quiet --timeline " + shellQuote(sent.string()) + " --frames " + frames);
    EXPECT_EQ(total.code, 0);
    // The next visit knows the player's latest ranked run: its place shows on the board screen.
    const SimResult later = runSim(
        "--frames 4 --quiet --day 2027-01-03 --board " + board.url() + " --prefs " + shellQuote(d.prefs.string()),
        "1 click Sıralama\n3 print SıralamaYerin.text.text\n");
    EXPECT_NE(later.out.find("SıralamaYerin.text.text = SENİN YERİN: 3.\n"), std::string::npos) << later.out;
    // An ordinary run offers no sending.
    const SimResult plain =
        runSim("--frames 700 --quiet --board " + board.url(),
               "10 click Start\n300 set tankfbx.SürüsYap.Can 0\n690 print GönderKanvası.canvas.enabled\n");
    EXPECT_NE(plain.out.find("GönderKanvası.canvas.enabled = false"), std::string::npos) << plain.out;
}

TEST(Board, a_refusal_and_no_network_say_so_and_an_unsent_run_goes_at_the_next_start) {
    // A refusal reaches the game in two ways: with status 202 the run is taken and the later
    // status query carries the reason, while 400 refuses the submission itself and the reason is
    // in its "error" field.
    struct Case {
        const char* what;
        std::string refuse;
        int submitStatus;
        const char* words;
    } cases[] = {
        {"refused after the replay", "total differs", 202, "Reddedildi: total differs"},
        {"refused at once", "", 400, "Reddedildi: the name is not allowed"},
        {"in English", "does not replay", 202, "Refused: does not replay"},
    };
    for (const Case& c : cases) {
        FakeBoard board;
        board.refuse = c.refuse;
        board.submitStatus = c.submitStatus;
        Dir d;
        // The language hangs on the case's label, so renaming "in English" would turn that case
        // back to Turkish. The line is for frame 0 but stands after later frames in the timeline,
        // so the test relies on lines being played by their frame number.
        const std::string lang = std::string(c.what) == "in English" ? "0 setstr Dil en\n" : "";
        const SimResult r = play(d, board.url(), lang + "700 click Gönder\n900 print GönderDurum.text.text\n");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("GönderDurum.text.text = ") + c.words + "\n"), std::string::npos)
            << c.what << "\n"
            << r.out;
    }
    // A board too slow to answer (beyond the client's 8 s): said so, and kept to go later.
    {
        FakeBoard slow;
        // One second more than the client waits. The message is expected just one frame after the
        // click, so the test also relies on the simulator holding its frames until the request has
        // ended.
        slow.submitSeconds = 9;
        Dir s;
        const SimResult r = play(s, slow.url(), "700 click Gönder\n701 print GönderDurum.text.text\n");
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find("GönderDurum.text.text = Ağ çok yavaş: ağ düzelince gönderilecek\n"), std::string::npos)
            << r.out;
        // A default directory_iterator is the end, so the distance is the number of files: exactly
        // one kept run.
        EXPECT_EQ(std::distance(fs::directory_iterator(s.dir / "unsent-runs"), fs::directory_iterator()), 1);
    }
    // No network: kept in the outbox beside the preferences, and said so.
    Dir d;
    const SimResult off = play(d, deadUrl(), "700 click Gönder\n701 print GönderDurum.text.text\n");
    ASSERT_EQ(off.code, 0) << off.err;
    EXPECT_NE(off.out.find("GönderDurum.text.text = Ağ yok: ağ gelince gönderilecek\n"), std::string::npos) << off.out;
    const fs::path outbox = d.dir / "unsent-runs";
    ASSERT_EQ(std::distance(fs::directory_iterator(outbox), fs::directory_iterator()), 1);
    // The next start, with the board there: the kept run goes, under the same name and key.
    FakeBoard board;
    const SimResult next =
        runSim("--frames 5 --quiet --board " + board.url() + " --prefs " + shellQuote(d.prefs.string()));
    // This start has no --day and no click: the game sends the kept run by itself within five
    // frames, and the recording still names the day it was played on.
    ASSERT_EQ(next.code, 0) << next.err;
    const auto runs = board.runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].name, "Yol Ustası");
    EXPECT_NE(runs[0].body.find("\n0 day 2027-01-03\n"), std::string::npos);
    // The folder itself must still be there, now empty: directory_iterator throws on a missing
    // one, which would fail the test as well.
    EXPECT_EQ(std::distance(fs::directory_iterator(outbox), fs::directory_iterator()), 0);
    // Without a name, a keyboard's player types one on the name entry first; then the run goes.
    const SimResult typed =
        runSim("--frames 1000 --quiet --day 2027-01-03 --board " + board.url(),
               "10 click GününYolu\n300 set tankfbx.SürüsYap.Can 0\n700 click Gönder\n"
               "701 print AdGirişi.canvas.enabled\n702 type \"  Tek/er \"\n702 print AdYazı.text.text\n"
               "703 click AdSil\n704 type \"ğ\"\n705 click AdTamam\n706 print str:Ad\n"
               "706 print AdGirişi.canvas.enabled\n");
    ASSERT_EQ(typed.code, 0) << typed.err;
    // From "  Tek/er " the entry keeps "Teker " with its last space, shown before the cursor mark
    // "_". AdSil then takes off that space and "ğ" is added, which gives the "Tekerğ" checked
    // next.
    EXPECT_NE(typed.out.find("AdGirişi.canvas.enabled = true\nAdYazı.text.text = AD: Teker _\n"), std::string::npos)
        << "the slash and the leading spaces are not taken\n"
        << typed.out;
    EXPECT_NE(typed.out.find("str:Ad = Tekerğ\nAdGirişi.canvas.enabled = false\n"), std::string::npos) << typed.out;
    // The same board already holds the run sent from the outbox, so this one is the second, at
    // index 1.
    ASSERT_EQ(board.runs().size(), 2u);
    EXPECT_EQ(board.runs()[1].name, "Tekerğ");
}

TEST(Board, the_board_screen_shows_the_top_the_players_place_and_yesterday_and_plays_a_rows_run) {
    FakeBoard board;
    Dir d;
    // Send the day's run, restart, open the board.
    const SimResult r = play(d, board.url(),
                             "700 click Gönder\n900 ads ready\n901 click Restart\n"
                             "910 print label:Sıralama\n910 click Sıralama\n911 print SıralamaBaşlık.text.text\n"
                             "911 print Sıra1.text.text\n911 print Sıra2.text.text\n911 print Sıra3.text.text\n"
                             "911 print Sıra4.text.text\n911 print SıralamaYerin.text.text\n"
                             "911 print SıralamaDün.text.text\n"
                             "912 click Seç\n913 click Seç\n914 print Sıra3.text.text\n"
                             "914 click SıralamaİzleDüğmesi\n916 print watching\n1100 print watching\n",
                             1200);
    ASSERT_EQ(r.code, 0) << r.err;
    // Each text may stand anywhere in the output, as the order is not checked. The ">" marks the
    // chosen row, the first one when the screen opens. With two fixed rows and one sent run, the
    // fourth line is empty.
    for (const char* want : {"label:Sıralama = SIRALAMA\n", "SıralamaBaşlık.text.text = SIRALAMA  2027-01-03\n",
                             "Sıra1.text.text = > 1. Yıldırım  900\n", "Sıra2.text.text = 2. Bora 'the' best  450\n",
                             "Sıra4.text.text = \n", "SıralamaYerin.text.text = SENİN YERİN: 3.\n",
                             "SıralamaDün.text.text = DÜN:  1. Dünkü  77\n", "watching = true\n"})
        EXPECT_NE(r.out.find(want), std::string::npos) << want << "\n" << r.out;
    // The two clicks on Seç move the mark from row 1 to row 3. The player's total depends on the
    // run, so the text is checked only up to it.
    EXPECT_NE(r.out.find("Sıra3.text.text = > 3. Yol Ustası  "), std::string::npos) << r.out;
    // An exact match: opening the screen once asks for two days, one request for each.
    EXPECT_EQ(board.days(), (std::vector<std::string>{"2027-01-03", "2027-01-02"}));
    // Without a board, none of its controls show.
    const SimResult none = runSim("--frames 2 --quiet", "1 print label:Sıralama\n1 print label:GününYolu\n");
    // A hidden control prints an empty label. The day's road does not need a board, so its button
    // still shows.
    EXPECT_NE(none.out.find("label:Sıralama = \nlabel:GününYolu = GÜNÜN YOLU\n"), std::string::npos) << none.out;
}

TEST(Board, a_session_that_used_the_board_replays_from_its_recording_alone) {
    FakeBoard board;
    Dir d;
    const fs::path rec = d.dir / "session.tl", again = d.dir / "again.tl";
    const SimResult r = play(d, board.url(), "700 click Gönder\n900 ads ready\n901 click Restart\n910 click Sıralama\n",
                             1000, "--record " + shellQuote(rec.string()));
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string text = readFile(rec);
    EXPECT_NE(text.find("0 board on\n"), std::string::npos);
    // The board's answers are written into the recording as lines of their own, here the day,
    // rank, total, id and name of FakeBoard's first row.
    EXPECT_NE(text.find(" board row today 1 900 x9 \"Yıldırım\"\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("AygıtAnahtarı"), std::string::npos);
    // No --board and no --prefs here, so what the board said can come only from the recorded
    // lines. An equal end line shows that they were enough.
    const SimResult replay = runSim("--quiet --timeline " + shellQuote(rec.string()) + " --frames 1000 --record " +
                                    shellQuote(again.string()));
    ASSERT_EQ(replay.code, 0) << replay.err;
    EXPECT_EQ(recordingEnd(readFile(again)), recordingEnd(text));
}

TEST(Board, names_and_lines_are_checked) {
    // The limit is 16 characters, not bytes: the Turkish name has 16 in 28 bytes and passes, while
    // 17 digits are refused. Spaces at both ends are trimmed, so a name of spaces is as good as
    // empty. The last literal is split because "abc" would otherwise be read as more hex digits of
    // the escape before it.
    struct Case {
        const char* text;
        const char* name;  // nullptr: refused
    } cases[] = {{"Yol Ustası", "Yol Ustası"},
                 {"  ab-c_d.e  ", "ab-c_d.e"},
                 {"ĞÜŞİÖÇğüşıöç1234", "ĞÜŞİÖÇğüşıöç1234"},
                 {"", nullptr},
                 {"   ", nullptr},
                 {"a\"b", nullptr},
                 {"12345678901234567", nullptr},
                 {"a\tb", nullptr},
                 {"a/b", nullptr},
                 {"\xe2\x80\xae"
                  "abc",
                  nullptr}};
    for (const Case& c : cases) {
        const auto got = app::boardName(c.text);
        if (c.name)
            EXPECT_EQ(got, std::optional<std::string>(c.name)) << c.text;
        else
            EXPECT_EQ(got, std::nullopt) << c.text;
    }
    BoardDesk desk;
    std::string why;
    // One line for each kind of mistake: an unknown status, a day that is neither today nor
    // yesterday, a rank that is not a number, and an unknown word.
    for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{
             {"send", "maybe"}, {"row", "later", "1", "2", "x", "n"}, {"row", "today", "a", "2", "x", "n"}, {"nope"}})
        EXPECT_FALSE(app::applyBoardLine(desk, bad, why)) << bad[0];
    const SimResult r = runSim("--frames 1 --quiet", "0 board send maybe\n");
    // The same bad line given in a timeline must stop the simulator with code 2 and a message
    // naming the command, not be skipped.
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("'board send' needs a status"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace zy::test
