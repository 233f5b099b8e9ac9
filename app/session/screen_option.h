// The screen options of the option table (option_table.h): --size WxH and --safe-area T,R,B,L,
// with the messages a person needs when they are wrong.
#pragma once

#include <string>

#include "app/session/option_number.h"
#include "platform/ui/ui.h"

namespace zy::app {

// "WIDTHxHEIGHT", each side 16 to 8192 pixels.
inline void screenSizeOption(const std::string& option, const std::string& v, int& w, int& h) {
    const size_t x = v.find('x');
    if (x == std::string::npos || !readNumber(v.substr(0, x), w) || !readNumber(v.substr(x + 1), h))
        throw InputError(option + " takes WIDTHxHEIGHT, such as 1280x720, not '" + v + "'");
    if (w < 16 || h < 16 || w > 8192 || h > 8192)
        throw InputError(option + ": each side must be 16 to 8192 pixels, not '" + v + "'");
}

// "TOP,RIGHT,BOTTOM,LEFT" in pixels, each 0 to 4096.
inline SafeArea safeAreaOption(const std::string& option, const std::string& v) {
    float n[4] = {};
    size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t comma = i < 3 ? v.find(',', from) : std::string::npos;
        if (i < 3 && comma == std::string::npos)
            throw InputError(option + " takes four insets in pixels, TOP,RIGHT,BOTTOM,LEFT, such as 47,0,34,0, not '" +
                             v + "'");
        const std::string part = v.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        if (!numberWithin(part, 0.0f, 4096.0f, n[i]))
            throw InputError(option + ": each inset must be a number of pixels from 0 to 4096, not '" + part + "'");
        from = comma + 1;
    }
    return SafeArea{n[0], n[1], n[2], n[3]};
}

// Whether the insets leave room for the canvases: at least half of each side.
inline void checkSafeArea(const std::string& option, const SafeArea& s, int w, int h) {
    if (s.left + s.right > w * 0.5f || s.top + s.bottom > h * 0.5f)
        throw InputError(option + " leaves less than half the screen (" + std::to_string(w) + "x" + std::to_string(h) +
                         ") inside");
}

}  // namespace zy::app
