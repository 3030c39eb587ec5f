// Harmonic analysis: a function given by n + 1 equally spaced samples over
// one period x0 .. xn is expanded into the trigonometric series
//     F(x) ≈ A₀ + Σ A_k·cos(k·ω·x + φ_k),   ω = 2π / (xn − x0),
// with the coefficients found by the trapezoidal rule, and the partial sums
// of that series drawn against the samples.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "tools/numeric/function.h"

namespace workbench::numeric {

// 2π as the workbench has always written it: four times π/2 to 13 decimals.
inline constexpr double HARMONIC_TWO_PI = 4 * 1.5707963267949;
// An amplitude below this is the noise of the sums: it is taken as 0, with
// phase 0, so that a harmonic the data does not have shows no phase either.
inline constexpr double SMALLEST_AMPLITUDE = 0.005;

struct Harmonic {
    double a = 0;          // the cosine coefficient a_k
    double b = 0;          // the sine coefficient b_k
    double amplitude = 0;  // A_k = √(a_k² + b_k²), or 0 below SMALLEST_AMPLITUDE
    double phase = 0;      // φ_k in [−π; π]: A_k·cos(kωx + φ_k) = a_k·cos kωx + b_k·sin kωx
};

struct FourierSeries {
    double omega = 0;                 // ω
    double constant = 0;              // A₀ = a₀ / 2, the mean of the period
    std::vector<Harmonic> harmonics;  // k = 0 .. highest_harmonic(n); k = 0 has b = 0

    int highest() const { return static_cast<int>(harmonics.size()) - 1; }
};

// The highest harmonic n intervals tell apart: ⌊n/2⌋. A higher one is an
// alias of a lower one at the sample points.
constexpr int highest_harmonic(int intervals) { return intervals > 0 ? intervals / 2 : 0; }

struct Samples {
    std::vector<double> x;
    std::vector<double> y;
};

// f at a + i·(b − a)/n, i = 0 .. n (n at least 1). Nothing when f fails at
// one of the points or a point or a value is not finite.
std::optional<Samples> sample_function(const Function& f, double a, double b, int intervals);
// The same with f asked at every point at once.
std::optional<Samples> sample_function(const ManyFunction& f, double a, double b, int intervals);

// The series of the samples (x, y): n + 1 points, x equally spaced with
// xn − x0 the period, n at least 1. A sine coefficient counts towards a
// negative phase only when it is above `sign_step` (the shown precision), so
// that the rounding noise of a pure cosine does not turn its phase's sign.
// When n is even, the harmonic k = n/2 is sampled once per half period and
// its trapezoidal sums come out doubled: they are halved, so that the sum of
// every harmonic gives back the samples. Nothing when there are fewer than
// two points, the sizes differ, the period is 0, or a value, ω or a
// coefficient is not finite.
std::optional<FourierSeries> fourier_series(std::span<const double> x, std::span<const double> y,
                                            double sign_step);

// A₀ + Σ_{k=1..m} A_k·cos(k·ω·t + φ_k); m is held to 0 .. the highest harmonic.
// With every harmonic it gives y_i at the inner sample points, and at x0 and
// xn (one point of the period) the mean of y0 and yn.
double partial_sum(const FourierSeries& series, int m, double t);

// The samples on a grid of `steps` equal steps from x0 to xn (steps + 1
// columns): a sample stands in the first column whose abscissa has reached
// it, going from x0 towards xn, the last sample in the last column, and the
// other columns have none. Decreasing arguments are reached going down.
std::vector<std::optional<double>> samples_on_grid(std::span<const double> x, std::span<const double> y,
                                                   int steps);

}  // namespace workbench::numeric
