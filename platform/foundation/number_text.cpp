// Number text on top of the C library's exact conversions (printf's %e and %.0f, strtod and
// strtof are correctly rounded in glibc and in musl), with the grammar and the choice of the
// shortest form done here, so that no locale and no platform difference reaches the text.
#include "platform/foundation/number_text.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zy {

namespace {

// The C library's decimal point in the current locale (what strtod expects).
std::string radix() {
    const std::lconv* l = std::localeconv();
    return l && l->decimal_point && *l->decimal_point ? l->decimal_point : ".";
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return true;
}

// Checks the grammar and rewrites the number for strtod: '.' becomes the locale's radix.
bool canonical(std::string_view t, std::string& out) {
    size_t i = 0;
    out.clear();
    if (i < t.size() && t[i] == '-') out += t[i++];
    const std::string_view body = t.substr(i);
    if (equalsIgnoringCase(body, "inf") || equalsIgnoringCase(body, "infinity") || equalsIgnoringCase(body, "nan")) {
        out += body;
        return true;
    }
    size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') out += t[i++], ++digits;
    if (i < t.size() && t[i] == '.') {
        out += radix();
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') out += t[i++], ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) out += t[i++];
        size_t expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') out += t[i++], ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == t.size();
}

template <class F>
F strToFloat(const char* s, char** end) {
    if constexpr (std::is_same_v<F, float>)
        return std::strtof(s, end);
    else
        return std::strtod(s, end);
}

template <class F>
bool readFloat(std::string_view text, F& out) {
    std::string c;
    if (!canonical(text, c)) return false;
    errno = 0;
    char* end = nullptr;
    const F v = strToFloat<F>(c.c_str(), &end);
    if (end != c.c_str() + c.size()) return false;
    // Too big for the type; a tiny value keeps its nearest (subnormal or zero) value.
    if (errno == ERANGE && std::isinf(v)) return false;
    out = v;
    return true;
}

// Decimal digits (no leading zero) and the exponent of the first: value = d.ddd × 10^exp.
struct Decimal {
    std::string digits;
    int exp = 0;
};

// v rounded to `precision` significant digits (correctly rounded by the C library).
Decimal rounded(double v, int precision) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, v);
    Decimal d;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits += *p;
    if (*p == 'e') d.exp = std::atoi(p + 1);
    return d;
}

// One more in the last digit (999 becomes 100 with the exponent raised).
Decimal nextUp(Decimal d) {
    size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    if (i == 0) {
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        ++d.exp;
    } else {
        ++d.digits[i - 1];
    }
    return d;
}

template <class F>
bool readsBackAs(const Decimal& d, F v) {
    std::string s = d.digits.substr(0, 1);
    if (d.digits.size() > 1) {
        s += radix();
        s += d.digits.substr(1);
    }
    s += 'e';  // appended apart, as every text here (GCC 12 misreads "e" + a temporary, -Wrestrict)
    s += std::to_string(d.exp);
    return strToFloat<F>(s.c_str(), nullptr) == v;
}

template <class F>
std::string shortest(F v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    const std::string sign = std::signbit(v) ? "-" : "";
    if (std::isinf(v)) return sign + "inf";
    if (v == 0) return sign + "0";
    const double a = std::fabs(static_cast<double>(v));
    const int maxDigits = std::is_same_v<F, float> ? 9 : 17;
    Decimal d;
    for (int p = 1; p <= maxDigits; ++p) {
        d = rounded(a, p);
        if (readsBackAs(d, static_cast<F>(a))) break;
        // Just above a power of two the gap above is twice the gap below: the next decimal
        // up may read back where the nearest one below does not.
        const Decimal up = nextUp(d);
        if (readsBackAs(up, static_cast<F>(a))) {
            d = up;
            break;
        }
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    const int n = static_cast<int>(d.digits.size());

    std::string sci = d.digits.substr(0, 1);
    if (n > 1) {
        sci += '.';
        sci += d.digits.substr(1);
    }
    const int e = d.exp < 0 ? -d.exp : d.exp;
    sci += d.exp < 0 ? "e-" : "e+";
    if (e < 10) sci += '0';
    sci += std::to_string(e);

    std::string fixed;
    if (d.exp < 0) {
        fixed = "0." + std::string(static_cast<size_t>(-d.exp - 1), '0') + d.digits;
    } else if (d.exp + 1 < n) {
        const size_t whole = static_cast<size_t>(d.exp) + 1;  // digits before the point
        fixed = d.digits.substr(0, whole);
        fixed += '.';
        fixed += d.digits.substr(whole);
    } else {
        // A whole number: its exact digits (as short as zeros after the shortest digits, and exact).
        char buf[400];
        std::snprintf(buf, sizeof buf, "%.0f", a);
        fixed = buf;
    }
    return sign + (fixed.size() <= sci.size() ? fixed : sci);
}

}  // namespace

std::string shortestText(float v) { return shortest(v); }
std::string shortestText(double v) { return shortest(v); }
bool readNumber(std::string_view text, float& out) { return readFloat(text, out); }
bool readNumber(std::string_view text, double& out) { return readFloat(text, out); }

}  // namespace zy
