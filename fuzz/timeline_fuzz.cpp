// Fuzz target: timelines parsed and played on the engine with the shipped scene, probes included.
// A clean refusal is an InputError; anything else (a crash, another exception, undefined
// behaviour) is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/sim/simulator.h"
#include "app/sim/timeline.h"
#include "game/register_scripts.h"
#include "platform/core/errors.h"
#include "platform/loop/engine.h"

namespace {

// The shipped scene, loaded once and again now and then so that runs do not drift too far apart.
zy::Engine& engine() {
    static zy::Engine e(zy::game::scriptRegistry(), [] {
        zy::EngineDesc d;
        d.buildScenes = {zy::sim::defaultScenePath()};
        return d;
    }());
    static int uses = 0;
    if (uses++ % 64 == 0) e.loadBuildScene(0);
    return e;
}

constexpr int64_t kMaxFrames = 90;  // frames played per input

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<zy::sim::Action> actions;
    try {
        actions = zy::sim::parseTimeline(text, "(fuzz)");
    } catch (const zy::InputError&) {
        return 0;
    }
    int64_t last = 0;
    for (const auto& a : actions) last = std::max(last, a.frame);
    zy::Engine& e = engine();
    zy::sim::TimelinePlayer player(e, std::move(actions), 1.0f / 60.0f);
    std::ostringstream out;
    try {
        for (int64_t f = 0; f <= std::min(last, kMaxFrames); ++f) {
            player.beforeFrame(f);
            e.frame(player.dt());
            player.afterFrame(out);
        }
    } catch (const zy::InputError&) {
    }
    return 0;
}
