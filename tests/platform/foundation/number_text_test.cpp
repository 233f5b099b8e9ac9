// Exact number text: the same as the standard library's shortest round trip and from_chars.
#include "platform/foundation/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace zy {
namespace {

template <class F>
std::string standardText(F v) {
    // Without a precision, to_chars writes the shortest text that reads back to the same value,
    // far less than 64 characters. It adds no terminator, so r.ptr marks the end.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Powers of two (where the gaps below and above differ), their neighbours, and random bit patterns.
template <class F, class Bits>
std::vector<F> samples(int randomCount) {
    std::vector<F> out;
    // For float this starts at -125 - 24 = -149, the exponent of the smallest denormal. The last
    // step, 2^128, overflows to infinity and is skipped below.
    for (int e = std::numeric_limits<F>::min_exponent - std::numeric_limits<F>::digits;
         e <= std::numeric_limits<F>::max_exponent; ++e) {
        const F p = std::ldexp(F(1), e);
        if (!std::isfinite(p) || p == 0) continue;
        out.insert(out.end(), {p, std::nextafter(p, F(0)), std::nextafter(p, std::numeric_limits<F>::infinity())});
    }
    std::mt19937_64 rng(7);
    // The count includes the powers and neighbours already there: 277 float exponents give 831
    // values, so 39169 of the 40000 are random.
    while (static_cast<int>(out.size()) < randomCount) {
        // Random bits reach every exponent about equally, which a uniform draw over a range would
        // not. Patterns of infinity and NaN are dropped.
        const F v = std::bit_cast<F>(static_cast<Bits>(rng()));
        if (std::isfinite(v)) out.push_back(v);
    }
    // 1e4 and 1e5 lie on either side of a change of form: 10000 is no longer than 1e+04, but 1e+05
    // is shorter than 100000.
    for (F v : {F(0), -F(0), F(0.1), F(1e20), F(1e5), F(1e4), F(123456789), F(0.0001), F(1230000), F(-2.5),
                std::numeric_limits<F>::max(), std::numeric_limits<F>::denorm_min(), std::numeric_limits<F>::min()})
        out.push_back(v);
    return out;
}

TEST(NumberText, shortest_text_matches_the_standard_library_and_reads_back_exactly) {
    for (float v : samples<float, uint32_t>(40000)) {
        const std::string t = shortestText(v);
        ASSERT_EQ(t, standardText(v)) << std::bit_cast<uint32_t>(v);
        float back = 0;
        ASSERT_TRUE(readNumber(t, back)) << t;
        // Bits are compared because -0.0 == 0.0 would hide a lost sign.
        ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(v)) << t;
    }
    for (double v : samples<double, uint64_t>(30000)) {
        const std::string t = shortestText(v);
        ASSERT_EQ(t, standardText(v)) << std::bit_cast<uint64_t>(v);
        double back = 0;
        ASSERT_TRUE(readNumber(t, back)) << t;
        ASSERT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(v)) << t;
    }
    EXPECT_EQ(shortestText(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(shortestText(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(shortestText(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(NumberText, reads_what_from_chars_reads_and_refuses_the_rest) {
    struct Case {
        const char* text;
        bool ok;
    };
    // from_chars stops at the first character it can't use, so it would take "1e" as 1 and "0x10"
    // as 0. Here the whole text must be the number.
    for (Case c :
         {Case{"0", true},     Case{"-1.5", true}, Case{"1.", true},       Case{".5", true},      Case{"2e-3", true},
          Case{"2E+3", true},  Case{"0.1", true},  Case{"Infinity", true}, Case{"-inf", true},    Case{"NaN", true},
          Case{"1e-50", true}, Case{"", false},    Case{"-", false},       Case{".", false},      Case{"+1", false},
          Case{" 1", false},   Case{"1 ", false},  Case{"1e", false},      Case{"1e+", false},    Case{"0x10", false},
          Case{"1,5", false},  Case{"abc", false}, Case{"1e400", false},   Case{"infinit", false}}) {
        // 42 is a mark: a refused text must leave the caller's variable as it was, which the last
        // check of the loop looks for.
        double d = 42;
        EXPECT_EQ(readNumber(c.text, d), c.ok) << c.text;
        double want = 0;
        const auto r = std::from_chars(c.text, c.text + std::strlen(c.text), want);
        const bool fromCharsOk = r.ec == std::errc() && *r.ptr == '\0';
        // NaN is left out because it compares unequal even to itself.
        if (c.ok && fromCharsOk && !std::isnan(want)) {
            EXPECT_EQ(d, want) << c.text;
        }
        if (!c.ok) {
            EXPECT_EQ(d, 42) << c.text;
        }
    }
    float f = 0;
    EXPECT_FALSE(readNumber("1e39", f));
    // The largest float is still read, while 1e39, an ordinary double, is out of range for a
    // float.
    EXPECT_TRUE(readNumber("3.4028235e38", f));
    EXPECT_EQ(f, std::numeric_limits<float>::max());
    int i = 0;
    EXPECT_TRUE(readNumber("-12", i));
    EXPECT_EQ(i, -12);
    EXPECT_FALSE(readNumber("12.5", i));
    EXPECT_FALSE(readNumber("99999999999", i));
}

}  // namespace
}  // namespace zy
