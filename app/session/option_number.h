// A number given on the command line, with the message a person needs when it is not one.
#pragma once

#include <charconv>  // std::from_chars: no locale, no partial parses
#include <string>

#include "platform/core/errors.h"

namespace zy::app {

template <class N>
N optionNumber(const std::string& option, const std::string& text) {
    N out{};
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size())
        throw InputError(option + " needs a number, not '" + text + "'");
    return out;
}

// A number in [lo, hi] (so never NaN nor infinite), parsed as above; false when it is not one.
template <class N>
bool numberWithin(const std::string& text, N lo, N hi, N& out) {
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && out >= lo && out <= hi;
}

}  // namespace zy::app
