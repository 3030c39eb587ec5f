// Decimal text of doubles, and doubles of decimal text, correctly rounded,
// with double-conversion doing the conversions. Every build of the workbench
// gives the same text: the result depends on no standard library's number
// formatting or parsing (some lack the floating-point std::to_chars and
// std::from_chars), and none of it on the C locale.
#pragma once

#include <string>
#include <string_view>

namespace workbench {

// The value correctly rounded (ties to even) to `decimals` digits after the
// point, like printf's "%.*f": "-12.50", "0.000", "3". A negative value
// keeps its sign even when it rounds to zero. Infinity and NaN as "inf",
// "-inf", "nan".
std::string fixed_decimal_text(double value, int decimals);

// The value correctly rounded (ties to even) to 1 + `decimals` significant
// digits, like printf's "%.*e" without its exponent: `mantissa` is "d.ddd"
// with its sign, and value ~ mantissa x 10^exponent. Zero has exponent 0.
struct ScientificDecimal {
    std::string mantissa;
    int exponent = 0;
};
ScientificDecimal scientific_decimal(double value, int decimals);

// The shortest text that reads back as the same double, in fixed or
// exponent notation, whichever is shorter (fixed on a tie): "0.1", "1e+22",
// "-2.5e-07", "123456" — the text std::to_chars gives without a format.
std::string shortest_decimal_text(double value);

// The double nearest to the decimal number `text`: digits with an optional
// point and an optional exponent ("12.5", ".5", "3e-2"), nothing else, no
// sign. Ties go to even; too large gives infinity, too small zero. Text of
// any other form gives 0.
double decimal_to_double(std::string_view text);

}  // namespace workbench
