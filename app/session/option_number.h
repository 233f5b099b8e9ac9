// A number given on the command line, with the message a person needs when it is not one.
#pragma once

#include <string>

#include "platform/core/errors.h"
#include "platform/io/number_text.h"  // no locale, no partial parses

namespace zy::app {

template <class N>
N optionNumber(const std::string& option, const std::string& text) {
    N out{};
    if (!readNumber(text, out)) throw InputError(option + " needs a number, not '" + text + "'");
    return out;
}

}  // namespace zy::app
