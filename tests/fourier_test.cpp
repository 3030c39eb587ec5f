// The Fourier series of sampled data against coefficients worked out by
// hand from the trapezoidal sums: the amplitudes and phases, the highest
// harmonic the samples tell apart, the partial sums that give the samples
// back, the samples placed on the plot's grid, and what cannot be expanded.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "tools/numeric/fourier.h"

namespace workbench::numeric {
namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double CLOSE = 1e-12;
constexpr double SHOWN_PRECISION = 0.0001;

std::vector<double> points(double a, double b, int n) {
    std::vector<double> x;
    for (int i = 0; i <= n; ++i) x.push_back(a + i * (b - a) / n);
    return x;
}

template <typename F>
std::vector<double> values(const std::vector<double>& x, F f) {
    std::vector<double> y;
    for (double v : x) y.push_back(f(v));
    return y;
}

struct Expected {
    int k;
    double amplitude;
    double phase;
};

struct SeriesCase {
    const char* name;
    std::vector<double> x;
    std::vector<double> y;
    double omega;
    double constant;
    int highest;
    std::vector<Expected> harmonics;  // every other harmonic has amplitude and phase 0
};

void PrintTo(const SeriesCase& c, std::ostream* out) { *out << c.name; }

// The period of [0; 2π] in the tool's own 2π, which is 1,4e-14 off.
const double UNIT_OMEGA = HARMONIC_TWO_PI / (2 * PI);

const std::vector<SeriesCase>& series_cases() {
    static const std::vector<double> period = points(0, 2 * PI, 20);
    static const std::vector<SeriesCase> cases = {
        // b1 = 1 > 0: sin x = cos(x − π/2).
        {"sine_over_twenty_intervals", period, values(period, [](double x) { return std::sin(x); }),
         UNIT_OMEGA, 0, 10, {{1, 1, -PI / 2}}},
        {"cosine_of_2x", period, values(period, [](double x) { return std::cos(2 * x); }), UNIT_OMEGA, 0, 10,
         {{2, 1, 0}}},
        // Three intervals of cos x: one harmonic; ⌈3/2⌉ = 2 would add an
        // alias of the first with A2 = 1.
        {"three_intervals_of_cosine", {0, 1, 2, 3}, {1, -0.5, -0.5, 1}, HARMONIC_TWO_PI / 3, 0, 1, {{1, 1, 0}}},
        // a1 = 1,5, b1 = 1, a2 = −1,75 (its trapezoidal sum halved): 2,25 +
        // √3,25·cos(πx/2 − arccos(1,5/√3,25)) + 1,75·cos(πx + π).
        {"four_intervals", {0, 1, 2, 3, 4}, {2, 5, -1, 3, 2}, HARMONIC_TWO_PI / 4, 2.25, 2,
         {{1, std::sqrt(3.25), -std::acos(1.5 / std::sqrt(3.25))}, {2, 1.75, PI}}},
        // 0,5 + 0,5·cos πx: the top harmonic of an even count, halved.
        {"top_harmonic_of_four_intervals", {0, 1, 2, 3, 4}, {1, 0, 1, 0, 1}, HARMONIC_TWO_PI / 4, 0.5, 2,
         {{2, 0.5, 0}}},
        // A constant: A0 = 3 and no harmonic.
        {"constant", points(-1, 1, 6), {3, 3, 3, 3, 3, 3, 3}, HARMONIC_TWO_PI / 2, 3, 3, {}},
        // The four intervals read backwards: ω = −π/2 turns the sign of b1
        // and so of φ1, and the series is the same function of x.
        {"decreasing_arguments", {4, 3, 2, 1, 0}, {2, 3, -1, 5, 2}, HARMONIC_TWO_PI / -4, 2.25, 2,
         {{1, std::sqrt(3.25), std::acos(1.5 / std::sqrt(3.25))}, {2, 1.75, PI}}},
    };
    return cases;
}

class FourierSeriesOf : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(FourierSeriesOf, AmplitudesAndPhases) {
    const SeriesCase& c = GetParam();
    const std::optional<FourierSeries> series = fourier_series(c.x, c.y, SHOWN_PRECISION);
    ASSERT_TRUE(series);
    EXPECT_NEAR(series->omega, c.omega, CLOSE);
    EXPECT_NEAR(series->constant, c.constant, CLOSE);
    ASSERT_EQ(series->highest(), c.highest);
    for (int k = 1; k <= c.highest; ++k) {
        Expected expected{k, 0, 0};
        for (const Expected& e : c.harmonics)
            if (e.k == k) expected = e;
        EXPECT_NEAR(series->harmonics[k].amplitude, expected.amplitude, CLOSE) << "k = " << k;
        EXPECT_NEAR(series->harmonics[k].phase, expected.phase, CLOSE) << "k = " << k;
    }
}

// Every harmonic together gives the samples back at the inner points, and
// at the ends (one point of the period) the mean of the two end samples.
TEST_P(FourierSeriesOf, TheWholeSumGivesTheSamplesBack) {
    const SeriesCase& c = GetParam();
    const std::optional<FourierSeries> series = fourier_series(c.x, c.y, SHOWN_PRECISION);
    ASSERT_TRUE(series);
    const std::size_t n = c.x.size() - 1;
    const double ends = (c.y.front() + c.y.back()) / 2;
    EXPECT_NEAR(partial_sum(*series, series->highest(), c.x.front()), ends, CLOSE);
    EXPECT_NEAR(partial_sum(*series, series->highest(), c.x.back()), ends, CLOSE);
    for (std::size_t i = 1; i < n; ++i)
        EXPECT_NEAR(partial_sum(*series, series->highest(), c.x[i]), c.y[i], CLOSE) << "x = " << c.x[i];
}

INSTANTIATE_TEST_SUITE_P(Samples, FourierSeriesOf, ::testing::ValuesIn(series_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(FourierSeries, TheHighestHarmonicIsHalfTheIntervalsRoundedDown) {
    EXPECT_EQ(highest_harmonic(3), 1);
    EXPECT_EQ(highest_harmonic(4), 2);
    EXPECT_EQ(highest_harmonic(41), 20);
    EXPECT_EQ(highest_harmonic(50), 25);
    EXPECT_EQ(highest_harmonic(0), 0);
}

TEST(FourierSeries, ThreeIntervalsOfCosineSumBackToTheData) {
    // The case the rounded-up count got wrong: 2, −1, −1, 2 instead of the data.
    const std::optional<FourierSeries> series =
        fourier_series(std::vector<double>{0, 1, 2, 3}, std::vector<double>{1, -0.5, -0.5, 1}, SHOWN_PRECISION);
    ASSERT_TRUE(series);
    const double expected[] = {1, -0.5, -0.5, 1};
    for (int i = 0; i <= 3; ++i) EXPECT_NEAR(partial_sum(*series, 1, i), expected[i], CLOSE);
}

TEST(FourierSeries, PartialSumsTakeTheFirstHarmonicsOnly) {
    const std::optional<FourierSeries> series = fourier_series(
        std::vector<double>{0, 1, 2, 3, 4}, std::vector<double>{2, 5, -1, 3, 2}, SHOWN_PRECISION);
    ASSERT_TRUE(series);
    // 2,25 + 1,5·cos(πt/2) + sin(πt/2), then − 1,75·cos πt.
    EXPECT_NEAR(partial_sum(*series, 0, 1), 2.25, CLOSE);
    EXPECT_NEAR(partial_sum(*series, 1, 1), 3.25, CLOSE);
    EXPECT_NEAR(partial_sum(*series, 1, 0.5), 2.25 + 1.5 * std::cos(PI / 4) + std::sin(PI / 4), CLOSE);
    EXPECT_NEAR(partial_sum(*series, 2, 1), 5, CLOSE);
    // A count beyond the series is held to it.
    EXPECT_NEAR(partial_sum(*series, 7, 1), 5, CLOSE);
    EXPECT_NEAR(partial_sum(*series, -1, 1), 2.25, CLOSE);
}

TEST(FourierSeries, NoiseIsNoHarmonicAndNoPhaseSign) {
    // 0,004·cos x is below the smallest amplitude. In 2·cos x + 0,00005·sin x
    // the sine coefficient is below the shown precision: the phase is not
    // turned negative for it.
    const std::vector<double> x = points(0, 2 * PI, 8);
    const std::optional<FourierSeries> faint =
        fourier_series(x, values(x, [](double v) { return 0.004 * std::cos(v); }), SHOWN_PRECISION);
    ASSERT_TRUE(faint);
    EXPECT_EQ(faint->harmonics[1].amplitude, 0);
    EXPECT_EQ(faint->harmonics[1].phase, 0);
    EXPECT_NEAR(faint->harmonics[1].a, 0.004, CLOSE);  // the coefficient itself stays

    const std::optional<FourierSeries> almost_cosine = fourier_series(
        x, values(x, [](double v) { return 2 * std::cos(v) + 0.00005 * std::sin(v); }), SHOWN_PRECISION);
    ASSERT_TRUE(almost_cosine);
    EXPECT_GT(almost_cosine->harmonics[1].phase, 0);
    EXPECT_LT(almost_cosine->harmonics[1].phase, 0.0001);
}

TEST(FourierSeries, WhatCannotBeExpandedIsRefused) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();
    constexpr double HUGE_VALUE = std::numeric_limits<double>::max();
    struct Case {
        const char* name;
        std::vector<double> x;
        std::vector<double> y;
    };
    const Case cases[] = {
        {"period of zero", {1, 1, 1, 1}, {1, 2, 3, 4}},
        {"a value that is not a number", {0, 1, 2, 3}, {1, NAN_VALUE, 3, 4}},
        {"an infinite value", {0, 1, 2, 3}, {1, 2, INF, 4}},
        {"an infinite argument", {0, 1, 2, INF}, {1, 2, 3, 4}},
        {"a period beyond the reals", {-HUGE_VALUE, 0, HUGE_VALUE}, {1, 2, 3}},
        {"omega beyond the reals", {0, 1e-320, 2e-320}, {1, 2, 3}},
        {"sums beyond the reals", {0, 1, 2, 3}, {HUGE_VALUE, HUGE_VALUE, HUGE_VALUE, HUGE_VALUE}},
        {"one point", {0}, {1}},
        {"sizes that differ", {0, 1, 2}, {1, 2}},
    };
    for (const Case& c : cases) EXPECT_FALSE(fourier_series(c.x, c.y, SHOWN_PRECISION)) << c.name;
}

TEST(SampleFunction, TheFunctionAtEquallySpacedPoints) {
    const std::optional<Samples> samples = sample_function([](double x) { return x * x; }, -1, 1, 4);
    ASSERT_TRUE(samples);
    EXPECT_EQ(samples->x, (std::vector<double>{-1, -0.5, 0, 0.5, 1}));
    EXPECT_EQ(samples->y, (std::vector<double>{1, 0.25, 0, 0.25, 1}));
    const std::optional<Samples> at_once = sample_function(one_at_a_time([](double x) { return x * x; }), -1, 1, 4);
    ASSERT_TRUE(at_once);
    EXPECT_EQ(at_once->x, samples->x);
    EXPECT_EQ(at_once->y, samples->y);
}

TEST(SampleFunction, AFailureAtAnyPointIsNoSamples) {
    // 1/x at 0, the middle one of [−1; 1] in two intervals.
    const Function reciprocal = [](double x) -> std::optional<double> {
        if (x == 0) return std::nullopt;
        return 1 / x;
    };
    EXPECT_FALSE(sample_function(reciprocal, -1, 1, 2));
    EXPECT_TRUE(sample_function(reciprocal, 1, 2, 2));
    const Function infinite = [](double) { return std::numeric_limits<double>::infinity(); };
    EXPECT_FALSE(sample_function(infinite, 0, 1, 2));
    EXPECT_FALSE(sample_function(reciprocal, 1, 2, 0));
    EXPECT_FALSE(sample_function(one_at_a_time(reciprocal), -1, 1, 2));
    EXPECT_TRUE(sample_function(one_at_a_time(reciprocal), 1, 2, 2));
    EXPECT_FALSE(sample_function(one_at_a_time(infinite), 0, 1, 2));
}

TEST(SamplesOnGrid, EachSampleStandsWhereTheGridReachesIt) {
    // Four intervals on a grid of 8 steps: every other column.
    const std::vector<double> y = {10, 11, 12, 13, 14};
    const std::vector<std::optional<double>> rising = samples_on_grid(std::vector<double>{0, 1, 2, 3, 4}, y, 8);
    const std::vector<std::optional<double>> expected = {10, {}, 11, {}, 12, {}, 13, {}, 14};
    EXPECT_EQ(rising, expected);
    // Decreasing arguments are reached going down, each sample once.
    EXPECT_EQ(samples_on_grid(std::vector<double>{4, 3, 2, 1, 0}, y, 8), expected);
}

TEST(SamplesOnGrid, ACoarseGridTakesTheSamplesItReachesAndTheLast) {
    // Three steps for four intervals: x = 0, 4/3, 8/3, 4.
    const std::vector<std::optional<double>> columns = samples_on_grid(
        std::vector<double>{0, 1, 2, 3, 4}, std::vector<double>{10, 11, 12, 13, 14}, 3);
    const std::vector<std::optional<double>> expected = {10, 11, 12, 14};
    EXPECT_EQ(columns, expected);
}

}  // namespace
}  // namespace workbench::numeric
