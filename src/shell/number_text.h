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

// The number display of every window: what a window `width` columns wide
// shows of `value` at the rounding step `step` (0: as exact as the window
// allows). The value is rounded to the step, and the step coarsened tenfold
// until the text fits. A number is never shown as another one: a value that
// does not round to 0 at the step never shows as 0, and no digit of its
// whole part is dropped. Where the fixed form cannot hold it, the exponent
// form shows the digits that fit; where not even that fits, the window is
// filled with OVERFLOW_MARK. The text is in the notation of real_to_text,
// drawn with "." as the decimal comma and an "e..." part as x10 and a
// raised exponent.
inline constexpr char OVERFLOW_MARK = '\xB1';  // the medium shade
// A value within half a step of 0 is 0 at the shown precision, unless the
// caller knows it is not 0 (the determinant of a system that has a unique
// solution): then it keeps its own digits.
enum class BelowStep : bool { IsZero, KeepsItsDigits };
struct WindowNumber {
    std::string text;
    int columns = 0;  // the columns it is centred in
};
WindowNumber window_number_text(double value, double step, int width,
                                BelowStep below_step = BelowStep::IsZero);
// The leading decimal number of the text (decimal point, optional exponent).
double text_to_real(std::string_view text);

void to_counted(std::uint8_t* destination, std::string_view text);
void real_to_counted(std::uint8_t* destination, double value);
// destination := source followed by n copies of the character.
void counted_append_fill(std::uint8_t* destination, const std::uint8_t* source, char character, int n);

}  // namespace workbench
