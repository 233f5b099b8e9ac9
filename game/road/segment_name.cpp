// The segment naming rule.
#include "game/road/segment_name.h"

#include <cstdint>
#include <string>

namespace zy::game {

// Decodes only the leading UTF-8 sequence of a name into one UTF-16 unit; a sequence cut short
// falls to U+FFFD, and continuation bytes are masked without being checked.
char16_t firstNameUnit(const SceneObject& o) {
    const std::string& name = o.name();
    if (name.empty()) return 0;
    const auto* s = reinterpret_cast<const unsigned char*>(name.data());
    const size_t n = name.size();
    // For İ, stored as C4 B0, the two-byte branch gives (0x04 << 6) | 0x30 = 0x0130.
    uint32_t cp;
    if (s[0] < 0x80)
        cp = s[0];
    else if ((s[0] & 0xE0) == 0xC0 && n >= 2)
        cp = ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
    else if ((s[0] & 0xF0) == 0xE0 && n >= 3)
        cp = ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
    else if ((s[0] & 0xF8) == 0xF0 && n >= 4) {
        cp = ((s[0] & 0x07u) << 18) | ((s[1] & 0x3Fu) << 12) | ((s[2] & 0x3Fu) << 6) | (s[3] & 0x3Fu);
        return static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));  // high surrogate
    } else
        cp = 0xFFFD;
    return static_cast<char16_t>(cp);
}

}  // namespace zy::game
