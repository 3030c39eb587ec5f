#include "shell/exact_decimal.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace workbench {

namespace {

// An unsigned integer of any size, little-endian in 32-bit words. A double's
// exact decimal expansion needs up to about 2,500 bits.
class BigUnsigned {
public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value) {
        while (value != 0) {
            words_.push_back(static_cast<std::uint32_t>(value));
            value >>= 32;
        }
    }

    bool is_zero() const { return words_.empty(); }

    int bit_length() const {
        if (words_.empty()) return 0;
        int bits = static_cast<int>(words_.size() - 1) * 32;
        for (std::uint32_t top = words_.back(); top != 0; top >>= 1) ++bits;
        return bits;
    }

    bool bit(int index) const {
        const auto word = static_cast<std::size_t>(index / 32);
        return word < words_.size() && ((words_[word] >> (index % 32)) & 1u) != 0;
    }

    // this := this * factor + addend
    void multiply_add(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& word : words_) {
            const std::uint64_t product = std::uint64_t{word} * factor + carry;
            word = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) words_.push_back(static_cast<std::uint32_t>(carry));
        trim();
    }

    void multiply_by_power_of_ten(int power) {
        for (; power >= 9; power -= 9) multiply_add(1'000'000'000u, 0);
        static constexpr std::uint32_t SMALL_POWERS[] = {1, 10, 100, 1000, 10000, 100000,
                                                          1000000, 10000000, 100000000};
        if (power > 0) multiply_add(SMALL_POWERS[power], 0);
    }

    void multiply_by_power_of_five(int power) {
        for (; power >= 13; power -= 13) multiply_add(1220703125u, 0);  // 5^13
        std::uint32_t factor = 1;
        for (; power > 0; --power) factor *= 5;
        multiply_add(factor, 0);
    }

    void shift_left(int bits) {
        if (words_.empty() || bits <= 0) return;
        const auto whole = static_cast<std::size_t>(bits / 32);
        const int part = bits % 32;
        if (part != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& word : words_) {
                const std::uint32_t next = word >> (32 - part);
                word = (word << part) | carry;
                carry = next;
            }
            if (carry != 0) words_.push_back(carry);
        }
        words_.insert(words_.begin(), whole, 0u);
    }

    void shift_right_one() {
        std::uint32_t carry = 0;
        for (std::size_t i = words_.size(); i-- > 0;) {
            const std::uint32_t next = words_[i] << 31;
            words_[i] = (words_[i] >> 1) | carry;
            carry = next;
        }
        trim();
    }

    int compare(const BigUnsigned& other) const {
        if (words_.size() != other.words_.size()) return words_.size() < other.words_.size() ? -1 : 1;
        for (std::size_t i = words_.size(); i-- > 0;)
            if (words_[i] != other.words_[i]) return words_[i] < other.words_[i] ? -1 : 1;
        return 0;
    }

    // this := this - other, for other <= this.
    void subtract(const BigUnsigned& other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < words_.size(); ++i) {
            std::int64_t difference = std::int64_t{words_[i]} - borrow -
                                      (i < other.words_.size() ? std::int64_t{other.words_[i]} : 0);
            borrow = difference < 0 ? 1 : 0;
            if (difference < 0) difference += std::int64_t{1} << 32;
            words_[i] = static_cast<std::uint32_t>(difference);
        }
        trim();
    }

    // this := this / divisor; returns the remainder.
    std::uint32_t divide(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (std::size_t i = words_.size(); i-- > 0;) {
            const std::uint64_t current = (remainder << 32) | words_[i];
            words_[i] = static_cast<std::uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        trim();
        return static_cast<std::uint32_t>(remainder);
    }

    std::string decimal_digits() const {
        if (words_.empty()) return "0";
        BigUnsigned rest = *this;
        std::string reversed;
        while (!rest.is_zero()) {
            std::uint32_t chunk = rest.divide(1'000'000'000u);
            for (int i = 0; i < 9; ++i, chunk /= 10) reversed += static_cast<char>('0' + chunk % 10);
        }
        while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
        return {reversed.rbegin(), reversed.rend()};
    }

private:
    void trim() {
        while (!words_.empty() && words_.back() == 0) words_.pop_back();
    }

    std::vector<std::uint32_t> words_;
};

// A positive decimal number: value = 0.d1 d2 d3 ... x 10^point, so `point`
// digits stand before the decimal point (none, or leading zeros, when it is
// zero or negative). `digits` has no leading zero.
struct Decimal {
    std::string digits;
    int point = 0;
};

// The exact decimal expansion of a finite, positive double.
Decimal exact_decimal(double value) {
    int binary_exponent = 0;
    const double fraction = std::frexp(value, &binary_exponent);  // value = fraction * 2^e
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    binary_exponent -= 53;
    while ((mantissa & 1u) == 0 && binary_exponent < 0) {
        mantissa >>= 1;
        ++binary_exponent;
    }
    BigUnsigned number(mantissa);
    int decimals = 0;  // value = number / 10^decimals
    if (binary_exponent >= 0) {
        number.shift_left(binary_exponent);
    } else {
        // m / 2^k = m * 5^k / 10^k
        number.multiply_by_power_of_five(-binary_exponent);
        decimals = -binary_exponent;
    }
    Decimal out;
    out.digits = number.decimal_digits();
    out.point = static_cast<int>(out.digits.size()) - decimals;
    return out;
}

// The first `keep` significant digits, rounded half to even on the exact
// digits that follow. A carry out of the first digit moves the point. Fewer
// than one digit kept leaves "0" or, when rounding up, "1" one place higher.
Decimal round_to_digits(const Decimal& exact, int keep) {
    const auto size = static_cast<int>(exact.digits.size());
    if (keep >= size) {
        Decimal out = exact;
        out.digits.append(static_cast<std::size_t>(keep - size), '0');
        return out;
    }
    if (keep < 0) return {"0", exact.point};
    const char first_dropped = exact.digits[static_cast<std::size_t>(keep)];
    const bool rest_non_zero = exact.digits.find_first_not_of('0', static_cast<std::size_t>(keep) + 1) !=
                               std::string::npos;
    const bool last_kept_odd =
        keep > 0 && (exact.digits[static_cast<std::size_t>(keep) - 1] - '0') % 2 == 1;
    const bool round_up = first_dropped > '5' ||
                          (first_dropped == '5' && (rest_non_zero || last_kept_odd));
    Decimal out{exact.digits.substr(0, static_cast<std::size_t>(keep)), exact.point};
    if (!round_up) {
        if (out.digits.empty()) out.digits.assign(1, '0');
        return out;
    }
    int i = keep - 1;
    for (; i >= 0 && out.digits[static_cast<std::size_t>(i)] == '9'; --i)
        out.digits[static_cast<std::size_t>(i)] = '0';
    if (i >= 0) {
        ++out.digits[static_cast<std::size_t>(i)];
    } else {
        // 999 became 000: one digit more in front, the last one dropped.
        out.digits.insert(out.digits.begin(), '1');
        if (keep > 0) out.digits.pop_back();
        ++out.point;
    }
    return out;
}

std::string special_text(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

// The digits `digits` (x 10^point as in Decimal) in fixed notation, padded
// with zeros up to the point.
std::string fixed_notation(const std::string& digits, int point) {
    std::string out;
    if (point <= 0) {
        out = "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else if (point >= static_cast<int>(digits.size())) {
        out = digits;
        out.append(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        out.assign(digits, 0, static_cast<std::size_t>(point))
            .append(1, '.')
            .append(digits, static_cast<std::size_t>(point));
    }
    return out;
}

std::string exponent_notation(const std::string& digits, int exponent) {
    std::string out(1, digits[0]);
    if (digits.size() > 1) out.append(1, '.').append(digits, 1);
    out += exponent < 0 ? "e-" : "e+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

}  // namespace

std::string fixed_decimal_text(double value, int decimals) {
    if (!std::isfinite(value)) return special_text(value);
    decimals = std::max(decimals, 0);
    const std::string sign = std::signbit(value) ? "-" : "";
    std::string digits;
    int point = 1;
    if (value == 0) {
        digits = "0";
    } else {
        const Decimal exact = exact_decimal(std::fabs(value));
        const Decimal rounded = round_to_digits(exact, exact.point + decimals);
        digits = rounded.digits;
        point = rounded.point;
        if (rounded.digits == "0") point = 1;
    }
    // Integer part, then exactly `decimals` digits after the point.
    std::string whole;
    std::string fraction;
    if (point <= 0) {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else {
        digits.resize(std::max(digits.size(), static_cast<std::size_t>(point)), '0');
        whole = digits.substr(0, static_cast<std::size_t>(point));
        fraction = digits.substr(static_cast<std::size_t>(point));
    }
    fraction.resize(static_cast<std::size_t>(decimals), '0');
    std::string out = sign + whole;
    if (decimals > 0) out.append(1, '.').append(fraction);
    return out;
}

ScientificDecimal scientific_decimal(double value, int decimals) {
    decimals = std::max(decimals, 0);
    ScientificDecimal out;
    if (!std::isfinite(value)) {
        out.mantissa = special_text(value);
        return out;
    }
    std::string digits(static_cast<std::size_t>(decimals) + 1, '0');
    if (value != 0) {
        const Decimal rounded = round_to_digits(exact_decimal(std::fabs(value)), decimals + 1);
        digits = rounded.digits;
        out.exponent = rounded.point - 1;
    }
    out.mantissa = std::string(std::signbit(value) ? "-" : "") + digits[0];
    if (decimals > 0) out.mantissa.append(1, '.').append(digits, 1);
    return out;
}

std::string shortest_decimal_text(double value) {
    if (!std::isfinite(value)) return special_text(value);
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + '0';
    const double magnitude = std::fabs(value);
    const Decimal exact = exact_decimal(magnitude);
    Decimal shortest = round_to_digits(exact, 17);  // 17 digits always read back
    for (int length = 1; length < 17; ++length) {
        // The nearest decimal of this length; at a power of two the gap
        // below is half the gap above, so the next one up may read back
        // when the nearest does not.
        const Decimal nearest = round_to_digits(exact, length);
        const auto reads_back = [&](const Decimal& d) {
            std::string text = d.digits;
            text.append(1, 'e').append(std::to_string(d.point - length));
            return decimal_to_double(text) == magnitude;
        };
        if (reads_back(nearest)) {
            shortest = nearest;
            break;
        }
        Decimal truncated{exact.digits.substr(0, static_cast<std::size_t>(length)), exact.point};
        if (truncated.digits.size() < static_cast<std::size_t>(length)) continue;
        if (truncated.digits != nearest.digits || truncated.point != nearest.point) continue;
        // Rounded down: try one unit more in the last digit.
        Decimal up = truncated;
        int i = length - 1;
        for (; i >= 0 && up.digits[static_cast<std::size_t>(i)] == '9'; --i)
            up.digits[static_cast<std::size_t>(i)] = '0';
        if (i < 0) continue;  // 99..9 up is a shorter number, tried before
        ++up.digits[static_cast<std::size_t>(i)];
        if (reads_back(up)) {
            shortest = up;
            break;
        }
    }
    std::string digits = shortest.digits;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = shortest.point - 1;
    const std::string scientific = exponent_notation(digits, exponent);
    std::string fixed;
    if (shortest.point > static_cast<int>(digits.size()) && exact.point == shortest.point &&
        exact.digits.size() <= static_cast<std::size_t>(exact.point)) {
        // A whole number: every fixed text has the same length, and the
        // nearest of them is the value itself.
        fixed = exact.digits;
        fixed.append(static_cast<std::size_t>(exact.point) - exact.digits.size(), '0');
    } else {
        fixed = fixed_notation(digits, shortest.point);
    }
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

#if FLT_EVAL_METHOD == 0
namespace {

// Most numbers typed are short: up to 15 digits are an exact double, and so
// is each power of ten up to 10^22, so one multiplication or division, rounded
// once to even, gives the correctly rounded value; so does a larger power
// when the digits times its excess over 10^22 still have at most 15 digits.
// Nothing for any other text, which the big integers read. (Only where
// doubles are computed in double precision: wider intermediates would round
// twice.)
std::optional<double> short_decimal_to_double(std::string_view text) {
    static constexpr double POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int MAX_DIGITS = 15;
    constexpr int MAX_POWER = 22;
    std::uint64_t whole = 0;
    int digits = 0;  // from the first non-zero digit on
    int exponent = 0;
    bool seen_point = false;
    bool seen_digit = false;
    std::size_t i = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !seen_point) {
            seen_point = true;
            continue;
        }
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
        if (digit > 9) break;
        seen_digit = true;
        if (seen_point) --exponent;
        if (digits == 0 && digit == 0) continue;
        if (++digits > MAX_DIGITS) return std::nullopt;
        whole = whole * 10 + digit;
    }
    if (!seen_digit || digits == 0) return std::nullopt;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        if (i == text.size()) return std::nullopt;
        int written = 0;
        for (; i < text.size(); ++i) {
            const auto digit = static_cast<unsigned>(static_cast<unsigned char>(text[i])) - '0';
            if (digit > 9 || written > 2 * MAX_POWER) return std::nullopt;
            written = written * 10 + static_cast<int>(digit);
        }
        exponent += negative ? -written : written;
    }
    if (exponent < -MAX_POWER) return std::nullopt;
    if (exponent > MAX_POWER) {
        // Digits times 10^(exponent - 22), exactly, while it keeps to 15 digits.
        const int excess = exponent - MAX_POWER;
        if (digits + excess > MAX_DIGITS) return std::nullopt;
        for (int k = 0; k < excess; ++k) whole *= 10;
        exponent = MAX_POWER;
    }
    const auto value = static_cast<double>(whole);
    return exponent >= 0 ? value * POWERS_OF_TEN[exponent] : value / POWERS_OF_TEN[-exponent];
}

}  // namespace
#endif

double decimal_to_double(std::string_view text) {
#if FLT_EVAL_METHOD == 0
    if (const std::optional<double> value = short_decimal_to_double(text)) return *value;
#endif
    // The digits without the point, and the power of ten they are scaled by.
    constexpr std::size_t MAX_DIGITS = 800;  // more than any double needs to tell two apart
    constexpr long EXPONENT_LIMIT = 100000;
    std::string digits;
    bool dropped_non_zero = false;
    long exponent = 0;
    std::size_t i = 0;
    bool seen_point = false;
    bool seen_digit = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !seen_point) {
            seen_point = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        seen_digit = true;
        if (digits.empty() && c == '0') {
            if (seen_point) --exponent;  // a leading zero after the point
            continue;
        }
        if (digits.size() < MAX_DIGITS) {
            digits += c;
            if (seen_point) --exponent;
        } else {
            dropped_non_zero = dropped_non_zero || c != '0';
            if (!seen_point) ++exponent;
        }
    }
    if (!seen_digit) return 0.0;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') return 0.0;
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        if (i == text.size()) return 0.0;
        long written = 0;
        for (; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') return 0.0;
            written = std::min(written * 10 + (text[i] - '0'), EXPONENT_LIMIT);
        }
        exponent += negative ? -written : written;
    }
    if (digits.empty()) return 0.0;
    // Digits dropped beyond the limit only matter to break a tie.
    if (dropped_non_zero) {
        digits += '1';
        --exponent;
    }
    // value = digits x 10^exponent lies in [10^(magnitude-1), 10^magnitude).
    const long magnitude = static_cast<long>(digits.size()) + exponent;
    if (magnitude > 310) return HUGE_VAL;
    if (magnitude < -330) return 0.0;

    BigUnsigned numerator;
    for (const char c : digits) numerator.multiply_add(10, static_cast<std::uint32_t>(c - '0'));
    BigUnsigned denominator(1);
    if (exponent >= 0) numerator.multiply_by_power_of_ten(static_cast<int>(exponent));
    else denominator.multiply_by_power_of_ten(static_cast<int>(-exponent));

    // quotient = floor(numerator * 2^shift / denominator) gets 56 or 57 bits.
    const int shift = 56 - (numerator.bit_length() - denominator.bit_length());
    if (shift >= 0) numerator.shift_left(shift);
    else denominator.shift_left(-shift);
    std::uint64_t quotient = 0;
    BigUnsigned step = denominator;
    step.shift_left(57);
    for (int bit = 57; bit >= 0; --bit) {
        if (numerator.compare(step) >= 0) {
            numerator.subtract(step);
            quotient |= std::uint64_t{1} << bit;
        }
        step.shift_right_one();
    }
    const bool remainder_non_zero = !numerator.is_zero();

    // value = quotient x 2^-shift: keep 53 bits, fewer below the normal range.
    int length = 0;
    for (std::uint64_t q = quotient; q != 0; q >>= 1) ++length;
    const int binary_exponent = length - 1 - shift;  // value in [2^e, 2^(e+1))
    int drop = length - 53;
    if (binary_exponent < -1022) drop = shift - 1074;
    if (drop >= 64) return 0.0;
    std::uint64_t kept = quotient >> drop;
    const std::uint64_t dropped = quotient & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    if (dropped > half || (dropped == half && (remainder_non_zero || (kept & 1u) != 0))) ++kept;
    return std::ldexp(static_cast<double>(kept), drop - shift);
}

}  // namespace workbench
