// The engine's log.
#include "platform/foundation/log.h"

namespace zy {

// Passes lines to the sinks in the order added; with no sink yet, the first 64 wait and later ones
// are not held.
void Log::write(std::string_view line) {
    std::string l(line);
    if (keep_) lines_.push_back(l);
    if (sinks_.empty() && early_.size() < 64) early_.push_back(l);
    for (auto& s : sinks_) s(l);
}

void Log::addSink(Sink s) {
    sinks_.push_back(std::move(s));
    if (sinks_.size() == 1)
        for (auto& l : early_) sinks_.back()(l);
    early_.clear();
}

}  // namespace zy
