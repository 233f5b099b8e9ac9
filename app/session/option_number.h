// A number given on the command line, with the message a person needs when it is not one.
#pragma once

#include <string>

#include "platform/foundation/errors.h"
#include "platform/foundation/number_text.h"  // no locale, no partial parses

namespace zy::app {

template <class N>
N optionNumber(const std::string& option, const std::string& text) {
    N out{};
    if (!readNumber(text, out)) throw InputError(option + " needs a number, not '" + text + "'");
    return out;
}

// A number in [lo, hi] (so never NaN nor infinite), parsed as above; false when it is not one.
template <class N>
bool numberWithin(const std::string& text, N lo, N hi, N& out) {
    return readNumber(text, out) && out >= lo && out <= hi;
}

}  // namespace zy::app
