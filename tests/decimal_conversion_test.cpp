#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <random>
#include <string>

#include "shell/decimal_conversion.h"
#include "shell/number_text.h"
#include "double_bits.h"

namespace workbench {
namespace {

constexpr double MIN_SUBNORMAL = std::numeric_limits<double>::denorm_min();
constexpr double MAX_DOUBLE = std::numeric_limits<double>::max();

using workbench::testing::bits_of;
using workbench::testing::double_of;

// The texts every build must give; the web build runs the same conversions.
struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

TEST(DecimalConversion, FixedTextIsCorrectlyRoundedTiesToEven) {
    const FixedCase cases[] = {
        {0.5, 0, "0"},   {1.5, 0, "2"},     {2.5, 0, "2"},  {-2.5, 0, "-2"},
        {0.125, 2, "0.12"},  // exactly halfway: to the even digit
        {0.375, 2, "0.38"},
        {0.1, 20, "0.10000000000000000555"},  // the binary value's own digits
        {2.675, 2, "2.67"},                    // 2.67499999... in binary
        {9.995, 2, "9.99"},  {9.9951, 2, "10.00"}, {999.9999, 3, "1000.000"},
        {-0.001, 2, "-0.00"},  // the sign stays, as printf keeps it
        {0.0, 3, "0.000"},   {-0.0, 1, "-0.0"},
        {1e22, 0, "10000000000000000000000"},
        {123456789.0, 4, "123456789.0000"},
        {MIN_SUBNORMAL, 3, "0.000"},
        {std::numeric_limits<double>::infinity(), 2, "inf"},
        {-std::numeric_limits<double>::infinity(), 2, "-inf"},
    };
    for (const FixedCase& c : cases)
        EXPECT_EQ(fixed_decimal_text(c.value, c.decimals), c.text) << c.value << " to " << c.decimals;
    // The smallest subnormal's first digit is the 324th after the point.
    EXPECT_EQ(fixed_decimal_text(MIN_SUBNORMAL, 330), "0." + std::string(323, '0') + "4940656");
}

TEST(DecimalConversion, ScientificMantissaAndExponent) {
    const struct {
        double value;
        int decimals;
        const char* mantissa;
        int exponent;
    } cases[] = {
        {1.0, 13, "1.0000000000000", 0},
        {0.0999999999999999, 13, "1.0000000000000", -1},  // rounds up into the next decade
        {9.5, 0, "1", 1},  // tie: 9 is odd, up to 10
        {8.5, 0, "8", 0},  // tie: 8 is even
        {-1234.5678, 3, "-1.235", 3},
        {MAX_DOUBLE, 16, "1.7976931348623157", 308},
        {MIN_SUBNORMAL, 14, "4.94065645841247", -324},
        {0.0, 2, "0.00", 0},
    };
    for (const auto& c : cases) {
        const ScientificDecimal s = scientific_decimal(c.value, c.decimals);
        EXPECT_EQ(s.mantissa, c.mantissa) << c.value;
        EXPECT_EQ(s.exponent, c.exponent) << c.value;
    }
}

TEST(DecimalConversion, ShortestTextReadsBackAndPrefersFixedOnATie) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},        {1.0 / 3, "0.3333333333333333"}, {100, "100"},
        {0.001, "0.001"},    // "1e-03" is as long: fixed wins
        {0.0001, "1e-04"},   {0.00012, "0.00012"},  {1e22, "1e+22"},
        {123456, "123456"},  {-2.5e-7, "-2.5e-07"}, {0.0, "0"},  {-0.0, "-0"},
        {5e-324, "5e-324"},  {MAX_DOUBLE, "1.7976931348623157e+308"},
        {9007199254740993.0, "9007199254740992"},  // 2^53 + 1 is not a double
        {1.2345678901234568e20, "123456789012345683968"},  // a whole number: its own digits
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortest_decimal_text(c.value), c.text) << c.value;
    }
    // At powers of two the gap below is half the gap above.
    for (int e = -1074; e <= 1023; e += 7) {
        const double power = std::ldexp(1.0, e);
        EXPECT_EQ(decimal_to_double(shortest_decimal_text(power)), power) << e;
    }
}

TEST(DecimalConversion, ReadingIsCorrectlyRounded) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"0.1", 0.1},
        {"1e23", 1e23},
        {"9007199254740993", 9007199254740992.0},  // halfway: to even
        {"9007199254740995", 9007199254740996.0},  // halfway: to even, upwards
        {"9007199254740993.0000000000000000000000000000001", 9007199254740994.0},
        {"2.4703282292062327e-324", 0.0},  // just below half the smallest subnormal
        {"2.4703282292062328e-324", MIN_SUBNORMAL},
        {"1.7976931348623158e308", MAX_DOUBLE},
        {"1.7976931348623159e308", std::numeric_limits<double>::infinity()},
        {"1e400", std::numeric_limits<double>::infinity()},
        {"1e-400", 0.0},
        {"123e99999999999999999999", std::numeric_limits<double>::infinity()},
        {".5", 0.5},
        {"5.", 5.0},
        {"000000000000000000000000000000000000000000000000000000012.5e-1", 1.25},
        {"", 0.0},
        {"1e", 0.0},  // not a number of the accepted form
    };
    for (const auto& c : cases)
        EXPECT_EQ(bits_of(decimal_to_double(c.text)), bits_of(c.value)) << c.text;
    // 800 digits and more: the digits past the limit still break the tie.
    std::string long_tie = "9007199254740993" + std::string(900, '0') + "1";
    long_tie.insert(16, ".");
    EXPECT_EQ(decimal_to_double(long_tie), 9007199254740994.0);
}

// Up to 15 digits scaled by at most 10^22 can be read with one rounded
// multiplication or division; one digit or one power more cannot. Both sides
// of each edge read as the compiler reads the same literal.
TEST(DecimalConversion, ShortNumbersAreCorrectlyRoundedOnBothSidesOfTheShortCut) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"123456789012345", 123456789012345.0},
        {"1234567890123456", 1234567890123456.0},
        {"999999999999999e22", 999999999999999e22},
        {"999999999999999e23", 999999999999999e23},
        {"999999999999999e-22", 999999999999999e-22},
        {"999999999999999e-23", 999999999999999e-23},
        {"1e22", 1e22},
        {"1e-22", 1e-22},
        {"1e-23", 1e-23},
        {"0.000000000000000000000123456789012345", 0.000000000000000000000123456789012345},
        {"4.35", 4.35},
        {"2.0", 2.0},
        {"8.98846567431158e307", 8.98846567431158e307},
        {"3.0e-10", 3.0e-10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bits_of(decimal_to_double(c.text)), bits_of(c.value)) << c.text;
}

// The workbench's own notation over the exact conversions.
TEST(DecimalConversion, WorkbenchNotationIsTheSameInEveryBuild) {
    EXPECT_EQ(real_to_text(0.1 + 0.2), "0.3");
    EXPECT_EQ(real_to_text(2.0 / 3), "0.66666666666667");
    EXPECT_EQ(real_to_text(-1.0 / 3e30), "-3.33333333333333e-031");
    EXPECT_EQ(real_to_text(MIN_SUBNORMAL), "4.94065645841247e-324");
    // Exactly halfway at the fourteenth digit: to the even one.
    EXPECT_EQ(real_to_text(12345678901234.5), "12345678901234");
    EXPECT_EQ(real_to_text(12345678901235.5), "12345678901236");
    EXPECT_EQ(text_to_real("  -2.5e+3xyz"), -2500.0);
    EXPECT_EQ(text_to_real("1e999"), std::numeric_limits<double>::infinity());
}

#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && __GNUC__ >= 11)
// Where the standard library has the floating-point conversions, the exact
// ones must agree with it on every kind of double.
TEST(DecimalConversion, AgreesWithTheStandardLibrary) {
    std::mt19937_64 random(20261223);
    const auto random_double = [&](int round) {
        switch (round % 4) {
        case 0: return double_of(random() & 0x7FEF'FFFF'FFFF'FFFFu);  // any finite
        case 1: return double_of(random() & 0x000F'FFFF'FFFF'FFFFu);  // subnormal
        case 2: return std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 80));
        default: return static_cast<double>(static_cast<std::int64_t>(random() >> 20)) / 1000.0;
        }
    };
    char buffer[2048];
    for (int round = 0; round < 20000; ++round) {
        const double value = round % 2 ? random_double(round) : -random_double(round);
        auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        ASSERT_EQ(shortest_decimal_text(value), std::string(buffer, end)) << value;

        const int decimals = static_cast<int>(random() % 25);
        end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific,
                            decimals).ptr;
        const std::string scientific(buffer, end);
        const ScientificDecimal ours = scientific_decimal(value, decimals);
        ASSERT_EQ(ours.mantissa, scientific.substr(0, scientific.find('e'))) << value;
        ASSERT_EQ(ours.exponent, std::stoi(scientific.substr(scientific.find('e') + 1))) << value;
        if (std::fabs(value) < 1e30) {
            end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                decimals).ptr;
            ASSERT_EQ(fixed_decimal_text(value, decimals), std::string(buffer, end)) << value;
        }

        // Reading back texts of every length, including those near halfway.
        end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                            std::chars_format::scientific, decimals).ptr;
        std::string text(buffer, end);
        if (round % 3 == 0) text.insert(text.find('e'), "5000000000000000000001");
        double theirs = 0;
        const auto parsed = std::from_chars(text.data(), text.data() + text.size(), theirs);
        if (parsed.ec == std::errc()) {
            ASSERT_EQ(bits_of(decimal_to_double(text)), bits_of(theirs)) << text;
        }
    }
    // Short numbers as they are typed, most of them within the short cut.
    for (int round = 0; round < 20000; ++round) {
        std::string text = std::to_string(random() % 10'000'000'000'000'000u);
        text.resize(1 + random() % text.size());
        if (random() % 2) text.insert(random() % (text.size() + 1), ".");
        if (random() % 2) text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
        double theirs = 0;
        std::from_chars(text.data(), text.data() + text.size(), theirs);
        ASSERT_EQ(bits_of(decimal_to_double(text)), bits_of(theirs)) << text;
    }
}

// Every number in the compiler fuzzer's seed texts, as the compiler's scan
// cuts it out (digits, a point, digits, an exponent), reads as the standard
// library reads it.
TEST(DecimalConversion, TheFuzzersNumbersReadAsTheStandardLibraryReadsThem) {
    const auto corpus =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "fuzz/corpus/compiler";
    const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
    int numbers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        const std::string text = contents.str();
        for (std::size_t start = 0; start < text.size(); ++start) {
            if (!is_digit(text[start]) && text[start] != '.') continue;
            std::size_t end = start;
            while (end < text.size() && is_digit(text[end])) ++end;
            if (end < text.size() && text[end] == '.')
                for (++end; end < text.size() && is_digit(text[end]);) ++end;
            if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
                std::size_t k = end + 1;
                if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
                if (k < text.size() && is_digit(text[k])) {
                    while (k < text.size() && is_digit(text[k])) ++k;
                    end = k;
                }
            }
            const std::string number = text.substr(start, end - start);
            double theirs = 0;
            const auto parsed = std::from_chars(number.data(), number.data() + number.size(), theirs);
            if (parsed.ec == std::errc::result_out_of_range || parsed.ptr != number.data() + number.size())
                continue;  // "." alone, or beyond the doubles: covered above
            ++numbers;
            EXPECT_EQ(bits_of(decimal_to_double(number)), bits_of(theirs)) << number << " in " << entry.path();
            EXPECT_EQ(bits_of(text_to_real(number)), bits_of(theirs)) << number;
        }
    }
    EXPECT_GT(numbers, 100);
}
#endif

}  // namespace
}  // namespace workbench
