// The characteristics of grouped samples and the histogram's samples,
// against values worked out exactly (with fractions) beforehand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "tools/numeric/statistics.h"

namespace workbench::numeric {
namespace {

struct SampleCase {
    const char* name;
    std::vector<double> borders;
    std::vector<double> frequencies;
    double mean, variance, deviation;
    std::optional<double> variation;
    double skewness, excess;
};

void PrintTo(const SampleCase& c, std::ostream* out) { *out << c.name; }

class Characteristics : public ::testing::TestWithParam<SampleCase> {};

TEST_P(Characteristics, FromTheClassMidpoints) {
    const SampleCase& c = GetParam();
    const std::optional<SampleMoments> moments = sample_moments({c.borders, c.frequencies});
    ASSERT_TRUE(moments);
    const std::optional<SampleCharacteristics> s = sample_characteristics(*moments);
    ASSERT_TRUE(s);
    EXPECT_NEAR(s->mean, c.mean, 1e-12);
    EXPECT_NEAR(s->variance, c.variance, 1e-12);
    EXPECT_NEAR(s->deviation, c.deviation, 1e-12);
    ASSERT_EQ(s->variation.has_value(), c.variation.has_value());
    if (c.variation) {
        EXPECT_NEAR(*s->variation, *c.variation, 1e-9);
    }
    // Taken about the mean, the third and fourth moments keep their digits
    // however far the sample lies from 0.
    EXPECT_NEAR(s->skewness, c.skewness, 1e-9);
    EXPECT_NEAR(s->excess, c.excess, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    GroupedSamples, Characteristics,
    ::testing::Values(
        // Midpoints 0,5, 1,5, 2,5: symmetric, flatter than the normal law.
        SampleCase{"one_two_one", {0, 1, 2, 3}, {1, 2, 1}, 1.5, 0.5, 0.7071067811865476, 47.14045207910317,
                   0, -1},
        // Classes of unequal width, skewed to the right.
        SampleCase{"unequal_widths", {0, 1, 2, 4, 7}, {5, 3, 1, 1}, 1.55, 2.3225, 1.523975065412817,
                   98.32097196211723, 1.6638262442161762, 1.7077450549858009},
        SampleCase{"far_from_zero", {10, 12, 14, 16}, {3, 5, 2}, 12.8, 1.96, 1.4, 10.9375,
                   0.13994169096209916, -0.9604331528529775},
        // Far from 0 (the values from scipy.stats): the moments about the
        // origin gave E_s = 17 for the first.
        SampleCase{"one_two_one_far_from_zero", {9000, 9001, 9002, 9003}, {1, 2, 1}, 9001.5, 0.5,
                   0.7071067811865476, 0.00785543277438813, 0, -1},
        SampleCase{"unequal_widths_far_from_zero", {20000, 20001, 20002, 20004, 20007}, {5, 3, 1, 1},
                   20001.55, 2.3225, 1.523975065412817, 0.007619284832489567, 1.6638262442176077,
                   1.707745054988976},
        SampleCase{"heights", {150, 155, 160, 165, 170, 175}, {3, 8, 15, 9, 5}, 163.125, 30.234375,
                   5.498579361980693, 3.370776620371306, -0.022909370576527536, -0.5887867315666124},
        // Centred on 0: no coefficient of variation, but every other value.
        SampleCase{"centred_on_zero", {-2, -1, 0, 1, 2}, {1, 2, 2, 1}, 0, 0.9166666666666666,
                   0.9574271077563381, std::nullopt, 0, -0.9421487603305785}),
    [](const auto& info) { return info.param.name; });

TEST(SampleMoments, AreTheMeanAndTheMeansOfThePowersOfTheDeviations) {
    // Midpoints 0,5, 1,5, 2,5 with 1, 2, 1: deviations -1, 0, 1.
    const std::optional<SampleMoments> m = sample_moments({std::vector<double>{0, 1, 2, 3}, std::vector<double>{1, 2, 1}});
    ASSERT_TRUE(m);
    EXPECT_EQ(m->total, 4);
    EXPECT_DOUBLE_EQ(m->mean, 1.5);
    EXPECT_DOUBLE_EQ(m->about_mean[0], 0.5);
    EXPECT_DOUBLE_EQ(m->about_mean[1], 0);
    EXPECT_DOUBLE_EQ(m->about_mean[2], 0.5);
}

TEST(SampleMoments, NoSampleNoMoments) {
    const double huge = std::numeric_limits<double>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* why;
        std::vector<double> borders, frequencies;
    };
    const std::vector<Case> cases = {
        {"all frequencies 0", {0, 1, 2}, {0, 0}},
        {"a negative frequency", {0, 1, 2, 3}, {2, -1, 3}},
        {"frequencies that cancel", {0, 1, 2}, {1, -1}},
        {"no class", {0}, {}},
        {"borders and frequencies not paired", {0, 1, 2}, {1, 1, 1}},
        {"a fourth power past the largest real", {0, 1e300, 2e300}, {1, 1}},
        {"a total past the largest real", {0, 1, 2}, {huge, huge}},
        {"a border that is not a number", {0, nan, 2}, {1, 1}},
    };
    for (const Case& c : cases) EXPECT_FALSE(sample_moments({c.borders, c.frequencies})) << c.why;
}

TEST(SampleCharacteristics, TheWholeSampleInOneClassHasNoSpread) {
    // Mean and variance are there to show; S = 0 divides nothing.
    const std::optional<SampleMoments> m = sample_moments({std::vector<double>{0, 1, 2}, std::vector<double>{0, 5}});
    ASSERT_TRUE(m);
    EXPECT_EQ(m->mean, 1.5);
    EXPECT_EQ(sample_variance(*m), 0);
    EXPECT_FALSE(sample_characteristics(*m));
    // Far from 0 too: the deviations are exactly 0, not a rounding remainder.
    const std::optional<SampleMoments> far = sample_moments({std::vector<double>{9000.1, 9000.7}, std::vector<double>{3}});
    ASSERT_TRUE(far);
    EXPECT_EQ(sample_variance(*far), 0);
    EXPECT_FALSE(sample_characteristics(*far));
}

// The values a row holds where they are present, in order.
std::vector<double> present(const std::array<std::optional<double>, HISTOGRAM_SAMPLES>& row) {
    std::vector<double> values;
    for (const std::optional<double>& v : row)
        if (v) values.push_back(*v);
    return values;
}

TEST(HistogramSamples, EachClassHeightStandsOnceBeforeItsLeftBorder) {
    const std::vector<double> borders{0, 1, 2, 3};
    const std::vector<double> frequencies{1, 2, 1};
    const std::optional<HistogramSamples> h = histogram_samples({borders, frequencies}, 4);
    ASSERT_TRUE(h);
    const double step = (3 - 0 + 2) / 200.0;
    // From the first border less 1, twice, then in equal steps.
    EXPECT_EQ(h->abscissae[0], -1);
    EXPECT_EQ(h->abscissae[1], -1);
    EXPECT_NEAR(h->abscissae[199], -1 + 198 * step, 1e-12);

    // 0, the three heights frequency / (width * T), then 0 past the last border.
    std::vector<double> values = present(h->heights);
    ASSERT_GE(values.size(), 5u);
    EXPECT_EQ(std::vector<double>(values.begin(), values.begin() + 4), (std::vector<double>{0, 0.25, 0.5, 0.25}));
    for (std::size_t i = 4; i < values.size(); ++i) EXPECT_EQ(values[i], 0);

    // A class's height is drawn one step right of its abscissa: at the
    // last sample left of (or on) its left border.
    int j = 0;
    for (int k = 1; k < HISTOGRAM_SAMPLES && j < 3; ++k) {
        if (!h->heights[k]) continue;
        EXPECT_LE(h->abscissae[k], borders[j] + 1e-12) << "class " << j + 1;
        EXPECT_GT(h->abscissae[k] + step, borders[j]) << "class " << j + 1;
        ++j;
    }
    EXPECT_EQ(j, 3);
}

TEST(HistogramSamples, AClassNarrowerThanAStepComesOneSampleLate) {
    // Step 0,015: both classes start within one step; the second waits a sample.
    const std::vector<double> borders{0, 0.001, 1};
    const std::vector<double> frequencies{1, 1};
    const std::optional<HistogramSamples> h = histogram_samples({borders, frequencies}, 2);
    ASSERT_TRUE(h);
    int first = -1;
    for (int k = 1; k < HISTOGRAM_SAMPLES && first < 0; ++k)
        if (h->heights[k]) first = k;
    ASSERT_GT(first, 0);
    ASSERT_TRUE(h->heights[first + 1]);
    EXPECT_NEAR(*h->heights[first], 1 / (0.001 * 2), 1e-9);
    EXPECT_NEAR(*h->heights[first + 1], 1 / (0.999 * 2), 1e-12);
}

TEST(HistogramSamples, RefusedForBordersThatDoNotIncreaseOrNoTotal) {
    const std::vector<double> frequencies{1, 1, 1};
    EXPECT_FALSE(histogram_samples({std::vector<double>{3, 2, 1, 0}, frequencies}, 3));
    EXPECT_FALSE(histogram_samples({std::vector<double>{0, 1, 1, 2}, frequencies}, 3));
    EXPECT_FALSE(histogram_samples({std::vector<double>{0, 1, 2, 3}, frequencies}, 0));
    EXPECT_FALSE(histogram_samples({std::vector<double>{0, 1, 2}, frequencies}, 3));  // not paired
    EXPECT_FALSE(histogram_samples({std::vector<double>{-1e308, 0, 1e308, 1.7e308}, frequencies}, 3));
}

}  // namespace
}  // namespace workbench::numeric
