/*
 * Samples a function at equal steps, expands the samples into harmonics by trapezoidal sums, and
 * evaluates or lays out the results for drawing. The arrays from either sample_function go to
 * fourier_series, whose result partial_sum reads back. A harmonic's position in the series is its
 * number k, so the order of insertion matters. Angles are taken from the arguments themselves and
 * not from the start of the period, so partial_sum expects t on the same axis as the samples.
 * samples_on_grid works from the samples alone.
 */
#include "tools/numeric/fourier.h"
#include "maths/elementary.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace workbench::numeric {

namespace {

bool all_finite(std::span<const double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The trapezoidal sums Σ′ y_i·cos θ_i and Σ′ y_i·sin θ_i, θ_i = x_i·k·ω,
// with the first and the last term halved.
struct TrapezoidalSums {
    double cosine = 0;
    double sine = 0;
};

// Needs at least one sample, because the last index is the size less 1; fourier_series ensures
// two.
TrapezoidalSums trapezoidal_sums(std::span<const double> x, std::span<const double> y, int k, double omega) {
    const std::size_t last = x.size() - 1;
    TrapezoidalSums sums;
    for (std::size_t i = 0; i <= last; ++i) {
        // The two ends are the same point of the period, so each gets half a weight and together
        // they count once.
        const double weight = (i == 0 || i == last) ? 0.5 : 1.0;
        const double theta = x[i] * k * omega;
        sums.cosine += weight * y[i] * maths::cos(theta);
        sums.sine += weight * y[i] * maths::sin(theta);
    }
    return sums;
}

Harmonic harmonic_of(double a, double b, double sign_step) {
    Harmonic h{a, b, maths::hypot(a, b), 0};
    // Returning here also avoids dividing by a zero amplitude below. The coefficients a and b keep
    // their small values; only amplitude and phase are cleared.
    if (h.amplitude < SMALLEST_AMPLITUDE) {
        h.amplitude = 0;
        return h;
    }
    // a/A may stray past ±1 by a rounding, where arccos has no value.
    h.phase = maths::acos(std::clamp(a / h.amplitude, -1.0, 1.0));
    // Expanding A·cos(θ + φ) gives b = -A·sin φ, so a positive b needs a negative phase, while
    // arccos yields only 0 to π. For a = 3, b = 4 the amplitude is 5 and the phase -arccos 0.6,
    // about -0.927; for b = -4 it is +0.927.
    if (b > 0 && std::abs(b) > sign_step) h.phase = -h.phase;
    return h;
}

}  // namespace

std::optional<Samples> sample_function(const Function& f, double a, double b, int intervals) {
    if (intervals < 1 || !std::isfinite(a) || !std::isfinite(b)) return std::nullopt;
    const double h = (b - a) / intervals;
    // Two finite ends can still be too far apart: from -1e308 to 1e308 the difference overflows.
    if (!std::isfinite(h)) return std::nullopt;
    Samples samples;
    samples.x.reserve(static_cast<std::size_t>(intervals) + 1);
    samples.y.reserve(static_cast<std::size_t>(intervals) + 1);
    for (int i = 0; i <= intervals; ++i) {
        // Each point from a, not by adding h: the last one is b to a rounding.
        const double x = a + i * h;
        const std::optional<double> y = f(x);
        if (!y || !std::isfinite(*y)) return std::nullopt;
        samples.x.push_back(x);
        samples.y.push_back(*y);
    }
    return samples;
}

std::optional<Samples> sample_function(const ManyFunction& f, double a, double b, int intervals) {
    if (intervals < 1 || !std::isfinite(a) || !std::isfinite(b)) return std::nullopt;
    const double h = (b - a) / intervals;
    if (!std::isfinite(h)) return std::nullopt;
    Samples samples;
    samples.x.resize(static_cast<std::size_t>(intervals) + 1);
    // Same expression as in the one-at-a-time version, so both ask at identical arguments.
    for (int i = 0; i <= intervals; ++i) samples.x[i] = a + i * h;
    // Sized beforehand for f to fill in place; an entry it leaves empty counts as a failure at
    // that point.
    std::vector<std::optional<double>> y(samples.x.size());
    f(samples.x, y);
    samples.y.reserve(y.size());
    for (const std::optional<double>& v : y) {
        if (!v || !std::isfinite(*v)) return std::nullopt;
        samples.y.push_back(*v);
    }
    return samples;
}

std::optional<FourierSeries> fourier_series(std::span<const double> x, std::span<const double> y,
                                            double sign_step) {
    if (x.size() < 2 || x.size() != y.size() || !all_finite(x) || !all_finite(y)) return std::nullopt;
    const int n = static_cast<int>(x.size()) - 1;
    const double period = x.back() - x.front();
    // A negative period is accepted: decreasing arguments give a negative ω, which the sums and
    // partial_sum use alike.
    if (period == 0 || !std::isfinite(period)) return std::nullopt;

    FourierSeries series;
    series.omega = HARMONIC_TWO_PI / period;
    // A tiny period overflows the quotient: 2π / 1e-308 is already infinite.
    if (!std::isfinite(series.omega)) return std::nullopt;

    const int highest = highest_harmonic(n);
    series.harmonics.reserve(static_cast<std::size_t>(highest) + 1);
    for (int k = 0; k <= highest; ++k) {
        const TrapezoidalSums sums = trapezoidal_sums(x, y, k, series.omega);
        // A constant 5 over n = 4 intervals sums to 2.5 + 15 + 2.5 = 20, so a for k = 0 is 2 / 4 *
        // 20 = 10, and the constant term is half of that, 5.
        double a = 2.0 / n * sums.cosine;
        double b = 2.0 / n * sums.sine;
        // With x from 0, n = 4 and values 1, -1, 1, -1, 1, the sum for k = 2 is 4 and a comes out
        // as 2; halving gives the true amplitude 1.
        if (2 * k == n) {
            a /= 2;
            b /= 2;
        }
        if (!std::isfinite(a) || !std::isfinite(b)) return std::nullopt;
        if (k == 0) {
            b = 0;  // sin 0: no sine term, whatever the rounding
            series.constant = a / 2;
        }
        series.harmonics.push_back(harmonic_of(a, b, sign_step));
    }
    return series;
}

double partial_sum(const FourierSeries& series, int m, double t) {
    // An empty series has highest() = -1; raising it to 0 keeps the clamp's bounds in order, and
    // the result is then just the constant.
    m = std::clamp(m, 0, std::max(series.highest(), 0));
    double sum = series.constant;
    // Starts at 1 because harmonic 0 holds twice the mean, which the constant has already
    // supplied.
    for (int k = 1; k <= m; ++k) {
        const Harmonic& h = series.harmonics[static_cast<std::size_t>(k)];
        sum += h.amplitude * maths::cos(k * series.omega * t + h.phase);
    }
    return sum;
}

std::vector<std::optional<double>> samples_on_grid(std::span<const double> x, std::span<const double> y,
                                                   int steps) {
    steps = std::max(steps, 1);
    std::vector<std::optional<double>> columns(static_cast<std::size_t>(steps) + 1);
    const std::size_t count = std::min(x.size(), y.size());
    if (count == 0) return columns;
    const std::size_t last = count - 1;
    const double step = (x[last] - x[0]) / steps;
    const bool rising = step >= 0;

    std::size_t j = 0;
    for (int i = 0; i <= steps && j <= last; ++i) {
        const double t = x[0] + i * step;
        // Every index is held below the number of samples: the test is made
        // in the direction the arguments go, and samples not yet reached
        // wait for a later column.
        const bool reached = rising ? x[j] <= t : x[j] >= t;
        // At most one sample goes into a column. Samples at 0, 1, 2 on 4 steps of 0.5 fill columns
        // 0, 2 and 4 and leave 1 and 3 empty.
        if (reached) columns[static_cast<std::size_t>(i)] = y[j++];
    }
    // Set outright, since rounding may leave the last abscissa just short of the last sample. It
    // also replaces a sample still waiting its turn: five samples at 0 to 4 on 2 steps show the
    // first, the second and the last.
    columns.back() = y[last];
    return columns;
}

}  // namespace workbench::numeric
