// Exact fractions for answers a pupil would write: a ratio of two whole
// numbers reduced to lowest terms. The quadratic trinomial shows its roots
// and the completed square with it; the linear systems and the zeros tool
// use it for their exact answers.
#pragma once

#include <cstdint>

namespace workbench::numeric {

// What reduce_fraction found.
inline constexpr std::uint8_t NOT_A_RATIO = 0;      // not both whole numbers of at most 16 bits
inline constexpr std::uint8_t PROPER_FRACTION = 1;  // reduced denominator other than 1
inline constexpr std::uint8_t WHOLE_NUMBER = 199;   // reduced denominator 1

// The largest magnitude a numerator or denominator may have.
inline constexpr double FRACTION_LIMIT = 65535;

// numerator / denominator reduced by the greatest common divisor of their
// magnitudes: the magnitudes go to out_numerator and out_denominator, the
// sign of the quotient ('+' or '-') to out_sign. When either side is 0 the
// divisor is 1, so 0/4 stays 0/4. On NOT_A_RATIO the outputs are left as
// they were: the caller shows the value as a decimal instead.
std::uint8_t reduce_fraction(double numerator, double denominator, std::uint16_t& out_numerator,
                             std::uint16_t& out_denominator, char& out_sign);

}  // namespace workbench::numeric
