// Number text: exact, locale-independent reading and writing of numbers, the same on every
// platform (the browser build's C++ library has no floating-point std::from_chars/to_chars).
// Not for showing numbers to a player: NumberFormat does that with the device's separator.
#pragma once

#include <charconv>  // std::from_chars for integers, which every platform has
#include <string>
#include <string_view>
#include <type_traits>

namespace zy {

// The shortest text that reads back to exactly v, fixed or scientific, whichever is shorter
// ("0.1", "1e+20", "-0", "inf", "nan"): the same text std::to_chars(v) gives.
std::string shortestText(float v);
std::string shortestText(double v);

// Reads all of `text` as a number: an optional '-', digits with an optional '.', an optional
// exponent, or inf/infinity/nan in any case; no '+', spaces, hex or locale separators.
// False (and `out` unchanged) when the text is not such a number or is out of the type's range.
bool readNumber(std::string_view text, float& out);
bool readNumber(std::string_view text, double& out);

template <class N>
requires std::is_integral_v<N>
bool readNumber(std::string_view text, N& out) {
    N v{};
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    out = v;
    return true;
}

}  // namespace zy
