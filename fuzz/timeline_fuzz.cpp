// Fuzz target: timelines parsed and played on the engine with the shipped scene, probes included.
// A clean refusal is an InputError; anything else (a crash, another exception, undefined
// behaviour) is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "app/session/session.h"
#include "app/session/timeline.h"
#include "app/session/timeline_player.h"
#include "platform/foundation/errors.h"

namespace {

// A session on the shipped scene, made anew every 64 inputs so that runs do not drift too far
// apart and the session's own recording stays short (watching a best run plays the session from
// its start first: in a session of a million frames that alone would pass any time limit).
zy::app::Session& session() {
    static std::unique_ptr<zy::app::Session> s;
    static int uses = 0;
    if (uses++ % 64 == 0) {
        s.reset();
        s = std::make_unique<zy::app::Session>([] {
            zy::app::SessionDesc d;
            d.buildScenes = {zy::app::defaultScenePath()};
            return d;
        }());
        s->start();
    }
    return *s;
}

constexpr int64_t kMaxFrames = 90;  // frames played per input

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<zy::app::Action> actions;
    try {
        actions = zy::app::parseTimeline(text, "(fuzz)");
    } catch (const zy::InputError&) {
        return 0;
    }
    int64_t last = 0;
    for (const auto& a : actions) last = std::max(last, a.frame);
    zy::app::Session& s = session();
    zy::app::TimelinePlayer player(s, std::move(actions), 1.0f / 60.0f);
    std::ostringstream out;
    try {
        for (int64_t f = 0; f <= std::min(last, kMaxFrames); ++f) {
            player.beforeFrame(f);
            s.engine().frame(player.dt());
            player.afterFrame(&out);
        }
    } catch (const zy::InputError&) {
    }
    return 0;
}
