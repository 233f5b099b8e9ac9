// The game's replay of a submitted run, for the board: the recording is played through a session
// of the shipped scene exactly as the simulator plays a timeline, and the verdict is read from the
// replayed game as a probe reads it. Everything that knows the recording's format is here.
//
// The day's road a run belongs to comes from a head line "0 day YYYY-MM-DD"; this build's
// timeline reader does not know that line, so it is taken out before the replay.
#include <chrono>
#include <sstream>

#include "app/board/ranking.h"  // isDay
#include "app/board/verifier.h"
#include "app/session/build_id.h"
#include "app/session/probe.h"
#include "app/session/session.h"
#include "app/session/timeline.h"
#include "platform/foundation/errors.h"
#include "platform/foundation/number_text.h"
#include "platform/scene/registry.h"  // formatFloat, as the recorder writes game time

namespace zy::board {

namespace {

constexpr const char* kFirstLine = "# zirhli-yol recording ";
constexpr const char* kEndLine = "# end: ";

// The rules a recording names: its first line's build.
std::string rulesOf(const std::string& text) {
    if (!app::isRecording(text)) return {};
    std::string first = text.substr(0, text.find('\n'));
    if (!first.empty() && first.back() == '\r') first.pop_back();
    const size_t at = first.find(" build ", std::string(kFirstLine).size());
    return at == std::string::npos ? std::string() : first.substr(at + 7);
}

// Takes the "0 day D" line out of `text`; the day it names, if any.
std::optional<std::string> takeDay(std::string& text) {
    std::optional<std::string> day;
    std::string kept;
    kept.reserve(text.size());
    std::istringstream in(text);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        std::string bare = line;
        if (!bare.empty() && bare.back() == '\r') bare.pop_back();
        if (!day && bare.rfind("0 day ", 0) == 0 && isDay(bare.substr(6))) {
            day = bare.substr(6);
            continue;
        }
        if (!first) kept += '\n';
        kept += line;
        first = false;
    }
    if (!text.empty() && text.back() == '\n') kept += '\n';
    text = std::move(kept);
    return day;
}

// The end line's text after "# end: ", and its frame count.
std::optional<std::string> endOf(const std::string& text, int64_t& frames) {
    const size_t at = text.rfind(std::string("\n") + kEndLine);
    if (at == std::string::npos) return std::nullopt;
    const size_t from = at + 1 + std::string(kEndLine).size();
    std::string end = text.substr(from, text.find('\n', from) - from);
    if (!end.empty() && end.back() == '\r') end.pop_back();
    if (!readNumber(end.substr(0, end.find(' ')), frames) || frames <= 0) return std::nullopt;
    return end;
}

RunVerdict replay(const std::string& sent, const RunLimits& limits) {
    RunVerdict v;
    if (static_cast<int64_t>(sent.size()) > limits.maxBytes) {
        v.reason = "the recording is over " + std::to_string(limits.maxBytes) + " bytes";
        return v;
    }
    v.rules = rulesOf(sent);
    if (v.rules.empty()) {
        v.reason = "it is not a recording of the game";
        return v;
    }
    std::string text = sent;
    v.day = takeDay(text);
    const auto end = endOf(text, v.frames);
    if (!end) {
        v.reason = "it has no end line";
        return v;
    }
    if (v.frames > limits.maxFrames) {
        v.reason =
            "it runs " + std::to_string(v.frames) + " frames, over the limit of " + std::to_string(limits.maxFrames);
        return v;
    }
    const std::string scene = app::defaultScenePath();
    if (v.rules != app::buildId(scene)) {
        v.reason = "it was made by another build";
        return v;
    }
    try {
        app::SessionDesc d;
        d.buildScenes = {scene};
        d.timeline = app::parseTimeline(text, "the run");
        app::Session s(std::move(d));  // no store file, no recording, no output: writes nothing
        s.start();
        const auto began = std::chrono::steady_clock::now();
        for (int64_t f = 0; f < v.frames; ++f) {
            s.frame();
            if (limits.maxSeconds > 0 && f % 1024 == 0 &&
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() > limits.maxSeconds) {
                v.reason = "the replay took over " + shortestText(limits.maxSeconds) + " s";
                return v;
            }
        }
        s.finish();
        Engine& e = s.engine();
        v.gameTime = e.time();
        v.state = std::to_string(s.frameIndex()) + " frames, game time " + formatFloat(static_cast<float>(e.time())) +
                  ", state " + app::stateDigest(e);
        // The results' total, as a probe reads the five categories it revealed.
        int64_t total = 0;
        for (const char* field : {"bar", "var", "yol", "rok", "tank"}) {
            int32_t n = 0;
            readNumber(app::evaluate(e, std::string("Results.RestartKanvası.") + field), n);
            total += n;
        }
        v.total = static_cast<int32_t>(total);
        v.replays = v.state == *end;
        if (!v.replays) v.reason = "it ends at " + v.state + ", its recording says " + *end;
    } catch (const std::bad_alloc&) {
        throw;                           // over the memory cap: the verify mode says so
    } catch (const std::exception& e) {  // InputError: a line the game does not know, and the like
        v.replays = false;
        v.reason = e.what();
    }
    return v;
}

}  // namespace

Verifier gameVerifier() { return Verifier{replay, app::buildId(app::defaultScenePath())}; }

}  // namespace zy::board
