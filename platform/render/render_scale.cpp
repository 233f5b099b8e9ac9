// Render scale: the option's text and the automatic choice.
//
// The automatic choice models a frame as a part that does not depend on the pixel count and a
// part that grows with it (in a software renderer about 70% of the frame at full scale), and
// aims a lowered scale at 80% of the budget so the slower frames of the window stay inside it.
#include "platform/render/render_scale.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/errors.h"
#include "platform/foundation/number_text.h"  // the option's number, read the same everywhere

namespace zy {

namespace {

constexpr size_t kWindow = 30;        // frames judged together
constexpr size_t kSettle = 12;        // frames at a new scale before it is judged
constexpr double kLongFrameMs = 250;  // a load, a pause or a hitch: not the renderer's pace
constexpr double kPixelShare = 0.7;   // the part of a frame that grows with the pixels
constexpr double kTrialMs = 3000;     // a step up that must be undone within this has failed
constexpr double kCalmMs = 8000;      // under vsync: this long at the budget tries a step up
constexpr double kMaxBackoffMs = 64000;

float quantiseDown(float s) { return std::floor(s / kRenderScaleStep + 1e-3f) * kRenderScaleStep; }

double quantile(std::vector<double> v, double q) {
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(static_cast<double>(v.size()) * q));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

}  // namespace

void parseRenderScale(const std::string& value, const std::string& what, RenderSettings& into) {
    if (value == "auto") {
        into.autoScale = true;
        return;
    }
    float s = 0.0f;
    if (!readNumber(value, s) || !(s >= kMinRenderScale && s <= 1.0f))
        throw InputError(what + " takes auto or a scale from 0.25 to 1 (such as 0.75), not '" + value + "'");
    into.autoScale = false;
    into.scale = s;
}

int scaledSide(int side, float scale) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(side) * static_cast<double>(scale))));
}

RenderScaleController::RenderScaleController(float minScale, double budgetMs)
    : minScale_(std::clamp(minScale, kMinRenderScale, 1.0f)), budget_(budgetMs > 0 ? budgetMs : 16.6) {
    window_.reserve(kWindow);
}

void RenderScaleController::moveTo(float s) {
    s = std::clamp(s, minScale_, 1.0f);
    if (std::abs(s - scale_) < 1e-4f) return;
    scale_ = s;
    ++changes_;
    window_.clear();
    sinceChangeMs_ = 0.0;
}

float RenderScaleController::onFrame(double frameMs) {
    if (!(frameMs > 0.0) || frameMs > kLongFrameMs) return scale_;
    if (blockedForMs_ > 0.0 && (blockedForMs_ -= frameMs) <= 0.0) blocked_ = 2.0f;
    sinceChangeMs_ += frameMs;
    if (raisedTo_ > 0.0f && sinceChangeMs_ > kTrialMs) {
        raisedTo_ = 0.0f;  // the step up held
        backoffMs_ = kCalmMs;
    }
    if (window_.size() == kWindow) window_.erase(window_.begin());
    window_.push_back(frameMs);
    if (window_.size() < kSettle) return scale_;
    const double slow = quantile(window_, 0.75), typical = quantile(window_, 0.5);
    // Frames as a share of what they would cost at scale s: fixed part + pixel part × (s / now)².
    auto predicted = [&](float s) {
        const double r = static_cast<double>(s) / static_cast<double>(scale_);
        return slow * ((1.0 - kPixelShare) + kPixelShare * r * r);
    };

    // Over: the typical frame is over the budget, or a quarter of them are well over it. (A
    // frame under vsync lasts the screen's interval, a hair over 16.6 ms at 60 Hz: not over.)
    if (typical > budget_ * 1.01 || slow > budget_ * 1.1) {
        if (scale_ <= minScale_) {
            strained_ = true;
            return scale_;
        }
        if (raisedTo_ > 0.0f && std::abs(scale_ - raisedTo_) < 1e-4f) {
            // The step up did not hold: back to where it was, and keep away from this scale for a
            // while, longer each time.
            blocked_ = raisedTo_;
            blockedForMs_ = backoffMs_;
            backoffMs_ = std::min(backoffMs_ * 2.0, kMaxBackoffMs);
            raisedTo_ = 0.0f;
            moveTo(scale_ - kRenderScaleStep);
            return scale_;
        }
        // Aimed by the model, but at most five steps at once: under vsync a frame just over the
        // budget reads as two intervals, and the next judgement comes soon anyway.
        const double share = (0.8 * budget_ / slow - (1.0 - kPixelShare)) / kPixelShare;
        const float aim = share > 0.0 ? scale_ * static_cast<float>(std::sqrt(share)) : minScale_;
        moveTo(std::clamp(quantiseDown(aim), scale_ - 5.0f * kRenderScaleStep, scale_ - kRenderScaleStep));
        return scale_;
    }
    if (window_.size() == kWindow && slow < budget_ * 0.9) strained_ = false;
    if (scale_ >= 1.0f || window_.size() < kWindow) return scale_;
    const float up = std::min(1.0f, scale_ + kRenderScaleStep);
    if (up >= blocked_ - 1e-4f) return scale_;
    const bool roomy = slow < budget_ * 0.7 && predicted(up) < budget_ * 0.85;
    // Frames that all sit at the budget, evenly: vsync, which hides the room there is.
    const auto [fastest, slowest] = std::minmax_element(window_.begin(), window_.end());
    const bool calm = sinceChangeMs_ > kCalmMs && *fastest >= budget_ * 0.97 && *slowest <= budget_ * 1.04;
    if (roomy || calm) {
        moveTo(up);
        raisedTo_ = scale_;
    }
    return scale_;
}

}  // namespace zy
