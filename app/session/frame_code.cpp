// Frame code: base-64 digits of 5 data bits and a continuation bit, read as unsigned numbers.
// A number n stands for: n even, a frame of the base duration plus zigzag(n >> 1) grid steps
// with no key change; n odd with bit 1 clear, a frame of zigzag(n >> 5) steps whose keys
// (n >> 2) & 7 changed; n odd with bit 1 set, (n >> 2) + 1 frames of the base duration with no
// change. Jitter of a few steps around the base then costs one digit a frame.
#include "app/session/frame_code.h"

#include <algorithm>
#include <cmath>

namespace zy::app {

namespace {

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int digitValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

uint64_t zigzag(int64_t v) {
    return v < 0 ? (static_cast<uint64_t>(-(v + 1)) << 1) | 1 : static_cast<uint64_t>(v) << 1;
}
int64_t unzigzag(uint64_t z) { return (z & 1) ? -static_cast<int64_t>(z >> 1) - 1 : static_cast<int64_t>(z >> 1); }

void putNumber(std::string& out, uint64_t n) {
    while (n >= 32) {
        out += kDigits[32 | (n & 31)];
        n >>= 5;
    }
    out += kDigits[n];
}

// The duration `steps` grid steps from the base, as every reader computes it.
float fromBase(float base, int64_t steps) {
    return static_cast<float>(static_cast<double>(base) + static_cast<double>(steps) * kFrameTimeStep);
}

constexpr int64_t kMaxSteps = 1 << 24;  // ±1000 s: more than any frame lasts

}  // namespace

bool FrameEncoder::add(float dt, int toggles) {
    const double steps = std::round((static_cast<double>(dt) - static_cast<double>(base_)) / kFrameTimeStep);
    if (!(std::fabs(steps) <= kMaxSteps)) return false;
    const auto k = static_cast<int64_t>(steps);
    if (fromBase(base_, k) != dt) return false;
    ++frames_;
    if (k == 0 && toggles == 0) {
        ++run_;
        return true;
    }
    flushRun();
    if (toggles == 0)
        values_.push_back(zigzag(k) << 1);
    else
        values_.push_back((zigzag(k) << 5) | (static_cast<uint64_t>(toggles & 7) << 2) | 1);
    return true;
}

void FrameEncoder::flushRun() {
    if (run_ == 1)
        values_.push_back(0);
    else if (run_ > 1)
        values_.push_back((static_cast<uint64_t>(run_ - 1) << 2) | 3);
    run_ = 0;
}

std::string FrameEncoder::code() {
    flushRun();
    std::string out;
    for (uint64_t v : values_) putNumber(out, v);
    return out;
}

namespace {

// Reads a code, handing each frame (or run of like frames) to `put(frame, count)`; false when the
// code is not one. Nothing is allocated: a line is checked before any frame of it is kept.
template <class Put>
bool walkCode(float dt, const std::string& code, Put&& put) {
    uint64_t n = 0;
    int shift = 0;
    size_t frames = 0;
    for (char c : code) {
        const int d = digitValue(c);
        if (d < 0 || shift > 55) return false;
        n |= static_cast<uint64_t>(d & 31) << shift;
        if (d & 32) {
            shift += 5;
            continue;
        }
        shift = 0;
        if ((n & 1) == 0) {
            const int64_t k = unzigzag(n >> 1);
            if (k < -kMaxSteps || k > kMaxSteps || ++frames > kMaxFramesPerLine) return false;
            put(CodedFrame{fromBase(dt, k), 0}, size_t{1});
        } else if ((n & 2) == 0) {
            const int64_t k = unzigzag(n >> 5);
            if (k < -kMaxSteps || k > kMaxSteps || ++frames > kMaxFramesPerLine) return false;
            put(CodedFrame{fromBase(dt, k), static_cast<int>((n >> 2) & 7)}, size_t{1});
        } else {
            const uint64_t count = (n >> 2) + 1;
            if (count > kMaxFramesPerLine || frames + count > kMaxFramesPerLine) return false;
            frames += count;
            put(CodedFrame{dt, 0}, static_cast<size_t>(count));
        }
        n = 0;
    }
    return shift == 0 && frames > 0;  // not cut off inside a number, and not empty
}

}  // namespace

std::optional<std::vector<CodedFrame>> decodeFrames(float dt, const std::string& code) {
    std::vector<CodedFrame> out;
    if (!walkCode(dt, code, [&](CodedFrame f, size_t count) { out.insert(out.end(), count, f); })) return std::nullopt;
    return out;
}

std::optional<size_t> countFrames(const std::string& code) {
    size_t n = 0;
    if (!walkCode(0.0f, code, [&](CodedFrame, size_t count) { n += count; })) return std::nullopt;
    return n;
}

float onFrameTimeGrid(float realDt, double& carry) {
    const double want = static_cast<double>(realDt) + carry;
    const double steps = std::max(0.0, std::round(want / kFrameTimeStep));
    const double dt = steps * kFrameTimeStep;
    carry = want - dt;
    return static_cast<float>(dt);
}

}  // namespace zy::app
