/*
 * Works out the moments of data grouped into classes, the shape characteristics that follow from
 * them, and a sampled histogram. The moments treat each class as if all its values lay at its
 * midpoint. The characteristics need only the moments, while the histogram goes back to the sample
 * and takes the total from its caller. Unusable input or a result that is not finite gives
 * nothing.
 */
#include "tools/numeric/statistics.h"

#include <cmath>
#include <cstddef>


namespace workbench::numeric {

namespace {

// One border more than there are classes, so borders[j + 1] exists for every class j.
bool pairs_up(const GroupedSample& sample) {
    return !sample.frequencies.empty() && sample.borders.size() == sample.frequencies.size() + 1;
}

bool all_finite(std::span<const double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

std::optional<SampleMoments> sample_moments(const GroupedSample& sample) {
    if (!pairs_up(sample) || !all_finite(sample.borders) || !all_finite(sample.frequencies))
        return std::nullopt;
    SampleMoments moments;
    for (double frequency : sample.frequencies) {
        if (frequency < 0) return std::nullopt;
        moments.total += frequency;
    }
    // The total divides everything below, and finite frequencies can still add up to infinity.
    if (!(moments.total > 0) || !std::isfinite(moments.total)) return std::nullopt;
    const auto midpoint = [&](std::size_t j) { return (sample.borders[j] + sample.borders[j + 1]) / 2; };
    // The mean first, then the powers of the deviations from it.
    for (std::size_t j = 0; j < sample.frequencies.size(); ++j)
        moments.mean += midpoint(j) * sample.frequencies[j];
    moments.mean /= moments.total;
    if (!std::isfinite(moments.mean)) return std::nullopt;
    for (std::size_t j = 0; j < sample.frequencies.size(); ++j) {
        const double deviation = midpoint(j) - moments.mean;
        // Multiplied before each use, so the sums start at the square. Borders 0, 2, 4 with
        // frequencies 1, 3 have mean 2.5 and deviations -1.5 and 0.5; the second moment is (2.25 +
        // 0.75) / 4 = 0.75.
        double power = deviation;
        for (double& m : moments.about_mean) {
            power *= deviation;
            m += power * sample.frequencies[j];
        }
    }
    for (double& m : moments.about_mean) {
        m /= moments.total;
        if (!std::isfinite(m)) return std::nullopt;
    }
    return moments;
}

double sample_variance(const SampleMoments& moments) { return moments.about_mean[0]; }

std::optional<SampleCharacteristics> sample_characteristics(const SampleMoments& moments) {
    const auto [m2, m3, m4] = moments.about_mean;
    SampleCharacteristics c;
    c.mean = moments.mean;
    c.variance = m2;
    if (!(c.variance > 0) || !std::isfinite(c.variance)) return std::nullopt;
    c.deviation = std::sqrt(c.variance);
    // The variation is a percentage of the mean, so it is left unset for a mean of 0; the other
    // characteristics still stand.
    if (c.mean != 0) {
        const double variation = c.deviation / c.mean * 100;
        if (std::isfinite(variation)) c.variation = variation;
    }
    c.skewness = m3 / (c.variance * c.deviation);
    // The fourth-moment ratio of a normal distribution is 3, so its excess is 0.
    c.excess = m4 / (c.variance * c.variance) - 3;
    if (!std::isfinite(c.skewness) || !std::isfinite(c.excess)) return std::nullopt;
    return c;
}

std::optional<HistogramSamples> histogram_samples(const GroupedSample& sample, double total) {
    if (!pairs_up(sample) || !all_finite(sample.borders) || !all_finite(sample.frequencies))
        return std::nullopt;
    if (!(total > 0) || !std::isfinite(total)) return std::nullopt;
    const std::span<const double> x = sample.borders;
    const std::span<const double> y = sample.frequencies;
    // Strictly rising borders keep every class width, a divisor below, above 0.
    for (std::size_t i = 1; i < x.size(); ++i)
        if (!(x[i] > x[i - 1])) return std::nullopt;
    const std::size_t last = x.size() - 1;
    // The 2 leaves one unit of margin on either side of the borders.
    const double step = (x[last] - x[0] + 2) / HISTOGRAM_SAMPLES;
    if (!(step > 0) || !std::isfinite(step)) return std::nullopt;

    HistogramSamples h;
    double at = x[0] - 1;
    std::size_t next_class = 0;  // the class whose height comes next
    h.heights[0] = 0;
    for (int k = 0; k < HISTOGRAM_SAMPLES; ++k) {
        h.abscissae[k] = at;
        if (k == 0) continue;
        at += step;
        // Past the last border the height drops to 0, which closes the histogram.
        if (next_class >= y.size()) {
            if (x[last] < at) h.heights[k] = 0;
        } else if (x[next_class] < at) {
            // Area, not height, stands for the share: frequency 2 of total 10 over a width of 4
            // gives 0.05. At most one class is taken per sample.
            const double height = y[next_class] / ((x[next_class + 1] - x[next_class]) * total);
            if (!std::isfinite(height)) return std::nullopt;
            h.heights[k] = height;
            ++next_class;
        }
    }
    return h;
}

}  // namespace workbench::numeric
