// Render figures: what the renderer measured in a frame, and a bench run's sum of them with the
// lines the desktop bench prints about them. Pure: no GL.
#pragma once

#include <cstddef>
#include <cstdio>
#include <vector>

namespace zy {

struct RenderStats {
    // Milliseconds per pass, measured only when profiling (each pass then waits for the GPU).
    enum Pass { Shadows, Opaque, Sky, Sprites, Blended, Particles, Ui, Upscale, PassCount };
    double passMs[PassCount] = {};
    int drawCalls = 0;
    int meshInstances = 0;
    int billboards = 0;
    int uiQuads = 0;       // pieces drawn
    int textureBinds = 0;  // atlas pages bound by the UI pass
    size_t culled = 0;
    float scale = 1.0f;          // of the 3D pass this frame
    bool shadowRedrawn = false;  // the shadow map was drawn again this frame
    static const char* passName(Pass p);
};

// A bench run's render figures, frame by frame.
class RenderFigures {
public:
    void add(const RenderStats& s);
    size_t frames() const { return scales_.size(); }
    double passMs(RenderStats::Pass p) const;  // mean per frame
    // "  pass shares: ..." (when passes were timed), "  render scale: ..." and
    // "  shadow map drawn again in ...": lines the bench adds after its own.
    void print(std::FILE* out) const;

private:
    double passSum_[RenderStats::PassCount] = {};
    std::vector<float> scales_;
    size_t shadowRedraws_ = 0;
};

}  // namespace zy
