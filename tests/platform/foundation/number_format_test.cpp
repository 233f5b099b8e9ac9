// Number texts as the HUD and results show them, with either decimal separator.
#include "platform/foundation/number_format.h"

#include <gtest/gtest.h>

namespace zy {
namespace {

TEST(NumberFormat, zero_hash_hash_keeps_at_most_two_decimals_without_trailing_zeros) {
    struct Case {
        double v;
        const char* dot;
        const char* comma;
    };
    // 3.999 rounds to 4.00 and then loses both zeros and the separator. 41.7f widens to a double
    // slightly off 41.7, which rounding to two decimals must hide.
    for (Case c :
         {Case{0.0, "0", "0"}, Case{12.0, "12", "12"}, Case{12.5, "12.5", "12,5"}, Case{12.345, "12.35", "12,35"},
          Case{3.999, "4", "4"}, Case{0.004, "0", "0"}, Case{0.1, "0.1", "0,1"}, Case{41.7f, "41.7", "41,7"},
          Case{-2.25, "-2.25", "-2,25"}, Case{1234567.891, "1234567.89", "1234567,89"}}) {
        EXPECT_EQ(NumberFormat('.').zeroHashHash(c.v), c.dot) << c.v;
        EXPECT_EQ(NumberFormat(',').zeroHashHash(c.v), c.comma) << c.v;
    }
}

TEST(NumberFormat, whole_rounds_half_away_from_zero) {
    NumberFormat f(',');
    EXPECT_EQ(f.whole(0.0), "0");
    EXPECT_EQ(f.whole(41.5), "42");
    EXPECT_EQ(f.whole(41.49), "41");
    // A negative value that rounds to nothing shows no minus sign.
    EXPECT_EQ(f.whole(-0.4), "0");
    EXPECT_EQ(f.whole(1999.6), "2000");
}

TEST(NumberFormat, general_form_has_at_most_seven_significant_digits) {
    struct Case {
        float v;
        const char* dot;
    };
    // The seven digits count both sides of the point: 123.456789 keeps three before it and four
    // after. 12345678 has eight digits before the point, so it is rounded to seven and takes an
    // exponent with a sign and two digits.
    for (Case c : {Case{0.001f, "0.001"}, Case{1.5f, "1.5"}, Case{12.34567f, "12.34567"}, Case{123.456789f, "123.4568"},
                   Case{20.0f, "20"}, Case{0.0f, "0"}, Case{12345678.0f, "1.234568E+07"}}) {
        EXPECT_EQ(NumberFormat('.').general7(c.v), c.dot);
    }
    EXPECT_EQ(NumberFormat(',').general7(12.34567f), "12,34567");
}

}  // namespace
}  // namespace zy
