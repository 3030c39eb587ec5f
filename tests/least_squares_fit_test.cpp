// The least-squares fits against exact answers (worked out with fractions:
// the solutions of the normal equations, the same as a polynomial fit by
// any other method), and the sampling of a fit for its plot.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

#include "tools/numeric/least_squares.h"

namespace workbench::numeric {
namespace {

constexpr double PIVOT = 0.0001;

TEST(IntegerPower, MultipliesKTimesFromOne) {
    struct Case {
        double x;
        int k;
        double power;
    };
    for (const Case& c : {Case{2, 0, 1}, Case{0, 0, 1}, Case{0, 3, 0}, Case{2, 3, 8}, Case{-3, 3, -27},
                          Case{-2, 4, 16}, Case{0.5, 2, 0.25}})
        EXPECT_EQ(integer_power(c.x, c.k), c.power) << c.x << "^" << c.k;
}

struct FitCase {
    const char* name;
    std::vector<MeasuredPoint> points;
    int degree;
    std::vector<double> coefficients;  // a0 .. a_degree
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name << ", degree " << c.degree; }

std::vector<MeasuredPoint> noisy_line() { return {{0, 1.1}, {1, 2.9}, {2, 5.2}, {3, 6.8}, {4, 9.1}}; }
std::vector<MeasuredPoint> on_a_line() { return {{0, 1}, {1, 3}, {2, 5}, {3, 7}}; }
std::vector<MeasuredPoint> on_a_parabola() { return {{-1, 1}, {0, 0}, {1, 1}, {2, 4}}; }
std::vector<MeasuredPoint> falling() { return {{1, 4}, {2, 2}, {3, 1}, {4, 1}}; }
std::vector<MeasuredPoint> falling_backwards() { return {{4, 1}, {3, 1}, {2, 2}, {1, 4}}; }

class FitPolynomial : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitPolynomial, SolvesTheNormalEquations) {
    const FitCase& c = GetParam();
    const PolynomialFit fit = fit_polynomial(c.points, c.degree, PIVOT);
    ASSERT_EQ(fit.outcome, FitOutcome::Fitted);
    EXPECT_EQ(fit.degree, c.degree);
    for (int l = 0; l <= c.degree; ++l) EXPECT_NEAR(fit.coefficients[l], c.coefficients[l], 1e-9) << "a" << l;
    // The fit's value is the polynomial of its coefficients.
    double at_two = 0;
    for (int l = 0; l <= c.degree; ++l) at_two += c.coefficients[l] * std::pow(2.0, l);
    EXPECT_NEAR(fit(2), at_two, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    ExactAnswers, FitPolynomial,
    ::testing::Values(
        // 26/25 + 199/100 x, and 379/350 + 1333/700 x + 3/140 x².
        FitCase{"noisy_line", noisy_line(), 1, {1.04, 1.99}},
        FitCase{"noisy_line", noisy_line(), 2, {379.0 / 350, 1333.0 / 700, 3.0 / 140}},
        // Points on a curve give that curve; the parabola through a line is
        // the line.
        FitCase{"on_a_line", on_a_line(), 1, {1, 2}},
        FitCase{"on_a_line", on_a_line(), 2, {1, 2, 0}},
        FitCase{"on_a_parabola", on_a_parabola(), 1, {1, 1}},
        FitCase{"on_a_parabola", on_a_parabola(), 2, {0, 0, 1}},
        FitCase{"falling", falling(), 1, {4.5, -1}},
        FitCase{"falling", falling(), 2, {7, -3.5, 0.5}},
        // The order of the points makes no difference.
        FitCase{"falling_backwards", falling_backwards(), 1, {4.5, -1}},
        FitCase{"falling_backwards", falling_backwards(), 2, {7, -3.5, 0.5}}),
    [](const ::testing::TestParamInfo<FitCase>& info) {
        return std::string(info.param.name) + "_degree_" + std::to_string(info.param.degree);
    });

TEST(FitPolynomial, ArgumentsTooCloseTogetherAreSingular) {
    // Spread over 0,003 the sums of the squares differ by less than the
    // pivot threshold: neither curve can be told.
    const std::vector<MeasuredPoint> crowded = {{0, 1}, {0.001, 2}, {0.002, 3}, {0.003, 5}};
    EXPECT_EQ(fit_polynomial(crowded, 1, PIVOT).outcome, FitOutcome::Singular);
    EXPECT_EQ(fit_polynomial(crowded, 2, PIVOT).outcome, FitOutcome::Singular);
    // Spread over 0,15 the line can, the parabola cannot.
    const std::vector<MeasuredPoint> close = {{0, 1}, {0.05, 2}, {0.1, 3}, {0.15, 5}};
    const PolynomialFit line = fit_polynomial(close, 1, PIVOT);
    ASSERT_EQ(line.outcome, FitOutcome::Fitted);
    EXPECT_NEAR(line.coefficients[1], 26, 1e-9);
    EXPECT_NEAR(line.coefficients[0], 0.8, 1e-9);
    EXPECT_EQ(fit_polynomial(close, 2, PIVOT).outcome, FitOutcome::Singular);
}

TEST(FitPolynomial, SumsBeyondTheRealsFail) {
    // x^4 of 3e80 overflows, x^2 does not: the line fits, the parabola fails.
    const std::vector<MeasuredPoint> huge = {{0, 1}, {1e80, 2}, {2e80, 3}, {3e80, 4}};
    EXPECT_EQ(fit_polynomial(huge, 1, PIVOT).outcome, FitOutcome::Fitted);
    EXPECT_EQ(fit_polynomial(huge, 2, PIVOT).outcome, FitOutcome::Failed);
    const std::vector<MeasuredPoint> huger = {{0, 1}, {1e200, 2}, {2e200, 3}, {3e200, 4}};
    EXPECT_EQ(fit_polynomial(huger, 1, PIVOT).outcome, FitOutcome::Failed);
    const std::vector<MeasuredPoint> infinite_y = {{0, 1}, {1, INFINITY}, {2, 3}, {3, 4}};
    EXPECT_EQ(fit_polynomial(infinite_y, 1, PIVOT).outcome, FitOutcome::Failed);
}

TEST(FitPolynomial, OnlyLinesAndParabolasFromEnoughPoints) {
    EXPECT_EQ(fit_polynomial(on_a_line(), 3, PIVOT).outcome, FitOutcome::Singular);
    EXPECT_EQ(fit_polynomial(on_a_line(), 0, PIVOT).outcome, FitOutcome::Singular);
    const std::vector<MeasuredPoint> two = {{0, 1}, {1, 3}};
    EXPECT_EQ(fit_polynomial(two, 2, PIVOT).outcome, FitOutcome::Singular);
    EXPECT_EQ(fit_polynomial({}, 1, PIVOT).outcome, FitOutcome::Singular);
}

// The samples run from the first argument to the last in 150 equal steps,
// and every point stands, in order, at the first sample that has come to
// its argument, or the next free one; the last at the last sample.
void expect_points_placed(const std::vector<MeasuredPoint>& points) {
    const std::optional<FitSamples> samples = sample_fit(points);
    ASSERT_TRUE(samples);
    const double first = points.front().x, last = points.back().x;
    const double h = (last - first) / (FIT_SAMPLES - 1);
    EXPECT_EQ(samples->abscissae.front(), first);
    EXPECT_NEAR(samples->abscissae.back(), last, 1e-9 * std::fabs(last - first));
    for (int i = 1; i < FIT_SAMPLES; ++i)
        EXPECT_NEAR(samples->abscissae[i] - samples->abscissae[i - 1], h, 1e-9 * std::fabs(h));

    std::vector<int> at;
    for (int i = 0; i < FIT_SAMPLES; ++i)
        if (samples->points[i]) at.push_back(i);
    ASSERT_EQ(at.size(), points.size()) << "each point once, and nothing else";
    ASSERT_EQ(at.back(), FIT_SAMPLES - 1);
    EXPECT_EQ(*samples->points.back(), points.back().y);
    const double direction = h > 0 ? 1 : -1;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        EXPECT_EQ(*samples->points[at[k]], points[k].y) << "point " << k;
        const double reached = (samples->abscissae[at[k]] - points[k].x) * direction;
        EXPECT_GE(reached, 0) << "point " << k << " before its argument";
        // Not later than the first sample past it, unless the one before
        // took that sample.
        const bool waited = k > 0 && at[k] == at[k - 1] + 1;
        if (!waited) {
            EXPECT_LT(reached, std::fabs(h)) << "point " << k << " late";
        }
    }
}

TEST(SampleFit, RisingArgumentsPlaceEachPoint) {
    expect_points_placed(on_a_line());
    expect_points_placed({{-1, 1}, {0.5, 2}, {0.6, 3}, {7, 1}});
}

TEST(SampleFit, FallingArgumentsPlaceEachPointAsRisingOnesDo) {
    // Compared the other way round, every sample would take the next point
    // and run on past the points typed.
    expect_points_placed(falling_backwards());
    std::vector<MeasuredPoint> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back({10.0 - 0.5 * i, static_cast<double>(i)});
    expect_points_placed(twenty);
    // Mirrored arguments put the points at the same samples.
    const std::optional<FitSamples> up = sample_fit(on_a_line());
    const std::optional<FitSamples> down = sample_fit(std::vector<MeasuredPoint>{{0, 1}, {-1, 3}, {-2, 5}, {-3, 7}});
    ASSERT_TRUE(up && down);
    for (int i = 0; i < FIT_SAMPLES; ++i) EXPECT_EQ(up->points[i], down->points[i]) << "sample " << i;
}

TEST(SampleFit, PointsCloserThanAStepTakeOneSampleEach) {
    expect_points_placed({{0, 1}, {0.001, 2}, {0.002, 3}, {3, 4}});
}

TEST(SampleFit, NothingToSampleWithoutTwoFiniteEnds) {
    EXPECT_FALSE(sample_fit({}));
    EXPECT_FALSE(sample_fit(std::vector<MeasuredPoint>{{1, 1}}));
    // The step from the one end to the other is beyond the reals.
    EXPECT_FALSE(sample_fit(std::vector<MeasuredPoint>{{-1e308, 1}, {0, 2}, {1, 3}, {1e308, 4}}));
}

}  // namespace
}  // namespace workbench::numeric
