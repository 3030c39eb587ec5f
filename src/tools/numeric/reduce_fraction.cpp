#include "tools/numeric/reduce_fraction.h"

#include <cmath>

namespace workbench::numeric {

namespace {

// A whole number within the 16 bits the fraction is held in. A larger one
// would be truncated into a wrong fraction, so it counts as no ratio.
bool is_small_whole_number(double value) {
    return std::floor(value) == value && std::abs(value) <= FRACTION_LIMIT;
}

std::uint16_t greatest_common_divisor(std::uint16_t a, std::uint16_t b) {
    if (a == 0 || b == 0) return 1;
    while (b != 0) {
        const std::uint16_t remainder = static_cast<std::uint16_t>(a % b);
        a = b;
        b = remainder;
    }
    return a;
}

}  // namespace

std::uint8_t reduce_fraction(double numerator, double denominator, std::uint16_t& out_numerator,
                             std::uint16_t& out_denominator, char& out_sign) {
    if (!is_small_whole_number(numerator) || !is_small_whole_number(denominator)) return NOT_A_RATIO;
    const auto n = static_cast<std::uint16_t>(std::abs(numerator));
    const auto d = static_cast<std::uint16_t>(std::abs(denominator));
    const std::uint16_t divisor = greatest_common_divisor(n, d);
    out_numerator = static_cast<std::uint16_t>(n / divisor);
    out_denominator = static_cast<std::uint16_t>(d / divisor);
    out_sign = numerator * denominator >= 0 ? '+' : '-';
    return out_denominator == 1 ? WHOLE_NUMBER : PROPER_FRACTION;
}

}  // namespace workbench::numeric
