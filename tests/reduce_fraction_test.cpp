#include "tools/numeric/reduce_fraction.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "formula/evaluator.h"

namespace workbench::numeric {
namespace {

struct FractionCase {
    double numerator;
    double denominator;
    std::uint8_t form;
    std::uint16_t reduced_numerator;  // for a ratio
    std::uint16_t reduced_denominator;
    char sign;
};

TEST(ReduceFraction, RatiosOfWholeNumbers) {
    const FractionCase cases[] = {
        {6, -4, PROPER_FRACTION, 3, 2, '-'},
        {-8, -4, WHOLE_NUMBER, 2, 1, '+'},
        {-5, 2, PROPER_FRACTION, 5, 2, '-'},
        {-1, 4, PROPER_FRACTION, 1, 4, '-'},
        {17, 8, PROPER_FRACTION, 17, 8, '+'},
        {2, 2, WHOLE_NUMBER, 1, 1, '+'},
        {12, 18, PROPER_FRACTION, 2, 3, '+'},
        {1, 1, WHOLE_NUMBER, 1, 1, '+'},
        {7, 1, WHOLE_NUMBER, 7, 1, '+'},
        // Either side 0: the divisor is 1, so nothing is reduced.
        {0, 2, PROPER_FRACTION, 0, 2, '+'},
        {4, 4, WHOLE_NUMBER, 1, 1, '+'},
        {0, 1, WHOLE_NUMBER, 0, 1, '+'},
        {-0.0, 1, WHOLE_NUMBER, 0, 1, '+'},
        {0, -3, PROPER_FRACTION, 0, 3, '+'},
        {5, 0, PROPER_FRACTION, 5, 0, '+'},
        // The 16-bit range is used in full.
        {65535, 1, WHOLE_NUMBER, 65535, 1, '+'},
        {-65535, 65534, PROPER_FRACTION, 65535, 65534, '-'},
        {40000, 3, PROPER_FRACTION, 40000, 3, '+'},
    };
    for (const FractionCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.numerator << " / " << c.denominator);
        std::uint16_t numerator = 999;
        std::uint16_t denominator = 999;
        char sign = '?';
        EXPECT_EQ(reduce_fraction(c.numerator, c.denominator, numerator, denominator, sign), c.form);
        EXPECT_EQ(numerator, c.reduced_numerator);
        EXPECT_EQ(denominator, c.reduced_denominator);
        EXPECT_EQ(sign, c.sign);
    }
}

// Values that are no ratio of 16-bit whole numbers return 0 and leave the
// outputs alone, so the caller shows a decimal instead of a wrong fraction.
TEST(ReduceFraction, NoRatioLeavesTheOutputsAlone) {
    const struct {
        double numerator;
        double denominator;
    } cases[] = {
        {0.5, 2},
        {3, 0.5},
        {-1.25, 1},
        {1e-9, 1},
        {65536, 1},        // one past the 16 bits
        {1, -65536},
        {-998001, 4},      // x² + 999x: 4ac − b²
        {123456789, 2},    // far past them
        {std::numeric_limits<double>::infinity(), 1},
        {std::numeric_limits<double>::quiet_NaN(), 1},
        {1, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.numerator << " / " << c.denominator);
        std::uint16_t numerator = 11;
        std::uint16_t denominator = 22;
        char sign = '?';
        EXPECT_EQ(reduce_fraction(c.numerator, c.denominator, numerator, denominator, sign), NOT_A_RATIO);
        EXPECT_EQ(numerator, 11);
        EXPECT_EQ(denominator, 22);
        EXPECT_EQ(sign, '?');
    }
}

}  // namespace
}  // namespace workbench::numeric
