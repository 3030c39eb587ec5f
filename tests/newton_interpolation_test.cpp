// Newton's interpolation polynomial by divided differences, against exact
// answers: polynomials are reproduced by as many points as their degree
// needs, and data the arithmetic cannot take give no answer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "tools/numeric/newton_interpolation.h"

namespace workbench::numeric {
namespace {

std::vector<double> arguments(double first, double step, int count) {
    std::vector<double> x;
    for (int k = 0; k < count; ++k) x.push_back(first + k * step);
    return x;
}

template <typename F>
std::vector<double> values(const std::vector<double>& x, F f) {
    std::vector<double> y;
    for (double v : x) y.push_back(f(v));
    return y;
}

TEST(NewtonInterpolation, ThreePointsOfTSquaredPlusTPlusOne) {
    // x = 0, 1, 2 and y = 1, 3, 7: δ = 1, 2, 1; at t = 3 the terms are 1, 6, 6.
    const std::vector<double> x{0, 1, 2}, y{1, 3, 7};
    const std::optional<DifferenceTable> table = divided_differences(x, y);
    ASSERT_TRUE(table);
    EXPECT_EQ((*table)[0], (std::vector<double>{1, 3, 7}));
    EXPECT_EQ((*table)[1], (std::vector<double>{0, 2, 4}));
    EXPECT_EQ((*table)[2], (std::vector<double>{0, 0, 1}));

    const std::optional<std::vector<double>> coefficients = newton_coefficients(x, y);
    ASSERT_TRUE(coefficients);
    EXPECT_EQ(*coefficients, (std::vector<double>{1, 2, 1}));
    const std::optional<std::vector<double>> terms = newton_terms(*coefficients, x, 3);
    ASSERT_TRUE(terms);
    EXPECT_EQ(*terms, (std::vector<double>{1, 6, 6}));

    struct Case {
        int m;
        double sum;
    };
    for (const Case c : {Case{1, 1}, Case{2, 7}, Case{3, 13}}) {
        SCOPED_TRACE(c.m);
        EXPECT_EQ(newton_partial_sum(*terms, c.m), c.sum);
    }
}

TEST(NewtonInterpolation, PointsOnAParabolaReproduceIt) {
    // Five points of x²: the coefficients beyond the second order vanish, and
    // every argument, inside the table or out of it, gives its square.
    const std::vector<double> x = arguments(0, 1, 5);
    const std::vector<double> y = values(x, [](double v) { return v * v; });
    const std::optional<std::vector<double>> coefficients = newton_coefficients(x, y);
    ASSERT_TRUE(coefficients);
    EXPECT_EQ(*coefficients, (std::vector<double>{0, 1, 1, 0, 0}));
    for (double t : {-3.0, 0.0, 0.5, 2.5, 4.0, 7.25}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(newton_value(x, y, t, 5), t * t);
        EXPECT_EQ(newton_value(x, y, t, 3), t * t);  // the vanishing terms add nothing
    }
}

TEST(NewtonInterpolation, CubesAtTwoAndAHalf) {
    struct Case {
        const char* name;
        std::vector<double> x;
        int m;
        double expected;
    };
    const auto cube = [](double v) { return v * v * v; };
    const std::vector<Case> cases = {
        {"four points", arguments(0, 1, 4), 4, 15.625},
        {"nineteen points", arguments(0, 1, 19), 19, 15.625},
        {"decreasing arguments", arguments(3, -1, 4), 4, 15.625},
        {"steps of a half", arguments(-1, 0.5, 5), 5, 15.625},
        {"unequal steps", {-2, 0, 1, 5}, 4, 15.625},
        // Three leading terms of the cubic through 0, 1, 2, 3: the parabola
        // through the first three points, 3t² − 2t, at 2,5.
        {"three terms of four", arguments(0, 1, 4), 3, 13.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> value = newton_value(c.x, values(c.x, cube), 2.5, c.m);
        ASSERT_TRUE(value);
        EXPECT_NEAR(*value, c.expected, 1e-9);
    }
}

TEST(NewtonInterpolation, OneTermIsTheFirstValueWhateverTheArgument) {
    const std::vector<double> x{1, 2, 3}, y{5, -1, 4};
    for (double t : {-100.0, 1.0, 2.0, 1e6}) EXPECT_EQ(newton_value(x, y, t, 1), 5);
    // All terms pass through every point.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(*newton_value(x, y, x[k], 3), y[k], 1e-12);
}

TEST(NewtonInterpolation, DataTheArithmeticCannotTakeGiveNothing) {
    const double huge = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        std::vector<double> x, y;
        double t;
        int m;
    };
    const std::vector<Case> cases = {
        {"no points", {}, {}, 0, 1},
        {"more arguments than values", {0, 1, 2}, {1, 2}, 0, 1},
        {"two equal arguments", {0, 1, 1}, {1, 2, 3}, 0, 1},
        {"all arguments equal, values equal", {2, 2, 2}, {1, 1, 1}, 0, 1},
        {"a difference beyond the reals", {0, 1e-300, 2e-300}, {-huge, huge, -huge}, 0, 1},
        {"an infinite value", {0, 1, 2}, {1, std::numeric_limits<double>::infinity(), 3}, 0, 1},
        {"a product beyond the reals", {0, 1, 2}, {1, 3, 7}, 1e200, 3},
        {"a sum beyond the reals", {0, 1}, {huge, huge / 2}, -1, 2},  // terms huge and huge/2
        {"no terms taken", {0, 1, 2}, {1, 3, 7}, 3, 0},
        {"more terms than points", {0, 1, 2}, {1, 3, 7}, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(newton_value(c.x, c.y, c.t, c.m), std::nullopt);
    }
}

TEST(NewtonInterpolation, TermsNeedAnArgumentForEveryFactor) {
    const std::vector<double> coefficients{1, 2, 1};
    EXPECT_EQ(newton_terms(coefficients, std::vector<double>{0}, 3), std::nullopt);
    EXPECT_EQ(newton_terms(std::vector<double>{}, std::vector<double>{0}, 3), std::nullopt);
    // The last argument is never a factor: n of them will do.
    EXPECT_EQ(newton_terms(coefficients, std::vector<double>{0, 1}, 3), (std::vector<double>{1, 6, 6}));
}

}  // namespace
}  // namespace workbench::numeric
