// Render scale: how many pixels the 3D pass draws, relative to the screen. The scene can be drawn
// into a smaller picture and stretched to the screen (the HUD and texts stay sharp, drawn at full
// size afterwards); in `auto` the scale follows the measured frame time so a slow device keeps its
// frame rate. Pure: no GL, no clock; the renderer feeds it frame times.
#pragma once

#include <string>
#include <vector>

namespace zy {

// The renderer's settings (one place for what the front ends may choose).
struct RenderSettings {
    float scale = 1.0f;           // fixed scale of the 3D pass (kMinRenderScale..1); unused in auto
    bool autoScale = false;       // pick the scale from the frame time
    float minScale = 0.5f;        // auto never goes below this
    double frameBudgetMs = 16.6;  // auto keeps the frame inside this (60 frames a second)
    bool shadows = true;          // shadows cost about a third more per frame in a software renderer
    int shadowMapSize = 512;      // texels a side (64..4096) over the road ahead
    int shadowInterval = 1;       // draw the shadow map again at most every this many frames
};

constexpr float kMinRenderScale = 0.25f;   // a fixed scale below this is refused
constexpr float kRenderScaleStep = 0.05f;  // auto moves in steps of this (few target sizes)

// "auto", or a number from kMinRenderScale to 1 ("0.75"). Throws InputError naming `what` and
// the value for anything else.
void parseRenderScale(const std::string& value, const std::string& what, RenderSettings& into);

// Pixel size of the 3D pass for a screen of `side` pixels at `scale` (at least 1).
int scaledSide(int side, float scale);

// The automatic scale. Each frame it hears how long the last whole frame took (from one frame's
// start to the next one's, so presenting and the game's own work count too) and answers the scale
// for the next. It judges a window of frames, never one: it lowers the scale when a quarter of
// the recent frames are over budget (or the typical one is), raises it a step when they are well
// inside it, and a scale
// that had to be left soon after it was tried is not tried again for a while (the wait doubles
// each time), so it settles instead of flickering between two sizes. Under vsync, where a frame
// can never be seen to be faster than the screen, it tries a step up after a long calm stretch.
class RenderScaleController {
public:
    explicit RenderScaleController(float minScale = 0.5f, double budgetMs = 16.6);
    float scale() const { return scale_; }
    // The length of the frame just drawn, in milliseconds; returns the scale for the next one.
    float onFrame(double frameMs);
    int changes() const { return changes_; }  // how many times the scale moved
    // At the floor and still over budget (until the frames come well inside it again): the
    // renderer then spares what else it can.
    bool strained() const { return strained_; }

private:
    float minScale_;
    double budget_;
    float scale_ = 1.0f;
    int changes_ = 0;
    bool strained_ = false;
    std::vector<double> window_;  // frame times since the last change (up to kWindow)
    double sinceChangeMs_ = 0.0;  // time spent at this scale
    float raisedTo_ = 0.0f;       // the scale the last step up went to (0: none pending)
    float blocked_ = 2.0f;        // no step up to this scale or above...
    double blockedForMs_ = 0.0;   // ...for this much longer
    double backoffMs_ = 8000.0;   // how long the next failed step up blocks
    void moveTo(float s);
};

}  // namespace zy
