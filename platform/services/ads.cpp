// AdService stand-in.
#include "platform/services/ads.h"

#include <algorithm>

namespace zy {

void AdService::initialise(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    testMode_ = testMode;
    if (initialised_) return;  // initialising again changes nothing
    initialised_ = true;
    untilReady_ = settings_.readyDelay;
}

bool AdService::isReady(const std::string& placement) const {
    if (forced_) return *forced_;
    return initialised_ && !showing() && untilReady_ <= 0.0f && !placement.empty();
}

void AdService::show() {
    if (!initialised_) return;
    ++shows_;
    showLeft_ = settings_.showSeconds;
    untilReady_ = settings_.readyDelay;  // the next video loads after this one
}

void AdService::advance(float realDt) {
    if (showLeft_ > 0.0f) {
        showLeft_ = std::max(0.0f, showLeft_ - realDt);
        return;  // the next video loads once this one is over
    }
    if (initialised_ && untilReady_ > 0.0f) untilReady_ = std::max(0.0f, untilReady_ - realDt);
}

float AdService::showProgress() const {
    if (settings_.showSeconds <= 0.0f) return 1.0f;
    return 1.0f - showLeft_ / settings_.showSeconds;
}

}  // namespace zy
