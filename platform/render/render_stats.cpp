// Render figures: sums and the bench's lines.
#include "platform/render/render_stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zy {

// Collects per-frame render figures and prints their means and spread. add sums the pass times and
// keeps each frame's scale; the number of scales is also the frame count that passMs and print
// divide by, so every frame has to go through add once. The names in passName follow the order of
// the Pass enum and must change with it.
const char* RenderStats::passName(Pass p) {
    static const char* const names[PassCount] = {"shadow map",         "opaque meshes", "sky", "sprites",
                                                 "see-through meshes", "particles",     "ui",  "upscale"};
    return p >= 0 && p < PassCount ? names[p] : "?";
}

void RenderFigures::add(const RenderStats& s) {
    for (int i = 0; i < RenderStats::PassCount; ++i) passSum_[i] += s.passMs[i];
    scales_.push_back(s.scale);
    if (s.shadowRedrawn) ++shadowRedraws_;
}

double RenderFigures::passMs(RenderStats::Pass p) const {
    return scales_.empty() ? 0.0 : passSum_[p] / static_cast<double>(scales_.size());
}

void RenderFigures::print(std::FILE* out) const {
    // Without frames the means would divide by zero and the minimum and maximum would point at
    // nothing.
    if (scales_.empty()) return;
    double total = 0;
    for (double p : passSum_) total += p;
    // The sum stays 0 when no pass was timed, and the shares divide by it. With 400 ms over 50
    // frames the line says 8.00 ms, and a pass that took 100 ms gets 25%.
    if (total > 0) {
        std::fprintf(out, "  pass shares (of %.2f ms timed per frame):", total / static_cast<double>(scales_.size()));
        for (int i = 0; i < RenderStats::PassCount; ++i)
            std::fprintf(out, " %s %.0f%%%s", RenderStats::passName(static_cast<RenderStats::Pass>(i)),
                         100.0 * passSum_[i] / total, i + 1 < RenderStats::PassCount ? "," : "\n");
        std::fprintf(out, "  upscale pass: %.2f ms per frame\n", passMs(RenderStats::Upscale));
    }
    const auto [lo, hi] = std::minmax_element(scales_.begin(), scales_.end());
    const double mean = std::accumulate(scales_.begin(), scales_.end(), 0.0) / static_cast<double>(scales_.size());
    if (*hi - *lo < 1e-4f) {
        std::fprintf(out, "  render scale: %.2f in every frame\n", static_cast<double>(*lo));
    } else {
        int changes = 0;
        // Each comparison adds 0 or 1: scales 1, 0.9, 0.9, 1 make 2 changes.
        for (size_t i = 1; i < scales_.size(); ++i) changes += std::abs(scales_[i] - scales_[i - 1]) > 1e-4f;
        std::vector<float> sorted = scales_;
        std::sort(sorted.begin(), sorted.end());
        // For an even count the median is the upper of the two middle values, not their mean.
        std::fprintf(out, "  render scale: mean %.2f, median %.2f, from %.2f to %.2f, %d changes\n", mean,
                     static_cast<double>(sorted[sorted.size() / 2]), static_cast<double>(*lo), static_cast<double>(*hi),
                     changes);
    }
    if (shadowRedraws_ > 0)
        std::fprintf(out, "  shadow map drawn again in %zu of %zu frames\n", shadowRedraws_, scales_.size());
}

}  // namespace zy
