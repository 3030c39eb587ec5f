// The workbench's number notation, and counted strings (length byte first).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace workbench {

// 14 significant digits: fixed notation for decimal exponents -1..13 with
// trailing zeros dropped, otherwise d.ddd e+XXX ("1.5e+020", "5.e-002").
std::string real_to_text(double value);
// The exponent form with `decimals` digits after the point, trailing zeros
// dropped ("1.5e+007"), for a number too wide for its window in fixed notation.
std::string real_to_exponent_text(double value, int decimals);
std::string int_to_text(std::int16_t value);
// The leading decimal number of the text (decimal point, optional exponent).
double text_to_real(std::string_view text);

void to_counted(std::uint8_t* destination, std::string_view text);
void real_to_counted(std::uint8_t* destination, double value);
// destination := source followed by n copies of the character.
void counted_append_fill(std::uint8_t* destination, const std::uint8_t* source, char character, int n);

}  // namespace workbench
