// Number formats as a device shows them, with its decimal separator.
#include "platform/foundation/number_format.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <string>

namespace zy {

namespace {

// Rounds half away from zero to `decimals` places and prints without exponent.
std::string fixed(double v, int decimals) {
    const double scale = std::pow(10.0, decimals);
    double r = std::round(std::fabs(v) * scale) / scale;
    if (v < 0) r = -r;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    std::string s = buf;
    if (s == "-0" || s.rfind("-0.", 0) == 0) {
        // A value that rounds to zero shows no sign.
        bool allZero = true;
        for (char c : s)
            if (c >= '1' && c <= '9') allZero = false;
        if (allZero) s.erase(0, 1);
    }
    return s;
}

std::string withSeparator(std::string s, char sep) {
    for (auto& c : s)
        if (c == '.') c = sep;
    return s;
}

}  // namespace

std::string NumberFormat::zeroHashHash(double v) const {
    std::string s = fixed(v, 2);
    const auto dot = s.find('.');
    if (dot != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return withSeparator(s, sep_);
}

std::string NumberFormat::whole(double v) const { return fixed(v, 0); }

std::string NumberFormat::general7(float v) const {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0.0f) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
    std::string s = buf;
    // %G keeps trailing zeros only with '#'; normalise an exponent to E+XX / E-XX.
    const auto e = s.find('E');
    if (e != std::string::npos) {
        std::string mant = s.substr(0, e), ex = s.substr(e + 1);
        const char sign = ex[0];
        ex = ex.substr(1);
        while (ex.size() > 2 && ex[0] == '0') ex.erase(0, 1);
        s = mant + "E" + sign + ex;
    }
    return withSeparator(s, sep_);
}

char NumberFormat::localeSeparator() {
    try {
        std::locale user("");
        return std::use_facet<std::numpunct<char>>(user).decimal_point();
    } catch (const std::exception&) {
        return '.';
    }
}

}  // namespace zy
