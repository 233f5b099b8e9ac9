// Key and gamepad names as the simulator and the desktop bindings write them.
#include "platform/foundation/input.h"

#include <algorithm>
#include <cmath>

namespace zy {

namespace {

// Translates keys, pad buttons and axes to and from their names, and turns raw stick readings into
// stepped values. Each name table is indexed by its enum's value, so its order must follow the
// enum; the asserts catch a wrong count but not a swapped pair.
const char* const kKeyNames[] = {"Left", "Right", "Space", "S", "K", "L", "G", "P", "Escape", "Enter", "A", "D", "W"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(Key::Count));
const char* const kPadButtonNames[] = {"a", "start", "dpadleft", "dpadright", "righttrigger"};
static_assert(sizeof(kPadButtonNames) / sizeof(kPadButtonNames[0]) == static_cast<size_t>(PadButton::Count));
const char* const kPadAxisNames[] = {"leftx"};
static_assert(sizeof(kPadAxisNames) / sizeof(kPadAxisNames[0]) == static_cast<size_t>(PadAxis::Count));

// Exact, case-sensitive match; an unknown name gives nullopt rather than an error.
template <class E, size_t N>
std::optional<E> byName(const char* const (&names)[N], std::string_view n) {
    for (size_t i = 0; i < N; ++i)
        if (n == names[i]) return static_cast<E>(i);
    return std::nullopt;
}

constexpr float kDeadZone = 0.2f;  // a worn stick at rest reads up to about this
constexpr float kAxisSteps = 20.0f;

}  // namespace

std::optional<Key> keyFromName(std::string_view n) { return byName<Key>(kKeyNames, n); }
const char* keyName(Key k) { return kKeyNames[static_cast<size_t>(k)]; }
std::optional<PadButton> padButtonFromName(std::string_view n) { return byName<PadButton>(kPadButtonNames, n); }
std::optional<PadAxis> padAxisFromName(std::string_view n) { return byName<PadAxis>(kPadAxisNames, n); }
const char* padButtonName(PadButton b) { return kPadButtonNames[static_cast<size_t>(b)]; }
const char* padAxisName(PadAxis a) { return kPadAxisNames[static_cast<size_t>(a)]; }

// Keeps the previous stepped value until the stick is clearly past its edge, so a reading
// trembling between two steps does not flicker. With was = 0.5 the edges are 0.475 and 0.525 and
// the margin 0.015: 0.53 still gives 0.5, while 0.545 gives 0.55.
float padAxisFollow(float raw, float was) {
    const float v = padAxisValue(raw);
    if (v == was || !std::isfinite(raw)) return v;
    constexpr float kMargin = 0.3f / kAxisSteps;                                      // past the edge by 30 % of a step
    const float edge = was == 0.0f ? kDeadZone : std::fabs(was) + 0.5f / kAxisSteps;  // away from 0
    // Never below the dead zone: a value of 0.2 holds down to about 0.185, then drops to 0.
    const float inner = was == 0.0f ? 0.0f : std::max(kDeadZone, std::fabs(was) - 0.5f / kAxisSteps);  // towards 0
    const float a = std::fabs(raw);
    // Crossing to the other side takes the new value at once.
    const bool sameSide = was == 0.0f || (raw > 0.0f) == (was > 0.0f);
    if (sameSide && a < edge + kMargin && a > inner - kMargin) return was;
    return v;
}

float padAxisValue(float raw) {
    // Written as a negated >= because every comparison with NaN is false.
    if (!(std::fabs(raw) >= kDeadZone)) return 0.0f;  // NaN too
    const float v = std::clamp(raw, -1.0f, 1.0f);
    // Steps of 0.05: 0.53 becomes 10.6 steps, rounds to 11 and gives 0.55.
    return std::round(v * kAxisSteps) / kAxisSteps;
}

}  // namespace zy
