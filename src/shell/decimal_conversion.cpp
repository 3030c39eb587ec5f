#include "shell/decimal_conversion.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include <double-conversion/double-to-string.h>
#include <double-conversion/string-to-double.h>

namespace workbench {

namespace {

using double_conversion::DoubleToStringConverter;
using DtoaMode = DoubleToStringConverter::DtoaMode;

// Enough significant digits for the exact value of any double (the
// smallest subnormal has 751 of them).
constexpr int EXACT_DIGITS = 800;
// The most digits a double has in front of its point.
constexpr int WHOLE_DIGITS = 309;

// |value| = 0.digits x 10^point; no trailing zeros, none at all for zero.
struct Digits {
    std::string digits;
    int point = 0;
    bool operator==(const Digits&) const = default;
};

Digits library_digits(double value, DtoaMode mode, int requested) {
    std::vector<char> buffer(static_cast<std::size_t>(requested + WHOLE_DIGITS + 2));
    bool negative = false;
    int length = 0;
    int point = 0;
    DoubleToStringConverter::DoubleToAscii(std::fabs(value), mode, requested, buffer.data(),
                                           static_cast<int>(buffer.size()), &negative, &length, &point);
    Digits out{std::string(buffer.data(), static_cast<std::size_t>(length)), point};
    while (!out.digits.empty() && out.digits.back() == '0') out.digits.pop_back();
    if (out.digits.empty()) out.point = 0;
    return out;
}

// The digits rounded at `requested` (digits after the point in FIXED mode,
// significant digits in PRECISION mode). The library rounds an exact tie
// away from zero; printf and std::to_chars round it to the even digit, and
// so does this.
Digits rounded_digits(double value, DtoaMode mode, int requested) {
    Digits rounded = library_digits(value, mode, requested);
    const Digits longer = library_digits(value, mode, requested + 1);
    const int length = static_cast<int>(longer.digits.size());
    const int last_position = mode == DoubleToStringConverter::FIXED ? length - longer.point : length;
    if (longer.digits.empty() || longer.digits.back() != '5' || last_position != requested + 1)
        return rounded;
    // A 5 one place further: a tie only when that is the value itself.
    if (!(library_digits(value, DoubleToStringConverter::PRECISION, EXACT_DIGITS) == longer))
        return rounded;
    const char before = length >= 2 ? longer.digits[static_cast<std::size_t>(length - 2)] : '0';
    if ((before - '0') % 2 == 1) return rounded;
    Digits truncated{longer.digits.substr(0, static_cast<std::size_t>(length - 1)), longer.point};
    while (!truncated.digits.empty() && truncated.digits.back() == '0') truncated.digits.pop_back();
    if (truncated.digits.empty()) truncated.point = 0;
    return truncated;
}

std::string special_text(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

// 0.digits x 10^point with exactly `decimals` digits after the point.
std::string fixed_notation(const Digits& d, int decimals) {
    std::string out;
    const int length = static_cast<int>(d.digits.size());
    if (d.point <= 0) {
        out = "0";
    } else {
        out = d.digits.substr(0, static_cast<std::size_t>(std::min(length, d.point)));
        out.append(static_cast<std::size_t>(std::max(0, d.point - length)), '0');
    }
    if (decimals == 0) return out;
    out += '.';
    for (int i = 0; i < decimals; ++i) {
        const int at = d.point + i;  // the digit's index in `digits`
        out += at >= 0 && at < length ? d.digits[static_cast<std::size_t>(at)] : '0';
    }
    return out;
}

std::string exponent_suffix(int exponent) {
    std::string out = exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    return out + std::to_string(magnitude);
}

}  // namespace

std::string fixed_decimal_text(double value, int decimals) {
    if (!std::isfinite(value)) return special_text(value);
    if (decimals < 0) decimals = 0;
    const std::string text = fixed_notation(rounded_digits(value, DoubleToStringConverter::FIXED, decimals), decimals);
    return std::signbit(value) ? "-" + text : text;
}

ScientificDecimal scientific_decimal(double value, int decimals) {
    if (!std::isfinite(value)) return {special_text(value), 0};
    if (decimals < 0) decimals = 0;
    ScientificDecimal out;
    if (std::signbit(value)) out.mantissa = "-";
    if (value == 0) {
        out.mantissa += decimals == 0 ? "0" : "0." + std::string(static_cast<std::size_t>(decimals), '0');
        return out;
    }
    const Digits d = rounded_digits(value, DoubleToStringConverter::PRECISION, decimals + 1);
    out.mantissa += d.digits[0];
    if (decimals > 0) {
        out.mantissa += '.';
        for (int i = 1; i <= decimals; ++i)
            out.mantissa += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
    }
    out.exponent = d.point - 1;
    return out;
}

std::string shortest_decimal_text(double value) {
    if (!std::isfinite(value)) return special_text(value);
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + "0";
    const Digits d = library_digits(value, DoubleToStringConverter::SHORTEST, 0);
    const int length = static_cast<int>(d.digits.size());
    const int exponent = d.point - 1;

    std::string scientific = d.digits.substr(0, 1);
    if (length > 1) scientific += "." + d.digits.substr(1);
    scientific += exponent_suffix(exponent);

    std::string fixed;
    if (d.point <= 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
    } else if (d.point < length) {
        fixed = d.digits.substr(0, static_cast<std::size_t>(d.point)) + "." +
                d.digits.substr(static_cast<std::size_t>(d.point));
    } else {
        // A whole number: its own digits, not the shortest ones padded.
        fixed = fixed_notation(library_digits(value, DoubleToStringConverter::FIXED, 0), 0);
    }
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

double decimal_to_double(std::string_view text) {
    // The converter would take a sign, blanks or an infinity's name too.
    if (text.empty() || !(text[0] == '.' || (text[0] >= '0' && text[0] <= '9'))) return 0.0;
    const double_conversion::StringToDoubleConverter converter(
        double_conversion::StringToDoubleConverter::NO_FLAGS, 0.0, 0.0, nullptr, nullptr);
    int processed = 0;
    const double value = converter.StringToDouble(text.data(), static_cast<int>(text.size()), &processed);
    return processed == static_cast<int>(text.size()) ? value : 0.0;
}

}  // namespace workbench
