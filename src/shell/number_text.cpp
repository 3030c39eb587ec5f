#include "shell/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "shell/decimal_conversion.h"
#include "maths/elementary.h"

namespace workbench {

namespace {

constexpr int SIGNIFICANT_DIGITS = 14;
constexpr int COUNTED_MAX = 255;

// Mantissa and decimal exponent as the shortest scientific text with the
// given number of digits after the point: "d.ddd", exponent.
struct Scientific {
    std::string mantissa;  // with its sign
    int exponent = 0;
};

Scientific to_scientific(double value, int decimals) {
    ScientificDecimal text = scientific_decimal(value, decimals);
    return {std::move(text.mantissa), text.exponent};
}

std::string to_fixed(double value, int decimals) { return fixed_decimal_text(value, decimals); }

void drop_trailing_zeros(std::string& digits) {
    if (digits.find('.') == std::string::npos) return;
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

}  // namespace

std::string real_to_text(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return "0";  // either sign

    // The exponent that decides the notation is the one after rounding to 14
    // digits, so 0.0999999999999999 is 0.1 and not an exponent form.
    const int exponent = to_scientific(value, SIGNIFICANT_DIGITS - 1).exponent;
    if (-1 <= exponent && exponent <= SIGNIFICANT_DIGITS - 1) {
        std::string text = to_fixed(value, SIGNIFICANT_DIGITS - 1 - exponent);
        drop_trailing_zeros(text);
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }

    // Exponent form: d. and up to 14 further digits; the point stays.
    Scientific scientific = to_scientific(value, SIGNIFICANT_DIGITS);
    drop_trailing_zeros(scientific.mantissa);
    const int magnitude = std::abs(scientific.exponent);
    std::string text = scientific.mantissa;
    text += 'e';
    text += scientific.exponent < 0 ? '-' : '+';
    text += static_cast<char>('0' + magnitude / 100 % 10);
    text += static_cast<char>('0' + magnitude / 10 % 10);
    text += static_cast<char>('0' + magnitude % 10);
    return text;
}

std::string real_to_exponent_text(double value, int decimals) {
    Scientific scientific = to_scientific(value, decimals < 0 ? 0 : decimals);
    if (scientific.mantissa.find('.') == std::string::npos) scientific.mantissa += '.';
    drop_trailing_zeros(scientific.mantissa);
    const int magnitude = std::abs(scientific.exponent);
    std::string text = scientific.mantissa;
    text += 'e';
    text += scientific.exponent < 0 ? '-' : '+';
    text += static_cast<char>('0' + magnitude / 100 % 10);
    text += static_cast<char>('0' + magnitude / 10 % 10);
    text += static_cast<char>('0' + magnitude % 10);
    return text;
}

namespace {

// Enough for the step to grow from the smallest double past the largest one.
constexpr int MAX_COARSENINGS = 700;
constexpr int SHOWN_DECIMALS_AT_MOST = 13;
// The digits a value below the step keeps before its own coarsening starts.
constexpr int OWN_DIGITS = 15;

// Rounds to a multiple of the step, halves upwards. Where the quotient is
// already beyond the integers a double can tell apart the value stays.
double round_to_step(double value, double step) {
    if (!std::isfinite(step)) return 0.0;
    const double quotient = value / step;
    if (!(std::abs(quotient) < 4503599627370496.0)) return value;  // 2^52
    const double rounded = step * std::floor(quotient + 0.5);
    return std::isfinite(rounded) ? rounded : value;
}

// Exponent forms of values below one are written out in decimals:
// "-5.e-002" becomes "-0.05".
std::string expand_small(const std::string& text, double value) {
    const std::size_t e = text.find('e');
    if (!(std::abs(value) < 1) || e == std::string::npos || e + 2 >= text.size() ||
        text[e + 1] != '-')
        return text;
    const int exponent = std::atoi(text.c_str() + e + 2);
    std::string out = value < 0 ? "-0." : "0.";
    out.append(static_cast<std::size_t>(std::max(exponent - 1, 0)), '0');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] >= '0' && text[i] <= '9') out += text[i];
    return out;
}

// The columns a number's text takes as drawn: the point before an exponent
// is dropped, "e" becomes x10, the exponent's "+" and leading zeros are not
// drawn.
int drawn_width(const std::string& text) {
    int columns = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && i + 1 < text.size() && text[i + 1] == 'e') continue;
        if (c != 'e') {
            ++columns;
            continue;
        }
        columns += 3;
        std::size_t k = i + 1;
        if (k < text.size() && (text[k] == '-' || text[k] == '+')) {
            if (text[k] == '-') ++columns;
            ++k;
        }
        while (k + 1 < text.size() && text[k] == '0') ++k;
        columns += static_cast<int>(text.size() - k);
        break;
    }
    return columns;
}

// Rounds to the step and coarsens it until the fixed or short exponent text
// fits; 0 when nothing else does.
WindowNumber coarsened(double value, double step, int width) {
    WindowNumber shown;
    for (int attempt = 0;; ++attempt) {
        value = attempt < MAX_COARSENINGS ? round_to_step(value, step) : 0.0;
        shown.text = expand_small(real_to_text(value), value);
        const bool has_exponent = shown.text.find('e') != std::string::npos;
        // An exponent is given two columns more than its text, whatever
        // is drawn of it.
        shown.columns = static_cast<int>(shown.text.size()) + (has_exponent ? 2 : 0);
        if (shown.columns <= width) break;
        step *= 10;
    }
    return shown;
}

}  // namespace

WindowNumber window_number_text(double value, double step, int width, BelowStep below_step_rule) {
    if (width < 1) return {};
    if (!std::isfinite(value)) {
        // Nothing to round; whatever fits of its short text is shown.
        std::string text = real_to_text(value).substr(0, static_cast<std::size_t>(width));
        const int columns = static_cast<int>(text.size());
        return {std::move(text), columns};
    }
    // Without a step the value is shown as exact as the window allows.
    if (!(std::abs(step) > 0)) step = 1e-300;
    WindowNumber shown = coarsened(value, step, width);
    if (shown.text != "0" || value == 0) return shown;
    const bool below_step = round_to_step(value, step) == 0;
    if (below_step && below_step_rule == BelowStep::IsZero) return shown;

    // Below the step, the value's own digits in the fixed form, while they
    // are not rounded away: 0,000001 for a value of 10^-6.
    if (below_step) {
        const double own_step = maths::pow(10.0, std::floor(maths::log10(std::abs(value))) - OWN_DIGITS);
        if (own_step > 0) {
            WindowNumber own = coarsened(value, own_step, width);
            if (own.text != "0") return own;
        }
    }
    // The exponent form with as many digits as fit.
    for (int decimals = SHOWN_DECIMALS_AT_MOST; decimals >= 0; --decimals) {
        std::string text = real_to_exponent_text(value, decimals);
        const int columns = drawn_width(text);
        if (columns <= width) return {std::move(text), columns};
    }
    return {std::string(static_cast<std::size_t>(width), OVERFLOW_MARK), width};
}

std::string int_to_text(std::int16_t value) {
    char buffer[8];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int>(value));
    return std::string(buffer, result.ptr);
}

// The leading number: blanks, sign, digits, point, digits, then an exponent
// only when "e" is followed by digits. Anything else gives 0. The scan and the
// exact conversion keep the result independent of the C locale and of the
// standard library.
double text_to_real(std::string_view text) {
    std::size_t i = 0;
    auto at = [&](std::size_t k) { return k < text.size() ? text[k] : '\0'; };
    auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    while (at(i) == ' ' || at(i) == '\t' || at(i) == '\n' || at(i) == '\r' || at(i) == '\v' ||
           at(i) == '\f')
        ++i;
    bool negative = false;
    if (at(i) == '+' || at(i) == '-') negative = text[i++] == '-';
    const std::size_t start = i;
    std::size_t digits = 0;
    for (; is_digit(at(i)); ++i) ++digits;
    if (at(i) == '.') {
        ++i;
        for (; is_digit(at(i)); ++i) ++digits;
    }
    if (digits == 0) return 0.0;
    if ((at(i) == 'e' || at(i) == 'E')) {
        std::size_t k = i + 1;
        if (at(k) == '+' || at(k) == '-') ++k;
        if (is_digit(at(k))) {
            while (is_digit(at(k))) ++k;
            i = k;
        }
    }
    // Too large gives infinity, too small zero, as the C conversion does.
    const double value = decimal_to_double(text.substr(start, i - start));
    return negative ? -value : value;
}

void to_counted(std::uint8_t* destination, std::string_view text) {
    const std::size_t end = std::min(text.find('\0'), text.size());
    const std::size_t length = std::min<std::size_t>(end, COUNTED_MAX);
    std::memmove(destination + 1, text.data(), length);
    destination[0] = static_cast<std::uint8_t>(length);
}

void real_to_counted(std::uint8_t* destination, double value) {
    to_counted(destination, real_to_text(value));
}

void counted_append_fill(std::uint8_t* destination, const std::uint8_t* source, char character,
                         int n) {
    const int length = source[0];
    const int fill = std::clamp(n, 0, COUNTED_MAX - length);
    std::memmove(destination + 1, source + 1, static_cast<std::size_t>(length));
    std::memset(destination + 1 + length, static_cast<unsigned char>(character),
                static_cast<std::size_t>(fill));
    destination[0] = static_cast<std::uint8_t>(length + fill);
}

}  // namespace workbench
