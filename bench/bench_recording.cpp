// Recording sizes: the autopilot plays the shipped scene for 30 minutes on desktop-like frame
// times (each frame differs), recorded as --record writes it; the size of the recording after
// 1, 10 and 30 minutes, and how many runs it holds.
//
//   build/native-release/bench/bench_recording [--seed N] [--jitter-ms J]
//
// Frame times: 1/60 s plus a normal jitter of J ms (default 0.35, clamped to 5–100 ms), and one
// frame in 200 a hitch of two or three frames' length, as a desktop's vsync'd loop measures them.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "app/session/session.h"
#include "game/common/keys.h"

int main(int argc, char** argv) {
    uint64_t seed = 1;
    double jitterMs = 0.35;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
        if (a == "--jitter-ms") jitterMs = std::atof(argv[i + 1]);
    }
    namespace fs = std::filesystem;
    const fs::path rec = fs::temp_directory_path() / ("zy-bench-recording-" + std::to_string(::getpid()) + ".tl");
    const std::string part = rec.string() + ".part";
    zy::app::SessionDesc d;
    d.buildScenes = {zy::app::defaultScenePath()};
    d.seed = seed;
    d.autopilot = true;
    d.realFrameTimes = true;
    d.recordPath = rec.string();
    d.keyboard = true;
    d.canQuit = true;
    zy::app::Session session(std::move(d));
    session.start();
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> jitter(0.0, jitterMs / 1000.0);
    std::uniform_int_distribution<int> hitch(0, 199);
    double clock = 0;
    int runs = 0, loads = session.engine().sceneLoads();
    std::printf("| play | frames | runs | recording | bytes a frame |\n|---|---|---|---|---|\n");
    for (const double minutes : {1.0, 10.0, 30.0}) {
        while (clock < minutes * 60.0) {
            double dt = 1.0 / 60.0 + jitter(rng);
            if (hitch(rng) == 0) dt = (2 + hitch(rng) % 2) / 60.0;
            dt = std::clamp(dt, 0.005, 0.1);
            clock += dt;
            session.frame(static_cast<float>(dt));
            if (session.engine().sceneLoads() != loads) {
                loads = session.engine().sceneLoads();
                ++runs;
            }
        }
        if (minutes == 30.0) session.finish();
        const auto bytes = fs::file_size(minutes == 30.0 ? rec.string() : part);
        std::printf("| %g min | %lld | %d | %.1f KB | %.2f |\n", minutes, static_cast<long long>(session.frameIndex()),
                    runs, static_cast<double>(bytes) / 1024.0,
                    static_cast<double>(bytes) / static_cast<double>(session.frameIndex()));
    }
    std::printf("record: %d\n", session.engine().services().prefs.getInt(zy::game::keys::Rekor));
    fs::remove(rec);
    return 0;
}
