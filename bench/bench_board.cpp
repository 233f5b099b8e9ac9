// The board server's costs: verifications a second on one core for runs of 1, 10 and 30 minutes
// (recorded by the autopilot), in process and through the server's child process; board reads a
// second with their p50 and p99 at 200 concurrent loopback clients; memory.
//
//   taskset -c 2-5 build/native-release/bench/bench_board [--clients 200] [--seconds 5] [--threads 32]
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

// The autopilot's session of `frames` frames at 60 fps, recorded, with the day's road line a
// board run carries.
std::string record(int64_t frames, const fs::path& file) {
    zy::app::SessionDesc d;
    d.buildScenes = {zy::app::defaultScenePath()};
    d.autopilot = true;
    d.recordPath = file.string();
    d.keyboard = true;
    d.canQuit = true;
    {
        zy::app::Session s(std::move(d));
        s.start();
        s.run(frames);
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream b;
    b << in.rdbuf();
    const std::string text = b.str();
    const size_t eol = text.find('\n') + 1;
    return text.substr(0, eol) + "0 day " + utcDay(nowMs()) + "\n" + text.substr(eol);
}

}  // namespace

int main(int argc, char** argv) {
    int clients = 200, threads = 32;
    double readSeconds = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--clients") clients = std::atoi(argv[i + 1]);
        if (a == "--seconds") readSeconds = std::atof(argv[i + 1]);
        if (a == "--threads") threads = std::atoi(argv[i + 1]);
    }
    const fs::path dir = fs::temp_directory_path() / ("zy-bench-board-" + std::to_string(::getpid()));
    fs::create_directories(dir);

    // --- verifications ------------------------------------------------------------------------
    const Verifier inner = gameVerifier();
    const Verifier child = childVerifier({ZY_BOARD_BINARY, "--verify"}, ChildLimits{}, inner.rules);
    std::printf(
        "| run | frames | recording | in process | verifications/s a core | child process | child's peak RSS |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const int minutes : {1, 10, 30}) {
        const int64_t frames = int64_t{minutes} * 3600;
        const std::string text = record(frames, dir / "run.tl");
        const int reps = minutes == 1 ? 5 : 1;
        auto t0 = Clock::now();
        RunVerdict v;
        for (int r = 0; r < reps; ++r) v = inner.check(text, RunLimits{});
        const double in = seconds(t0) / reps;
        if (!v.replays) std::printf("(the %d-minute run does not replay: %s)\n", minutes, v.reason.c_str());
        t0 = Clock::now();
        for (int r = 0; r < reps; ++r) v = child.check(text, RunLimits{});
        const double out = seconds(t0) / reps;
        rusage ru{};
        getrusage(RUSAGE_CHILDREN, &ru);
        std::printf("| %d min | %lld | %.0f KB | %.3f s | %.2f | %.3f s | %ld MB |\n", minutes,
                    static_cast<long long>(frames), text.size() / 1024.0, in, 1.0 / in, out, ru.ru_maxrss / 1024);
        std::fflush(stdout);
    }

    // --- board reads ----------------------------------------------------------------------------
    Store store("sqlite:" + (dir / "board.db").string(), threads + 2);
    const std::string day = utcDay(nowMs());
    for (int i = 0; i < 10000; ++i) {
        Submission s;
        s.name = "Oyuncu " + std::to_string(i);
        s.keyHash.assign(1, 'k');  // (g++ 12 warns of a false overlap in = "k" and "r" + ...)
        s.digest = std::to_string(i);
        s.recording = std::to_string(i) + " r";
        s.claimedTotal = (i * 7919) % 5000;
        s.sentMs = nowMs();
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
