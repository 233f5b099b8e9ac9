// The desktop game's --bench figures.
#include "app/desktop/bench_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace zy::desktop {

namespace {

// Gathers what a bench run measures frame by frame and prints it as a report. The caller hands in
// each drawn frame's times and renderer counts through add, then the scene loads and card state
// through addRestart, which reads back the frame time just stored, so that order matters.
// printFigures turns the collected series into means, percentiles and maxima. An empty series
// gives 0 rather than a division by zero.
double mean(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}
// Nearest rank, with no interpolation: p, from 0 to 1, is scaled onto the last index and rounded.
// With 599 values and p 0.95, 0.95 * 598 = 568.1 picks sorted index 568. The vector is taken by
// value because the sort must not disturb the caller's frame order.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(std::lround(p * static_cast<double>(v.size() - 1))))];
}

}  // namespace

void FrameFigures::add(double frame, double engine, double draw, const RenderStats& s) {
    frameMs.push_back(frame);
    engineMs.push_back(engine);
    drawMs.push_back(draw);
    drawCalls.push_back(s.drawCalls);
    instances.push_back(s.meshInstances);
    billboards.push_back(s.billboards);
    culled.push_back(s.culled);
    for (int i = 0; i < RenderStats::PassCount; ++i) passMs[i] += s.passMs[i];
    render.add(s);
}

void FrameFigures::addRestart(int sceneLoads, bool cardUp) {
    const double last = frameMs.empty() ? 0.0 : frameMs.back();
    // The first load is the start-up's, so restarts trail loads by one: with restarts at 0, a
    // count of 2 passes 2 > 1 and sets restarts to 1.
    if (sceneLoads > restarts + 1) {  // the press loads the scene in its own frame
        restarts = sceneLoads - 1;
        restartFramesLeft_ = 60;
        pressMs = std::max(pressMs, last);
    }
    // Only the change from shown to hidden counts, so this is the first frame drawn without the
    // card.
    if (cardWasUp_ && !cardUp) afterCardMs = std::max(afterCardMs, last);
    cardWasUp_ = cardUp;
    if (cardUp) restartFramesLeft_ = 60;  // a second from the card's end
    // The frame that sets the counter to 60 is itself counted, so 59 more are watched after the
    // card's last one.
    if (restartFramesLeft_ > 0) {
        --restartFramesLeft_;
        restartWorstMs = std::max(restartWorstMs, last);
    }
}

void printFigures(const FrameFigures& f, const Startup& st, int w, int h, const char* renderer) {
    const double firstFrameMs = st.firstFrame;
    auto meanOf = [](const auto& v) {
        double s = 0;
        for (auto x : v) s += static_cast<double>(x);
        return v.empty() ? 0.0 : s / static_cast<double>(v.size());
    };
    const int maxCalls = f.drawCalls.empty() ? 0 : *std::max_element(f.drawCalls.begin(), f.drawCalls.end());
    std::printf("zirhli bench: %dx%d, %zu frames, renderer %s\n", w, h, f.frameMs.size(), renderer ? renderer : "?");
    std::printf(
        "  start to first frame: %.0f ms (scene loaded %.0f, window %.0f, font %.0f, sound and clips %.0f, shaders "
        "%.0f)\n",
        firstFrameMs, st.scene, st.window, st.font, st.sound, st.renderer);
    // The first frame pays for shader compilation and sprite uploads: left out of the rest.
    std::vector<double> frames(f.frameMs.begin() + (f.frameMs.size() > 1 ? 1 : 0), f.frameMs.end());
    const double m = mean(frames);
    std::printf("  frame: mean %.2f ms (%.0f fps), median %.2f, 95th percentile %.2f, worst %.2f\n", m,
                m > 0 ? 1000.0 / m : 0.0, percentile(frames, 0.5), percentile(frames, 0.95),
                frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end()));
    std::printf("  of which game logic %.2f ms, drawing and presenting %.2f ms\n", mean(f.engineMs), mean(f.drawMs));
    if (f.restarts > 0)
        std::printf(
            "  restarts: %d, longest frame around a restart %.2f ms (the press, which loads the scene, %.2f; the "
            "first frame after the advertisement %.2f)\n",
            f.restarts, f.restartWorstMs, f.pressMs, f.afterCardMs);
    std::printf(
        "  draw calls per frame: mean %.1f, max %d; mesh parts drawn %.0f, culled %.0f; sprites and particles %.0f\n",
        meanOf(f.drawCalls), maxCalls, meanOf(f.instances), meanOf(f.culled), meanOf(f.billboards));
    double passTotal = 0;
    for (double p : f.passMs) passTotal += p;
    // When no pass time was added up, the whole line is left out.
    if (passTotal > 0) {
        const double n = static_cast<double>(std::max<size_t>(f.frameMs.size(), 1));
        std::printf("  passes (ms per frame):");
        for (int i = 0; i <= RenderStats::Ui; ++i)
            std::printf(" %s %.2f%s", RenderStats::passName(static_cast<RenderStats::Pass>(i)), f.passMs[i] / n,
                        i < RenderStats::Ui ? "," : "\n");
    }
    f.render.print(stdout);
    std::fflush(stdout);
}

}  // namespace zy::desktop
