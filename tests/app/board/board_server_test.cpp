// The board over HTTP on a loopback port: every bad request gets its status and a JSON error, and
// runs recorded by the simulator are replayed by the server's own binary and ranked or refused.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/board/api.h"
#include "app/board/http.h"
#include "app/board/isolated.h"
#include "app/board/store.h"
#include "app/board/workers.h"
#include "tests/support/run_sim.h"

namespace zy::board {
namespace {

using nlohmann::json;

struct Reply {
    int status = 0;
    std::string head, body;  // head: the status line and the headers
};

// One request as raw bytes on a new connection (so that malformed ones can be sent too).
Reply raw(int port, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Reply r;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return r;
    }
    for (size_t sent = 0; sent < request.size();) {
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the server may answer before the whole body (413) and close
        sent += static_cast<size_t>(n);
    }
    std::string got;
    char buf[65536];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) got.append(buf, static_cast<size_t>(n));
    ::close(fd);
    if (got.rfind("HTTP/1.1 ", 0) == 0) r.status = std::atoi(got.c_str() + 9);
    const size_t body = got.find("\r\n\r\n");
    if (body != std::string::npos) {
        r.head = got.substr(0, body);
        r.body = got.substr(body + 4);
    }
    return r;
}

Reply request(int port, const std::string& method, const std::string& target, const std::string& body = {},
              const std::string& extraHeaders = {}) {
    return raw(port,
               method + " " + target + " HTTP/1.1\r\nHost: board\r\nConnection: close\r\n" + extraHeaders +
                   (body.empty() && method == "GET" ? "" : "Content-Length: " + std::to_string(body.size()) + "\r\n") +
                   "\r\n" + body);
}

const char* kKey = "k3y-0123456789abcdef";

// 100,000 times 'x', gzipped.
std::string gzipBomb() {
    static const char bytes[] =
        "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xed\xc1\x31\x01\x00\x00\x00\xc2\xa0\xda\x8b\x6f\x0d\x0f\xa0\x00\x00"
        "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x57\x03\x71\x11\x07\xfe\xa0\x86\x01\x00";
    return std::string(bytes, sizeof bytes - 1);
}

std::string runsTarget(const std::string& name, const std::string& total) {
    return "/api/runs?name=" + name + "&total=" + total + "&key=" + kKey;
}

// A whole board on a temporary SQLite file: the store, the workers, the API, the HTTP server.
struct Board {
    std::filesystem::path dir;
    std::unique_ptr<Store> store;
    std::unique_ptr<Workers> workers;
    std::unique_ptr<Api> api;
    std::unique_ptr<HttpServer> http;
    std::thread serving;
    int port = 0;

    Board(const std::string& name, Verifier verifier, int workerCount, ApiDesc ad, bool trustProxy = false)
        : dir(test::tempPath(name)) {
        std::filesystem::create_directories(dir);
        store = std::make_unique<Store>("sqlite:" + (dir / "board.db").string(), 8);
        WorkerDesc wd;
        wd.workers = workerCount;
        wd.idleSeconds = 0.05;
        wd.limits = ad.limits;
        ad.rules = verifier.rules;
        workers = std::make_unique<Workers>(*store, std::move(verifier), wd);
        ad.submitted = [w = workers.get()] { w->wake(); };
        api = std::make_unique<Api>(*store, ad);
        HttpDesc hd;
        hd.port = 0;
        hd.threads = 8;
        hd.keepAliveSeconds = 1;  // a connection kept open waits no longer for its next request
        hd.readSeconds = 2;
        hd.trustProxy = trustProxy;
        http = std::make_unique<HttpServer>(*api, hd);
        port = http->bind();
        serving = std::thread([this] { http->run(); });
    }
    ~Board() {
        http->stop();
        serving.join();
        workers.reset();
        std::filesystem::remove_all(dir);
    }
    // The run once it is no longer pending.
    json settled(int64_t id) {
        for (int i = 0; i < 600; ++i) {
            const Reply r = request(port, "GET", "/api/runs/" + std::to_string(id));
            const json j = json::parse(r.body);
            if (j.value("status", "") != "pending") return j;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return json{{"status", "still pending"}};
    }
};

// A verifier that believes what the body says: "<rules> <day> <total> <replays>".
Verifier fake() {
    return Verifier{[](const std::string& text, const RunLimits&) {
                        std::istringstream in(text);
                        RunVerdict v;
                        std::string day;
                        in >> v.rules >> day >> v.total >> v.replays;
                        v.day = day;
                        v.state = text;
                        return v;
                    },
                    "R1"};
}

TEST(BoardServer, every_bad_request_gets_its_status_and_a_json_error) {
    ApiDesc ad;
    ad.limits.maxBytes = 1000;
    ad.perMinute = 1000;
    Board b("board-bad", fake(), 0, ad);
    const std::string ok = "R1 2027-01-03 5 1";
    struct Case {
        const char* what;
        std::string method, target, body, headers;
        int status;
    };
    const Case cases[] = {
        {"no name", "POST", "/api/runs?total=5&key=" + std::string(kKey), ok, "", 400},
        {"an empty name", "POST", runsTarget("", "5"), ok, "", 400},
        {"a bidi override", "POST", runsTarget("a%E2%80%AEb", "5"), ok, "", 400},
        {"a control character", "POST", runsTarget("a%07b", "5"), ok, "", 400},
        {"a name too long", "POST", runsTarget("ABCDEFGHIJKLMNOPQ", "5"), ok, "", 400},
        {"broken UTF-8", "POST", runsTarget("%C3", "5"), ok, "", 400},
        {"no total", "POST", "/api/runs?name=A&key=" + std::string(kKey), ok, "", 400},
        {"a negative total", "POST", runsTarget("A", "-1"), ok, "", 400},
        {"a total that is no number", "POST", runsTarget("A", "5x"), ok, "", 400},
        {"a total beyond 32 bits", "POST", runsTarget("A", "4294967296"), ok, "", 400},
        {"no key", "POST", "/api/runs?name=A&total=5", ok, "", 400},
        {"a short key", "POST", "/api/runs?name=A&total=5&key=short", ok, "", 400},
        {"a key with a quote", "POST", "/api/runs?name=A&total=5&key=aaaaaaaaaaaaaaaa%27", ok, "", 400},
        {"no recording", "POST", runsTarget("A", "5"), "", "", 400},
        {"a recording over the limit", "POST", runsTarget("A", "5"), std::string(1001, 'x'), "", 413},
        {"a gzip bomb: 132 bytes, 100,000 unpacked", "POST", runsTarget("A", "5"), gzipBomb(),
         "Content-Encoding: gzip\r\n", 413},
        {"runs read with POST only", "GET", "/api/runs", "", "", 405},
        {"a run is not deleted", "DELETE", "/api/runs/1", "", "", 405},
        {"no run zero", "GET", "/api/runs/0", "", "", 404},
        {"no run by a name", "GET", "/api/runs/abc", "", "", 404},
        {"no run of twenty digits", "GET", "/api/runs/99999999999999999999", "", "", 404},
        {"no such run", "GET", "/api/runs/12345", "", "", 404},
        {"no such recording", "GET", "/api/runs/12345/recording", "", "", 404},
        {"a day that is none", "GET", "/api/board?day=2027-02-30", "", "", 400},
        {"a day of another form", "GET", "/api/board?day=03.01.2027", "", "", 400},
        {"a limit of zero", "GET", "/api/board?limit=0", "", "", 400},
        {"a limit over a hundred", "GET", "/api/board?limit=101", "", "", 400},
        {"an address the board has not", "GET", "/api/nothing", "", "", 404},
        {"a body where none belongs", "POST", "/api/board", "x", "", 400},
        {"a chunked body where none belongs", "GET", "/api/board", "1\r\nx\r\n0\r\n\r\n",
         "Transfer-Encoding: chunked\r\n", 400},
    };
    for (const Case& c : cases) {
        const Reply r = request(b.port, c.method, c.target, c.body, c.headers);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        const json j = json::parse(r.body, nullptr, false);
        EXPECT_TRUE(j.is_object() && j.contains("error")) << c.what << ": " << r.body;
    }
    // What the HTTP library refuses itself is JSON too.
    for (const std::string& junk : {std::string("BREW /api/health HTTP/1.1\r\n\r\n"), std::string("\x01\x02\r\n\r\n"),
                                    "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n"}) {
        const Reply r = raw(b.port, junk);
        EXPECT_GE(r.status, 400) << junk.substr(0, 20);
        EXPECT_TRUE(json::parse(r.body, nullptr, false).contains("error")) << r.body;
    }
    // A chunked recording over the limit is cut there, not read whole.
    std::string chunks;
    for (int i = 0; i < 40; ++i) chunks += "40\r\n" + std::string(64, 'y') + "\r\n";
    const Reply big =
        raw(b.port, "POST " + runsTarget("A", "5") + " HTTP/1.1\r\nHost: b\r\nTransfer-Encoding: chunked\r\n\r\n" +
                        chunks + "0\r\n\r\n");
    EXPECT_EQ(big.status, 413) << big.body;
    // A second server cannot take the same port (and share its requests unseen).
    HttpDesc same;
    same.port = b.port;
    HttpServer second(*b.api, same);
    EXPECT_THROW(second.bind(), std::runtime_error);
    // And the board still answers, to a page of another origin too.
    const Reply health = request(b.port, "GET", "/api/health");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(json::parse(health.body).at("status"), "ok");
    EXPECT_NE(health.head.find("Access-Control-Allow-Origin: *"), std::string::npos) << health.head;
    const Reply preflight = request(b.port, "OPTIONS", "/api/runs", "", "Origin: http://elsewhere\r\n");
    EXPECT_EQ(preflight.status, 204);
    EXPECT_NE(preflight.head.find("Access-Control-Allow-Methods: GET, POST"), std::string::npos) << preflight.head;
}

TEST(BoardServer, the_rate_and_the_queue_are_bounded) {
    ApiDesc ad;
    ad.perMinute = 3;
    ad.maxPending = 2;
    Board b("board-bounds", fake(), 0, ad);  // no workers: runs stay pending
    std::vector<int> statuses;
    for (int i = 0; i < 4; ++i)
        statuses.push_back(
            request(b.port, "POST", runsTarget("A", "5"), "R1 2027-01-03 5 1 #" + std::to_string(i)).status);
    EXPECT_EQ(statuses, (std::vector<int>{202, 202, 503, 429}));
    // Behind a proxy on loopback the client's address is its X-Real-IP, and only when told so:
    // otherwise a client could give each request an address of its own.
    for (const bool trusted : {false, true}) {
        ApiDesc one;
        one.perMinute = 1;
        Board p(trusted ? "board-proxy" : "board-noproxy", fake(), 0, one, trusted);
        std::vector<int> got;
        for (const char* ip : {"203.0.113.1", "203.0.113.2", "203.0.113.2"})
            got.push_back(request(p.port, "POST", runsTarget("A", "5"), std::string("R1 2027-01-03 5 1 ") + ip,
                                  std::string("X-Real-IP: ") + ip + "\r\n")
                              .status);
        EXPECT_EQ(got, trusted ? (std::vector<int>{202, 202, 429}) : (std::vector<int>{202, 429, 429}));
    }
}

TEST(BoardServer, the_command_line_is_checked_before_anything_opens) {
    const auto dir = test::tempPath("board-args");
    std::filesystem::create_directories(dir);
    const std::string db = "--db sqlite:" + test::shellQuote((dir / "b.db").string());
    struct Case {
        std::string args;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"--listen 127.0.0.1:0", 2, "--db is needed"},
        {"--listen 127.0.0.1:0 --db mysql://x", 2, "sqlite:FILE or postgresql"},
        {"--listen 127.0.0.1:0 --db postgresql://board:secret@localhost/board", 2, "password"},
        {"--listen 127.0.0.1:0 --db 'postgresql://localhost/board?password=secret'", 2, "password"},
        {"--listen nowhere " + db, 2, "--listen takes HOST:PORT"},
        {"--listen 127.0.0.1:70000 " + db, 2, "--listen takes a whole number"},
        {"--workers 0 " + db, 2, "--workers takes a whole number from 1"},
        {"--queue lots " + db, 2, "--queue takes a whole number"},
        {"--colour red " + db, 2, "unknown option '--colour'"},
        {"--workers", 2, "--workers needs a value"},
        {"--listen 127.0.0.1:0 --db sqlite:" + test::shellQuote((dir / "none" / "b.db").string()), 1,
         "cannot open the SQLite database"},
        {"--listen 256.1.1.1:80 " + db, 1, "cannot listen on 256.1.1.1:80"},
    };
    for (const Case& c : cases) {
        const auto r = test::runCommand(std::string(ZY_BOARD_BINARY) + " " + c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_EQ(r.err.find("secret"), std::string::npos) << c.args << ": the password was repeated";
    }
    std::filesystem::remove_all(dir);
}

TEST(BoardServer, fake_verdicts_are_ranked_on_their_own_day_s_board) {
    ApiDesc ad;
    const int64_t now = nowMs();
    const std::string today = utcDay(now), yesterday = dayBefore(now);
    Board b("board-fake", fake(), 2, ad);
    struct Case {
        std::string body, name, claim, status, reason;
    };
    const Case cases[] = {
        {"R1 " + today + " 40 1", "Bir", "40", "ranked", ""},
        {"R1 " + today + " 90 1", "İki", "90", "ranked", ""},
        {"R1 " + yesterday + " 70 1", "Dün", "70", "ranked", ""},
        {"R1 " + today + " 40 1 x", "Üç", "41", "refused", "total differs"},
        {"R0 " + today + " 40 1", "Eski", "40", "refused", "another version"},
        {"R1 2001-01-01 40 1", "Çok eski", "40", "refused", "another day's road"},
        {"R1 " + today + " 40 0", "Hile", "40", "refused", "does not replay"},
    };
    std::vector<int64_t> ids;
    for (const Case& c : cases) {
        const Reply r = request(b.port, "POST", runsTarget(c.name == "Bir" ? "Bir" : "X", c.claim), c.body);
        ASSERT_EQ(r.status, 202) << r.body;
        const json j = json::parse(r.body);
        EXPECT_EQ(j.at("status"), "pending");
        ids.push_back(j.at("id").get<int64_t>());
    }
    // The same recording again is the same run.
    EXPECT_EQ(json::parse(request(b.port, "POST", runsTarget("Bir", "40"), cases[0].body).body).at("id"), ids[0]);
    for (size_t i = 0; i < ids.size(); ++i) {
        const json j = b.settled(ids[i]);
        EXPECT_EQ(j.at("status"), cases[i].status) << cases[i].body;
        EXPECT_EQ(j.at("reason"), cases[i].reason) << cases[i].body;
    }
    const json board = json::parse(request(b.port, "GET", "/api/board?day=" + today).body);
    EXPECT_EQ(board.at("day"), today);
    ASSERT_EQ(board.at("runs").size(), 2u);
    EXPECT_EQ(board["runs"][0].at("total"), 90);
    EXPECT_EQ(board["runs"][0].at("rank"), 1);
    EXPECT_EQ(board["runs"][1].at("name"), "Bir");
    EXPECT_EQ(board["runs"][1].at("id"), ids[0]);
    EXPECT_EQ(board["runs"][1].at("time").get<std::string>().substr(0, 10), today);
    EXPECT_EQ(b.settled(ids[0]).at("rank"), 2);
    EXPECT_EQ(json::parse(request(b.port, "GET", "/api/board?day=" + yesterday).body).at("runs").size(), 1u);
    EXPECT_EQ(json::parse(request(b.port, "GET", "/api/board").body).at("day"), today);
}

// A short run recorded by the simulator: started, its health taken away, its results counted up.
// The run's total as the results show it.
// A finished run's recording as the game sends it (--run-out): on the day's road of `day`
// (GÜNÜN YOLU), or with no day an ordinary run (BAŞLA); `total` is what its results counted.
std::string recordedRun(const std::filesystem::path& dir, int32_t& total, const std::string& day = "") {
    const auto rec = dir / (day.empty() ? "plain.tl" : "day.tl");
    const auto r = test::runSim(
        "--frames 800 --quiet --run-out " + test::shellQuote(rec.string()) + (day.empty() ? "" : " --day " + day),
        std::string(day.empty() ? "10 click Start\n" : "10 click GününYolu\n") +
            "400 set tankfbx.SürüsYap.Can 0\n799 print Results.RestartKanvası.GPText.text\n");
    EXPECT_EQ(r.code, 0) << r.err;
    total = std::atoi(r.out.substr(r.out.rfind(':') + 1).c_str());
    return test::readFile(rec);
}

// A head that claims a day its road is not (an ordinary run with a day line put in).
std::string withDay(const std::string& recording, const std::string& day) {
    const size_t eol = recording.find('\n') + 1;
    return recording.substr(0, eol) + "0 day " + day + "\n" + recording.substr(eol);
}

TEST(BoardServer, runs_recorded_by_the_simulator_are_replayed_by_the_server_s_own_binary) {
    const auto dir = test::tempPath("board-real-runs");
    std::filesystem::create_directories(dir);
    int32_t total = 0, plainTotal = 0;
    const std::string today = utcDay(nowMs());
    const std::string run = recordedRun(dir, total, today);
    const std::string plain = recordedRun(dir, plainTotal);
    std::filesystem::remove_all(dir);
    ASSERT_GT(total, 0);
    ChildLimits limits;
    limits.wallSeconds = 60;
    Board b("board-real", childVerifier({ZY_BOARD_BINARY, "--verify"}, limits, gameVerifier().rules), 3, ApiDesc{});

    std::string moved = run;  // the health taken a frame later: another run than the end line says
    const size_t set = moved.find(" set tankfbx.SürüsYap.Can 0\n");
    ASSERT_NE(set, std::string::npos) << moved;
    const size_t at = moved.rfind('\n', set) + 1;  // its frame number, one later
    moved.replace(at, set - at, std::to_string(std::stoll(moved.substr(at, set - at)) + 1));
    std::string otherBuild = run;
    otherBuild.replace(otherBuild.find(" rules ") + 7, 1, "999");
    const std::string T = std::to_string(total);
    struct Case {
        const char* what;
        std::string body, claim, status, reason;
    };
    const Case cases[] = {
        {"the run", run, T, "ranked", ""},
        {"the run claiming one more", run + "# sent again\n", std::to_string(total + 1), "refused", "total differs"},
        {"the run again, a comment changed", run + "# once more\n", T, "refused", "already on the board"},
        {"an input moved", moved, T, "refused", "does not replay"},
        {"no day's road", plain, std::to_string(plainTotal), "refused", "another day's road"},
        {"a day claimed by an ordinary run", withDay(plain, today), std::to_string(plainTotal), "refused",
         "another day's road"},
        {"another build", otherBuild, T, "refused", "another version"},
        {"no recording at all", "hello", T, "refused", "does not replay"},
    };
    std::vector<int64_t> ids;
    for (const Case& c : cases) {
        const Reply r = request(b.port, "POST", runsTarget("Oyuncu", c.claim), c.body);
        ASSERT_EQ(r.status, 202) << c.what << ": " << r.body;
        ids.push_back(json::parse(r.body).at("id").get<int64_t>());
        if (ids.size() == 1) b.settled(ids[0]);  // the first ranked before its copies are looked at
    }
    for (size_t i = 0; i < ids.size(); ++i) {
        const json j = b.settled(ids[i]);
        EXPECT_EQ(j.at("status"), cases[i].status) << cases[i].what;
        EXPECT_EQ(j.at("reason"), cases[i].reason) << cases[i].what;
    }
    const json first = b.settled(ids[0]);
    EXPECT_EQ(first.at("day"), today);
    EXPECT_EQ(first.at("total"), total);
    EXPECT_EQ(first.at("name"), "Oyuncu");
    const Reply bytes = request(b.port, "GET", "/api/runs/" + std::to_string(ids[0]) + "/recording");
    EXPECT_EQ(bytes.status, 200);
    EXPECT_EQ(bytes.body, run);  // exactly as sent
    const json board = json::parse(request(b.port, "GET", "/api/board?day=" + today).body);
    ASSERT_EQ(board.at("runs").size(), 1u);
    EXPECT_EQ(board["runs"][0].at("id"), ids[0]);
}

TEST(BoardServer, a_verification_that_hangs_crashes_or_babbles_is_refused_and_the_server_goes_on) {
    struct Case {
        const char* script;
        const char* reason;
    };
    const Case cases[] = {
        {"sleep 30", "the replay took too long"},
        {"kill -SEGV $$", "the replay stopped (signal 11)"},
        {"echo nonsense", "the replay gave no verdict"},
        {"exit 3", "the replay stopped (exit 3)"},
    };
    ChildLimits limits;
    limits.wallSeconds = 1;
    for (const Case& c : cases) {
        const Verifier v = childVerifier({"/bin/sh", "-c", c.script, "sh"}, limits, "R");
        const auto began = std::chrono::steady_clock::now();
        const RunVerdict got = v.check(std::string(100000, 'x'), RunLimits{});
        EXPECT_FALSE(got.replays) << c.script;
        EXPECT_EQ(got.reason, c.reason) << c.script;
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10)) << c.script;
    }
}

TEST(BoardServer, a_recording_that_would_take_gigabytes_is_refused_under_the_child_s_memory_cap) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizers' shadow memory needs the address space the cap would take";
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers' shadow memory needs the address space the cap would take";
#endif
    // 8000 frames lines that each claim 65,536 frames: 4 GB when decoded at once.
    std::string bomb = "# zirhli-yol recording 3 rules " + gameVerifier().rules + "\n0 day 2027-01-03\n";
    for (int i = 0; i < 8000; ++i) bomb += std::to_string(i * 65536) + " frames 0.016666668 ___H\n";
    bomb += "# end: 30 frames, game time 0, state 0\n";
    ChildLimits limits;
    limits.memoryMb = 256;
    limits.wallSeconds = 60;
    const RunVerdict v = childVerifier({ZY_BOARD_BINARY, "--verify"}, limits, "R").check(bomb, RunLimits{});
    // The reader refuses it from its frame numbers, long before the cap could be reached.
    EXPECT_FALSE(v.replays);
    EXPECT_EQ(v.reason.rfind("too long", 0), 0u) << v.reason;
}

}  // namespace
}  // namespace zy::board
