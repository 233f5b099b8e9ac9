// Soak: the autopilot plays the shipped scene run after run, restarting through the results
// screen and the advertisement each time; memory and the scene's size are read at every restart.
//
//   build/native-release/bench/bench_soak [--benchmark_filter=...]
//
// BM_AutopilotSoak/N: N runs. A run the pilot survives is ended after 60 s of real time (health
// held at 0), so every run goes through the stop, the results count-up and the restart.
// Counters: `rss_first_mb` (resident memory after the first restart), `rss_last_mb` (after the
// last), `objects` and `calls` (scene objects and pending delayed calls after the last restart,
// which must equal those after the first), and `frames` simulated.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "app/session/session.h"
#include "game/common/keys.h"
#include "game/register_scripts.h"
#include "game/vehicle/vehicle.h"
#include "platform/foundation/prefs.h"

namespace {

double residentMb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
        std::string rest;
        std::getline(in, rest);
    }
    return 0.0;
}

void BM_AutopilotSoak(benchmark::State& state) {
    const int runs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        zy::app::SessionDesc d;
        d.buildScenes = {zy::app::defaultScenePath()};
        d.autopilot = true;
        zy::app::Session session(d);
        zy::Engine& engine = session.engine();
        int errors = 0;
        engine.services().log.addSink([&](const std::string& l) { errors += l.rfind("error:", 0) == 0; });
        session.start();
        int load = engine.sceneLoads(), runFrames = 0;
        long frames = 0;
        double rssFirst = 0, rssLast = 0;
        size_t objectsFirst = 0, callsFirst = 0;
        while (engine.sceneLoads() - 1 < runs && frames < 60L * 60 * 60 * 24) {
            if (runFrames >= 60 * 60 && engine.services().prefs.getInt(zy::game::keys::Yürü) == 1)
                engine.scene().find("tankfbx")->get<zy::game::SürüsYap>()->Can = 0;
            session.frame();
            ++frames;
            if (engine.services().prefs.getInt(zy::game::keys::Yürü) == 1) ++runFrames;
            if (engine.sceneLoads() != load) {
                load = engine.sceneLoads();
                runFrames = 0;
                rssLast = residentMb();
                if (load == 2) {
                    rssFirst = rssLast;
                    objectsFirst = engine.scene().objects().size();
                    callsFirst = engine.pendingCalls();
                }
            }
        }
        if (engine.sceneLoads() - 1 < runs) state.SkipWithError("the runs did not all restart");
        if (errors) state.SkipWithError("errors on the log");
        if (engine.scene().objects().size() != objectsFirst || engine.pendingCalls() != callsFirst)
            state.SkipWithError("the scene or the call queue grew between restarts");
        state.counters["rss_first_mb"] = rssFirst;
        state.counters["rss_last_mb"] = rssLast;
        state.counters["objects"] = static_cast<double>(engine.scene().objects().size());
        state.counters["calls"] = static_cast<double>(engine.pendingCalls());
        state.counters["frames"] = static_cast<double>(frames);
    }
}
BENCHMARK(BM_AutopilotSoak)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
