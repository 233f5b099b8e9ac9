// The desktop game's --bench figures: start-up step by step, frame times, draw calls.
#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "platform/gl/gl_renderer.h"

namespace zy::desktop {

using Clock = std::chrono::steady_clock;
inline double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Start-up, step by step (milliseconds since the program started, when each step was done).
struct Startup {
    double scene = 0, window = 0, font = 0, sound = 0, renderer = 0, firstFrame = 0;
};

struct FrameFigures {
    std::vector<double> frameMs, engineMs, drawMs;
    double passMs[RenderStats::PassCount] = {};
    RenderFigures render;  // the renderer's own lines (pass shares, render scale)
    std::vector<int> drawCalls, instances, billboards;
    std::vector<size_t> culled;

    // Restarts: the longest frame from the restart press to a second after the advertisement
    // card goes, and the worst of the two frames that carry the work.
    int restarts = 0;
    double restartWorstMs = 0, pressMs = 0, afterCardMs = 0;

    // One drawn frame: its times and what the renderer counted.
    void add(double frame, double engine, double draw, const RenderStats& s);
    // After add: the scene loads so far and whether the advertisement card shows.
    void addRestart(int sceneLoads, bool cardUp);

private:
    int restartFramesLeft_ = 0;
    bool cardWasUp_ = false;
};

void printFigures(const FrameFigures& f, const Startup& st, int w, int h, const char* renderer);

}  // namespace zy::desktop
