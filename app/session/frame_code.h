// Frame code: many frames' real durations and the main keys' changes in one timeline line,
// `<frame> frames <dt> <code>`, so that a run of half an hour on varying frame times stays small.
// Frame `frame` lasts <dt> seconds; each later frame lasts <dt> plus a whole number of steps of
// 2^-14 s (a front end on real frame times keeps its durations on that grid). The code holds,
// per frame, that number and which of Left, Right and Space changed state before the frame; a
// replay applies those changes before the frame's other actions. It does not hold other keys,
// pointers, focus or anything else: those stay lines of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zy::app {

constexpr double kFrameTimeStep = 1.0 / 16384.0;  // the grid of real frame times, seconds
constexpr int kCodedKeyCount = 3;                 // Left, Right, Space: bits 0, 1, 2 of `toggles`
constexpr size_t kMaxFramesPerLine = 65536;       // a recorder writes 600; more is no recording

struct CodedFrame {
    float dt = 0;     // the frame's real duration
    int toggles = 0;  // the coded keys that changed state before the frame
};

class FrameEncoder {
public:
    // Starts a line whose first frame lasts `dt`.
    explicit FrameEncoder(float dt) : base_(dt) {}
    // Adds the next frame; false (nothing added) when its duration is not on the line's grid.
    bool add(float dt, int toggles);
    size_t frames() const { return frames_; }
    float base() const { return base_; }
    std::string code();  // the frames so far, as the line's last argument

private:
    float base_;
    size_t frames_ = 0;
    int64_t run_ = 0;  // frames of the base duration without changes, not yet written
    std::vector<uint64_t> values_;
    void flushRun();
};

// The frames of a line whose first frame lasts `dt`; nullopt when the code is not one.
std::optional<std::vector<CodedFrame>> decodeFrames(float dt, const std::string& code);
// How many frames a code holds, read without keeping them; nullopt when it is not one.
std::optional<size_t> countFrames(const std::string& code);

// `dt` on the 2^-14 s grid, carrying the rounding over to the next frame so that the sum of the
// durations follows the real time: the real frame times of a front end, before they are used.
float onFrameTimeGrid(float realDt, double& carry);

}  // namespace zy::app
