// The engine's log.
#include "platform/io/log.h"

namespace zy {

void Log::write(std::string_view line) {
    std::string l(line);
    if (keep_) lines_.push_back(l);
    for (auto& s : sinks_) s(l);
}

}  // namespace zy
