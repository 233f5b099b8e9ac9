// Frame cost of the full shipped scene during a run at full time scale, and the scene's load time.
//
//   build/native-release/bench/bench_frame
//
// BM_FrameFullScene: loads the scene, starts a shield-mode run (it cannot end), lets the time
// scale ramp to 1.25, then times 10,000 frames of 1/60 s one by one; `median_us` is the median.
// BM_SceneLoad: loads the shipped scene into a running engine, again and again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "game/register_scripts.h"
#include "platform/engine/engine.h"

namespace {

const std::string kScene = std::string(ZY_SCENE_DIR) + "/main.scene.json";

void BM_FrameFullScene(benchmark::State& state) {
    zy::Engine engine(zy::game::scriptRegistry(), zy::EngineDesc{});
    engine.loadSceneFile(kScene);
    engine.services().prefs.setInt("Koruma", 1);
    engine.services().ui.controls().click(*engine.scene().find("Start"));
    for (int i = 0; i < 600; ++i) engine.frame(1.0f / 60.0f);
    if (engine.services().time.timeScale() < 1.25f) state.SkipWithError("the run did not reach full time scale");
    std::vector<double> us;
    us.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.frame(1.0f / 60.0f);
        const auto t1 = std::chrono::steady_clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        us.push_back(s * 1e6);
    }
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["steps"] = static_cast<double>(engine.services().time.stepCount());
}
BENCHMARK(BM_FrameFullScene)->Iterations(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_SceneLoad(benchmark::State& state) {
    zy::Engine engine(zy::game::scriptRegistry(), zy::EngineDesc{});
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.loadSceneFile(kScene);
        const auto t1 = std::chrono::steady_clock::now();
        const double s = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(s);
        ms.push_back(s * 1e3);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["objects"] = static_cast<double>(engine.scene().objects().size());
}
BENCHMARK(BM_SceneLoad)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
