/*
 * Checks the conversions between numbers and the workbench's text: doubles and ints written out,
 * decimals read back, texts kept behind a length byte, and the number shown in a window of limited
 * width. Fixed expectations mostly sit in constant tables that a short loop walks, with the input
 * added to the failure message so that the failing row can be found. Two tests feed written text
 * back through text_to_real, so a fault in the reader can also show up as a failure of the writer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "shell/number_text.h"

namespace workbench {
namespace {

// The text is compared character by character, so the bare point in "1.e+014" and the exponent
// padded to three digits are part of what is expected. Zero loses its sign: -0.0 gives "0".
struct NotationCase {
    double value;
    const char* text;
};

// Fixed notation keeps 14 significant digits for exponents -1..13; beyond
// that the exponent form has one digit, the point and up to 14 more.
const NotationCase NOTATION_CASES[] = {
    {1.0 / 3, "0.33333333333333"},
    {2.0 / 3, "0.66666666666667"},
    {0.5, "0.5"},
    {0.1, "0.1"},
    {100, "100"},
    {0, "0"},
    {-0.0, "0"},
    {123.4567, "123.4567"},
    {-2.5, "-2.5"},
    {1234567.891, "1234567.891"},
    {1.0 / 7 * 1000, "142.85714285714"},
    {10000000000000.0, "10000000000000"},        // exponent 13: still fixed
    {99999999999999.0, "99999999999999"},
    {12345678901234.6, "12345678901235"},
    {1e14, "1.e+014"},                            // exponent 14: exponent form
    {123456789012345678.0, "1.23456789012346e+017"},
    {2.5e20, "2.5e+020"},
    {1.5e20, "1.5e+020"},
    {-1e20, "-1.e+020"},
    {1e100, "1.e+100"},
    {0.05, "5.e-002"},                            // exponent -2: exponent form
    {-0.05, "-5.e-002"},
    {0.0123, "1.23e-002"},
    {1.0 / 3 * 1e-10, "3.33333333333333e-011"},
    {1e-300, "1.e-300"},
    {std::numeric_limits<double>::max(), "1.79769313486232e+308"},
    {std::numeric_limits<double>::denorm_min(), "4.94065645841247e-324"},
    // Rounding to 14 digits lifts these into the fixed range.
    {9.99999999999999e-2, "0.1"},
    {-9.99999999999999e-2, "-0.1"},
    {0.099999999999999, "9.9999999999999e-002"},  // 14 nines stay below 0.1
};

TEST(RealToText, WritesTheWorkbenchNotation) {
    for (const NotationCase& c : NOTATION_CASES)
        EXPECT_EQ(real_to_text(c.value), c.text) << "value " << c.value;
}

// Infinity keeps its sign, while a NaN gives the same text whether or not it was negated.
TEST(RealToText, ValuesThatAreNotFiniteGiveShortTexts) {
    EXPECT_EQ(real_to_text(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(real_to_text(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(real_to_text(std::numeric_limits<double>::quiet_NaN()), "nan");
    EXPECT_EQ(real_to_text(-std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(RealToText, ReadsBackToTheSameValueWithinItsDigits) {
    for (double value : {1.0 / 3, -2.0 / 3 * 1e-7, 6.02214076e23, 299792458.0, -1e-250, 7e300}) {
        const double back = text_to_real(real_to_text(value));
        // Fourteen significant digits leave a relative error of at most 5e-14, half a unit in the
        // last digit of a mantissa near 1. The bound of 1e-13 allows for that, where an exact
        // comparison would fail for 1/3.
        EXPECT_NEAR(back, value, std::abs(value) * 1e-13) << real_to_text(value);
    }
}

TEST(IntToText, WritesDecimalsWithASign) {
    EXPECT_EQ(int_to_text(0), "0");
    EXPECT_EQ(int_to_text(7), "7");
    EXPECT_EQ(int_to_text(-45), "-45");
    // The last two values are the ends of the signed 16-bit range.
    EXPECT_EQ(int_to_text(32767), "32767");
    EXPECT_EQ(int_to_text(-32768), "-32768");
}

struct ReadingCase {
    const char* text;
    double value;
};

// The longest leading part that forms a decimal number counts and the rest is ignored; where there
// is none the result is 0. Leading zeros of an exponent carry no weight, so
// "7e0000000000000000002" is 7 * 10^2 = 700. The last row is 1e-12 * 1e-390 = 1e-402, below the
// smallest double, and reads as 0.
const ReadingCase READING_CASES[] = {
    {"3.25", 3.25},
    {"-1.5e3", -1500},
    {"  +2", 2},
    {"1.5E-2", 0.015},
    {".5", 0.5},
    {"5.", 5},
    {"12e-2abc", 0.12},
    {"1.5x", 1.5},
    {"1e", 1},          // an exponent needs digits
    {"1e+", 1},
    {"7e0000000000000000002", 700},
    {"0,5", 0},         // a comma ends the number
    {"abc", 0},
    {"", 0},
    {"-", 0},
    {".", 0},
    {"inf", 0},         // only decimals are numbers here
    {"1e-400", 0},
    {"0.000000000001e-390", 0},
};

TEST(TextToReal, ReadsTheLeadingDecimalNumber) {
    for (const ReadingCase& c : READING_CASES)
        EXPECT_DOUBLE_EQ(text_to_real(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextToReal, OverflowGivesInfinity) {
    EXPECT_EQ(text_to_real("1e400"), std::numeric_limits<double>::infinity());
    // This exponent does not fit in 32 bits, yet the result must still be infinite and keep the
    // sign of the number.
    EXPECT_EQ(text_to_real("-1e99999999999999"), -std::numeric_limits<double>::infinity());
    // The exponent alone is in range; the digits before it push the value to 1e310, above the
    // largest double of about 1.8e308.
    EXPECT_EQ(text_to_real("100000e305"), std::numeric_limits<double>::infinity());
}

TEST(TextToReal, StopsAtTheEndOfTheView) {
    const std::string text = "12345";
    // The view ends before the '4' with no NUL there, so a reader that looked for a terminator
    // would return 12345.
    EXPECT_DOUBLE_EQ(text_to_real(std::string_view(text).substr(0, 3)), 123);
}

std::vector<std::uint8_t> counted(std::initializer_list<int> bytes) {
    // Pointers to int cannot become bytes, so these braces pick the vector's range constructor,
    // which converts each int, and not a list of two elements.
    return {bytes.begin(), bytes.end()};
}

TEST(CountedStrings, CopyAndFill) {
    // The filler 0xEE makes a byte that was not written differ from the expected text.
    std::vector<std::uint8_t> buffer(256, 0xEE);
    to_counted(buffer.data(), "abc");
    buffer.resize(4);
    EXPECT_EQ(buffer, counted({3, 'a', 'b', 'c'}));

    buffer.assign(256, 0xEE);
    real_to_counted(buffer.data(), 0.05);
    EXPECT_EQ(std::string(buffer.begin() + 1, buffer.begin() + 1 + buffer[0]), "5.e-002");

    // In place, as the callers extend a field with blanks.
    buffer.assign(256, 0xEE);
    to_counted(buffer.data(), "ab");
    // Source and destination are the same buffer: the two letters must survive, and the length
    // byte goes from 2 to 2 + 3 = 5.
    counted_append_fill(buffer.data(), buffer.data(), '-', 3);
    buffer.resize(6);
    EXPECT_EQ(buffer, counted({5, 'a', 'b', '-', '-', '-'}));

    std::vector<std::uint8_t> copy(256, 0xEE);
    // A fill count of 0 makes this a plain copy of the length byte and text.
    counted_append_fill(copy.data(), buffer.data(), ' ', 0);
    copy.resize(6);
    EXPECT_EQ(copy, buffer);
}

TEST(CountedStrings, NeverExceedTheLengthByte) {
    // A length byte and 255 characters take 256 bytes; the extra one at index 256 is a guard that
    // must still hold 0xEE after each overlong write.
    std::vector<std::uint8_t> buffer(257, 0xEE);
    const std::string long_text(300, 'x');
    to_counted(buffer.data(), long_text);
    EXPECT_EQ(buffer[0], 255);
    EXPECT_EQ(buffer[255], 'x');
    EXPECT_EQ(buffer[256], 0xEE);

    to_counted(buffer.data(), std::string_view("ab\0cd", 5));  // the NUL ends the text
    EXPECT_EQ(buffer[0], 2);

    to_counted(buffer.data(), std::string(250, 'y'));
    // 250 + 20 would be 270, so only five of the fill characters go in and the length stops at
    // 255.
    counted_append_fill(buffer.data(), buffer.data(), 'z', 20);
    EXPECT_EQ(buffer[0], 255);
    EXPECT_EQ(buffer[255], 'z');
    EXPECT_EQ(buffer[256], 0xEE);

    // A negative count must not shorten the text, which would leave a length of 251.
    counted_append_fill(buffer.data(), buffer.data(), 'z', -4);
    EXPECT_EQ(buffer[0], 255);
}


// ---- the number display of a window ----

struct WindowNumberCase {
    double value;
    double step;
    int width;
    const char* text;
    // Columns taken in the window, which need not be the length of the text. The exponent rows
    // count the mantissa, three columns for the *10 and the bare exponent: "1.23456e-016" gives 7
    // + 3 + 3 = 13.
    int columns;
    BelowStep below_step = BelowStep::IsZero;
};

// A single column shows how rounding and the mark divide the work: 0.6 rounds to 1, which fits,
// but 0.4 could only appear as 0 and so gets the mark.
const WindowNumberCase WINDOW_NUMBER_CASES[] = {
    {12345, 0.0001, 5, "12345", 5},
    {12345, 0.0001, 4, "\xB1\xB1\xB1\xB1", 4},  // neither 12345 nor 1*10^4 fits
    {20001, 0.0001, 6, "20001", 5},
    {45000, 0.0001, 5, "45000", 5},
    {-12345.6, 0.0001, 5, "\xB1\xB1\xB1\xB1\xB1", 5},
    {-12345.6, 0.0001, 6, "-12346", 6},
    {999999.6, 0.0001, 6, "1.e+006", 5},  // rounds up past six columns
    {1.5e7, 0.0001, 7, "1.5e+007", 7},
    {1e-6, 0.0001, 15, "0", 1},            // 0 at the step
    {1e-6, 0.0001, 15, "0.000001", 8, BelowStep::KeepsItsDigits},
    {-1e-6, 0.0001, 8, "-1.e-006", 7, BelowStep::KeepsItsDigits},
    {1.23456e-16, 0.0001, 15, "1.23456e-016", 13, BelowStep::KeepsItsDigits},
    {1.23456e-16, 0.0001, 10, "1.23e-016", 10, BelowStep::KeepsItsDigits},
    {1e-20, 0.0001, 4, "\xB1\xB1\xB1\xB1", 4, BelowStep::KeepsItsDigits},
    {0.000524, 0.0001, 6, "0.0005", 6},
    {0.4, 0.0001, 1, "\xB1", 1},
    {0.6, 0.0001, 1, "1", 1},
    {0, 0.0001, 4, "0", 1},
    {-0.0, 0.0001, 4, "0", 1},
    {1.0 / 3, 0.0001, 10, "0.3333", 6},
    {2.5e20, 0.0001, 10, "2.5e+020", 10},  // the exponent keeps the two columns it had
};

TEST(WindowNumberText, ShowsTheValueOrTheOverflowMarkNeverAnotherNumber) {
    for (const WindowNumberCase& c : WINDOW_NUMBER_CASES) {
        const WindowNumber shown = window_number_text(c.value, c.step, c.width, c.below_step);
        EXPECT_EQ(shown.text, c.text) << "value " << c.value << " width " << c.width;
        EXPECT_EQ(shown.columns, c.columns) << "value " << c.value << " width " << c.width;
    }
}

// Over magnitudes, steps and widths: what is shown fits, and reads as the
// value rounded (at most the double rounding of the coarsening away from
// it), or is the overflow mark; a value other than 0 reads as 0 only where
// it is within half a step of 0, and never where it is known not to be 0.
TEST(WindowNumberText, NoValueReadsAsAnotherNumber) {
    // The mantissas include values on both sides of a rounding boundary, such as 4.999 and 5, and
    // 9.99999, which rounding carries into the next power of ten.
    const double mantissas[] = {1, 1.5, 2.345678, 4.999, 5, 9.99999, -1, -3.25, -9.5};
    // With step 0 the half step is 0 too, so the exemption for values that read as 0 can never
    // apply.
    const double steps[] = {0.0001, 0.01, 1, 0};
    for (int exponent = -30; exponent <= 30; ++exponent)
        for (const double mantissa : mantissas)
            for (const double step : steps)
                for (int width = 1; width <= 16; ++width)
                    for (const BelowStep below_step : {BelowStep::IsZero, BelowStep::KeepsItsDigits}) {
                    const double value = mantissa * std::pow(10.0, exponent);
                    const WindowNumber shown = window_number_text(value, step, width, below_step);
                    ASSERT_LE(shown.columns, width) << value;
                    // The mark fills the whole width and is no number, so it must be skipped
                    // before the text is read back.
                    if (shown.text == std::string(static_cast<std::size_t>(width), OVERFLOW_MARK))
                        continue;
                    const double read = text_to_real(shown.text);
                    if (read == 0 && below_step == BelowStep::IsZero && std::abs(value) < step / 2)
                        continue;
                    ASSERT_NE(read, 0) << value << " width " << width << " step " << step;
                    // The ratio checks sign and magnitude together: a lost minus makes it
                    // negative, and a power of ten too many or too few makes it about 10 or 0.1,
                    // outside 0.4 to 2.5.
                    EXPECT_GE(read / value, 0.4) << value << " shown " << shown.text;
                    EXPECT_LE(read / value, 2.5) << value << " shown " << shown.text;
                }
}

}  // namespace
}  // namespace workbench
