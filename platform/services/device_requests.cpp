// The device's requests: vibrations waiting for the front end, and the screen's wake wish.
#include "platform/services/device_requests.h"

#include <algorithm>

namespace zy {

void DeviceRequests::vibrate(int ms) {
    if (!vibrationOn_ || ms <= 0) return;
    ++asked_;
    if (vibrations_.size() >= kMaxPending) vibrations_.erase(vibrations_.begin());
    vibrations_.push_back(std::min(ms, kMaxVibrationMs));
}

void DeviceRequests::setVibrationOn(bool on) {
    vibrationOn_ = on;
    if (!on) vibrations_.clear();
}

std::vector<int> DeviceRequests::takeVibrations() {
    std::vector<int> out;
    out.swap(vibrations_);
    return out;
}

}  // namespace zy
