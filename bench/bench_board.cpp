// The board server's costs: verifications a second on one core for runs of the day's road of 1,
// 10 and 30 minutes (the autopilot driving), in process and through the server's child process,
// each then sent and verified as the server does (it must rank); board reads a second with their
// p50 and p99 at 200 concurrent loopback clients; memory.
//
//   taskset -c 2-5 build/native-release/bench/bench_board [--clients 200] [--seconds 5] [--threads 32]
//                                                         [--day YYYY-MM-DD]
//
// Verifications run one at a time (each is one core's work); the reads' server and its clients
// share the cores given by taskset.
#include <httplib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "app/board/api.h"
#include "app/board/http.h"
#include "app/board/isolated.h"
#include "app/board/store.h"
#include "app/board/workers.h"
#include "app/session/session.h"
#include "app/session/timeline.h"

namespace fs = std::filesystem;
using namespace zy::board;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

// A run of the day's road of `day` as the game sends it: GÜNÜN YOLU pressed, the autopilot
// driving, its health taken away after `frames` frames (unless the road ends it sooner), its
// results counted up; and the total they counted. Empty when no run finished.
struct Recorded {
    std::string text;
    int64_t total = 0;
};

Recorded record(const std::string& day, int64_t frames, const fs::path& file) {
    zy::app::SessionDesc d;
    d.buildScenes = {zy::app::defaultScenePath()};
    d.autopilot = true;
    d.today = day;
    d.runOutPath = file.string();  // (the session keeps its last run only for somewhere to put it)
    d.keyboard = true;
    d.canQuit = true;
    d.timeline = zy::app::parseTimeline(
        "5 click GününYolu\n" + std::to_string(frames) + " set tankfbx.SürüsYap.Can 0\n", "bench");
    zy::app::Session s(std::move(d));
    s.start();
    s.run(frames + 600);  // the results count up in 3.75 s
    return Recorded{s.lastRun().value_or(""), s.lastRunTotal().value_or(0)};
}

// The frames a recording's end line says it runs ("# end: N frames, ...").
int64_t framesOf(const std::string& text) {
    const size_t at = text.rfind("# end: ");
    return at == std::string::npos ? 0 : std::atoll(text.c_str() + at + 7);
}

// Noon (UTC) of a day, ms since the epoch: when the bench's runs are sent.
int64_t noonOf(const std::string& day) {
    std::tm tm{};
    tm.tm_year = std::stoi(day.substr(0, 4)) - 1900;
    tm.tm_mon = std::stoi(day.substr(5, 2)) - 1;
    tm.tm_mday = std::stoi(day.substr(8, 2));
    tm.tm_hour = 12;
    return static_cast<int64_t>(timegm(&tm)) * 1000;
}

}  // namespace

int main(int argc, char** argv) {
    int clients = 200, threads = 32;
    double readSeconds = 5;
    // A day whose road the autopilot drives for 30 minutes (on many it rams a tank sooner); its
    // runs are sent at its noon, so the figures do not depend on the day the bench runs.
    std::string day = "2027-01-05";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--clients") clients = std::atoi(argv[i + 1]);
        if (a == "--seconds") readSeconds = std::atof(argv[i + 1]);
        if (a == "--threads") threads = std::atoi(argv[i + 1]);
        if (a == "--day") day = argv[i + 1];
    }
    if (!isDay(day)) {
        std::fprintf(stderr, "bench_board: --day %s is not a date YYYY-MM-DD\n", day.c_str());
        return 2;
    }
    const int64_t sent = noonOf(day);
    const fs::path dir = fs::temp_directory_path() / ("zy-bench-board-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Store store("sqlite:" + (dir / "board.db").string(), threads + 2);

    // --- verifications ------------------------------------------------------------------------
    const Verifier inner = gameVerifier();
    const Verifier child = childVerifier({ZY_BOARD_BINARY, "--verify"}, ChildLimits{}, inner.rules);
    WorkerDesc wd;
    wd.workers = 0;  // one verification at a time, on this thread
    Workers workers(store, child, wd);
    std::printf("runs of the day's road of %s, sent at its noon (UTC)\n\n", day.c_str());
    std::printf(
        "| run | frames | recording | in process | verifications/s a core | child process | child's peak RSS | "
        "on the board |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const int minutes : {1, 10, 30}) {
        const int64_t frames = int64_t{minutes} * 3600;
        const Recorded run = record(day, frames, dir / "run.tl");
        if (run.text.empty()) {
            std::printf("(no %d-minute run of the day's road finished)\n", minutes);
            continue;
        }
        const int64_t ran = framesOf(run.text);
        if (ran < frames)
            std::printf("(the %d-minute run ended after %lld frames: the road ended it; try another --day)\n", minutes,
                        static_cast<long long>(ran));
        const int reps = minutes == 1 ? 5 : 1;
        auto t0 = Clock::now();
        RunVerdict v;
        for (int r = 0; r < reps; ++r) v = inner.check(run.text, RunLimits{});
        const double in = seconds(t0) / reps;
        if (!v.replays) std::printf("(the %d-minute run does not replay: %s)\n", minutes, v.reason.c_str());
        t0 = Clock::now();
        for (int r = 0; r < reps; ++r) v = child.check(run.text, RunLimits{});
        const double out = seconds(t0) / reps;
        rusage ru{};
        getrusage(RUSAGE_CHILDREN, &ru);
        // Then sent as a player sends it, and verified as the server does: it must rank.
        Submission sub;
        sub.name = std::to_string(minutes) + " dakika";
        sub.keyHash = "bench";
        sub.digest = std::to_string(minutes) + "-" + std::to_string(run.text.size());
        sub.recording = run.text;
        sub.claimedTotal = run.total;
        sub.sentMs = sent;
        const int64_t id = store.submit(sub).first;
        while (workers.verifyOne()) {
        }
        const auto stored = store.run(id);
        const std::string verdict = !stored                      ? "lost"
                                    : stored->status == "ranked" ? "ranked, " + std::to_string(run.total)
                                                                 : stored->status + ": " + stored->reason;
        std::printf("| %d min | %lld | %.0f KB | %.3f s | %.2f | %.3f s | %ld MB | %s |\n", minutes,
                    static_cast<long long>(ran), run.text.size() / 1024.0, in, 1.0 / in, out, ru.ru_maxrss / 1024,
                    verdict.c_str());
        std::fflush(stdout);
    }

    // --- board reads ----------------------------------------------------------------------------
    for (int i = 0; i < 10000; ++i) {
        Submission s;
        s.name = "Oyuncu " + std::to_string(i);
        s.keyHash.assign(1, 'k');  // (g++ 12 warns of a false overlap in = "k" and "r" + ...)
        s.digest = std::to_string(i);
        s.recording = std::to_string(i) + " r";
        s.claimedTotal = (i * 7919) % 5000;
        s.sentMs = sent;
        store.submit(s);
        auto c = store.claim("t", nowMs(), nowMs() + 60000);
        Outcome o;
        o.ranked = true;
        o.day = day;
        o.total = static_cast<int32_t>(c->claimedTotal);
        o.state = s.digest;
        store.finish(*c, o);
    }
    const long rssBefore = statusKb("VmRSS:");
    ApiDesc ad;
    ad.rules = inner.rules;
    Api api(store, ad);
    HttpDesc hd;
    hd.port = 0;
    hd.threads = threads;
    HttpServer server(api, hd);
    const int port = server.bind();
    std::thread serving([&] { server.run(); });
    std::atomic<bool> stop{false};
    std::vector<std::vector<double>> lat(static_cast<size_t>(clients));
    std::atomic<int64_t> failures{0};
    std::array<std::atomic<int64_t>, 16> failedBy{};  // by httplib::Error
    std::mutex statusMutex;
    std::map<int, int64_t> statuses;  // answers other than 200
    std::string lastBody;
    std::vector<std::thread> pool;
    const std::string target = "/api/board?day=" + day + "&limit=10";
    const auto began = Clock::now();
    for (int c = 0; c < clients; ++c)
        pool.emplace_back([&, c] {
            httplib::Client cli("127.0.0.1", port);  // a connection a request, as phones come
            while (!stop) {
                const auto t = Clock::now();
                auto res = cli.Get(target.c_str());
                if (!res || res->status != 200) {
                    ++failures;
                    if (!res) ++failedBy[std::min<size_t>(15, static_cast<size_t>(res.error()))];
                    if (res) {
                        std::lock_guard lock(statusMutex);
                        ++statuses[res->status];
                        lastBody = res->body;
                    }
                    continue;
                }
                lat[static_cast<size_t>(c)].push_back(seconds(t) * 1000);
            }
        });
    std::this_thread::sleep_for(std::chrono::duration<double>(readSeconds));
    stop = true;
    for (auto& t : pool) t.join();
    const double elapsed = seconds(began);
    const long rssLoaded = statusKb("VmRSS:");
    server.stop();
    serving.join();
    std::vector<double> all;
    for (auto& l : lat) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    auto pct = [&](double p) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, size_t(p * all.size()))]; };
    std::printf("\n| board reads (10 of 10,000 ranked) | clients | server threads | reads/s | p50 | p99 | failed |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    std::printf("| GET /api/board, SQLite | %d | %d | %.0f | %.2f ms | %.2f ms | %lld |\n", clients, threads,
                all.size() / elapsed, pct(0.5), pct(0.99), static_cast<long long>(failures.load()));
    for (size_t e = 0; e < failedBy.size(); ++e)
        if (failedBy[e] > 0)
            std::printf("failed with %s: %lld\n", httplib::to_string(static_cast<httplib::Error>(e)).c_str(),
                        static_cast<long long>(failedBy[e].load()));
    for (const auto& [st, n] : statuses)
        std::printf("answered %d: %lld (%s)\n", st, static_cast<long long>(n), lastBody.c_str());
    std::printf(
        "\nmemory: the process %ld MB before the reads, %ld MB under them (the clients' threads "
        "included), peak %ld MB\n",
        rssBefore / 1024, rssLoaded / 1024, statusKb("VmHWM:") / 1024);
    fs::remove_all(dir);
    return 0;
}
