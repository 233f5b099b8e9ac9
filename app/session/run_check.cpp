// A run's recording checked by replaying it.
#include "app/session/run_check.h"

#include <chrono>

#include "app/session/build_id.h"
#include "app/session/day_road.h"
#include "app/session/recording_limits.h"
#include "app/session/session.h"
#include "platform/foundation/errors.h"
#include "platform/foundation/number_text.h"

namespace zy::app {

namespace {

constexpr const char* kLabel = "the run";

// "N frames, game time T, state D" read back; false when it is not such a line.
bool readEnd(const std::string& end, int64_t& frames, double& time, std::string& state) {
    const size_t a = end.find(" frames, game time "), b = end.find(", state ");
    if (a == std::string::npos || b == std::string::npos || b < a) return false;
    const size_t t = a + 19;
    return readNumber(end.substr(0, a), frames) && readNumber(end.substr(t, b - t), time) &&
           !(state = end.substr(b + 8)).empty();
}

}  // namespace

RunCheck checkRun(const std::string& text, const RunLimits& limits) {
    RunCheck r;
    const RecordingOrigin origin = recordingOrigin(text);
    r.rules = origin.rules;
    if (static_cast<int64_t>(text.size()) > limits.maxBytes) {
        r.reason = "too large: a recording is at most " + std::to_string(limits.maxBytes) + " bytes, this is " +
                   std::to_string(text.size());
        return r;
    }
    if (origin.kind == RecordingOrigin::notRecording) {
        r.reason = "not a recording: its first line does not say it is one of this game";
        return r;
    }
    if (origin.kind != RecordingOrigin::ours) {
        r.reason = "another version: " + origin.why;
        return r;
    }
    SessionDesc d;
    try {
        d.timeline = checkedRecording(text, kLabel, limits.maxBytes, limits.maxFrames);
    } catch (const InputError& e) {
        r.reason = e.what();
        return r;
    }
    // The day's road it is on: its `day` line, when the generator state it carries is that day's
    // road's (a head that claims a day its road is not is an ordinary run's).
    r.day = dayRoadOf(d.timeline);
    d.buildScenes = {defaultScenePath()};
    d.program = "check";
    d.resolveFirst = true;
    d.timelineLabel = kLabel;
    d.keyboard = d.canQuit = d.canVibrate = true;  // as the simulator: a recording's device line decides
    const auto started = std::chrono::steady_clock::now();
    try {
        Session s(std::move(d));
        s.start();  // resolves every line first
        const std::string recorded = recordedEnd(text);
        int64_t endFrames = 0;
        double endTime = 0;
        std::string endState;
        if (!readEnd(recorded, endFrames, endTime, endState)) {
            r.reason = "no end: the recording has no \"# end:\" line saying where the run ended";
            return r;
        }
        for (int64_t f = 0; f < endFrames; ++f) {
            s.frame();
            if (limits.maxSeconds > 0 && (f & 1023) == 1023 &&
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() > limits.maxSeconds) {
                r.reason = "took too long: the replay ran over " + shortestText(limits.maxSeconds) + " s";
                return r;
            }
        }
        // A run whose results the program's end settled ends after the scripts heard it.
        std::string end = s.endOfRun(endFrames);
        if (end != recorded) {
            s.finish();
            const std::string settled = s.endOfRun(endFrames);
            if (settled == recorded) end = settled;
        }
        r.frames = endFrames;
        if (!readEnd(end, r.frames, r.gameTime, r.state)) r.state.clear();
        r.total = s.lastRunTotal().value_or(0);
        if (end != recorded) {
            r.reason = "does not replay: it ends at \"" + end + "\", the recording says \"" + recorded + "\"";
            return r;
        }
    } catch (const InputError& e) {
        r.reason = e.what();
        return r;
    }
    r.replays = true;
    return r;
}

}  // namespace zy::app
