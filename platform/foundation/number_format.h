// Number formatting with a decimal separator chosen at start-up (the user's locale natively,
// "." in the simulator unless told otherwise).
#pragma once

#include <string>

namespace zy {

class NumberFormat {
public:
    explicit NumberFormat(char decimalSeparator = '.') : sep_(decimalSeparator) {}
    char separator() const { return sep_; }
    void setSeparator(char c) { sep_ = c; }
    // "0.##": at least one integer digit, at most two decimals, no trailing zeros.
    std::string zeroHashHash(double v) const;
    // "0": rounded to a whole number.
    std::string whole(double v) const;
    // General form of at most seven significant digits (float-to-text as the device shows it).
    std::string general7(float v) const;
    // The decimal separator of the user's locale (from the environment), "." when unknown.
    static char localeSeparator();

private:
    char sep_;
};

}  // namespace zy
