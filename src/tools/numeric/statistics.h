// Grouped sample data: class borders and the frequency of each class. The
// mean and the moments about it of the class midpoints, the characteristics
// a pupil reads off them, and the histogram's samples for the plot.
#pragma once

#include <array>
#include <optional>
#include <span>

namespace workbench::numeric {

// Class j runs from borders[j] to borders[j + 1] and holds frequencies[j]
// of the sample: one border more than there are frequencies.
struct GroupedSample {
    std::span<const double> borders;
    std::span<const double> frequencies;
};

struct SampleMoments {
    double total = 0;  // T, the sum of the frequencies
    double mean = 0;   // x̄ = (sum of c * frequency) / T over the class midpoints c
    // m2, m3, m4: mk = (sum of (c - x̄)^k * frequency) / T. Taken about the
    // mean directly, not worked out from the moments about the origin,
    // which cancel each other's digits away on data far from 0.
    std::array<double, 3> about_mean{};
};

// Nothing without a class, when the borders and frequencies do not pair
// up, when a frequency is negative or T is 0 (there is no sample then), or
// when a value is not finite.
std::optional<SampleMoments> sample_moments(const GroupedSample& sample);

// D = m2.
double sample_variance(const SampleMoments& moments);

struct SampleCharacteristics {
    double mean = 0;       // x̄
    double variance = 0;   // D
    double deviation = 0;  // S = sqrt(D)
    // V = S / x̄ * 100, in percent; nothing for a mean of 0, where it has
    // no meaning (a sample centred on 0 still has all the others).
    std::optional<double> variation;
    double skewness = 0;   // A_s = m3 / S^3
    double excess = 0;     // E_s = m4 / S^4 - 3, 0 for the normal law
};

// Nothing when D is not above 0 (the whole sample in one point) or a value
// is not finite: then S, A_s and E_s cannot be divided by.
std::optional<SampleCharacteristics> sample_characteristics(const SampleMoments& moments);

// The histogram as the plot draws it: 200 abscissae from the first border
// less 1 (twice) in equal steps to near the last border plus 1, and the
// heights frequency / (width * T). Each class's height stands at the first
// sample whose next step passes the class's left border; the samples
// between are missing, and past the last border the row drops to 0.
inline constexpr int HISTOGRAM_SAMPLES = 200;
struct HistogramSamples {
    std::array<double, HISTOGRAM_SAMPLES> abscissae{};
    std::array<std::optional<double>, HISTOGRAM_SAMPLES> heights{};  // nothing where missing
};

// Nothing for borders that do not increase, a total that is not above 0,
// or a value that is not finite.
std::optional<HistogramSamples> histogram_samples(const GroupedSample& sample, double total);

}  // namespace workbench::numeric
