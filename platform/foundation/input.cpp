// Key names as the simulator and the desktop bindings write them.
#include "platform/foundation/input.h"

namespace zy {

// Turns key names into Key values and back; matching is exact and case-sensitive, and an unknown
// name gives nullopt.
std::optional<Key> keyFromName(std::string_view n) {
    if (n == "Left") return Key::Left;
    if (n == "Right") return Key::Right;
    if (n == "Space") return Key::Space;
    if (n == "S") return Key::S;
    if (n == "K") return Key::K;
    if (n == "L") return Key::L;
    if (n == "G") return Key::G;
    if (n == "P") return Key::P;
    if (n == "Escape") return Key::Escape;
    if (n == "Enter") return Key::Enter;
    return std::nullopt;
}

const char* keyName(Key k) {
    // Indexed by enum value, so the order must follow Key; the assert checks only the count.
    // Key::Count has no entry.
    static const char* names[] = {"Left", "Right", "Space", "S", "K", "L", "G", "P", "Escape", "Enter"};
    static_assert(sizeof(names) / sizeof(names[0]) == static_cast<size_t>(Key::Count));
    return names[static_cast<size_t>(k)];
}

}  // namespace zy
