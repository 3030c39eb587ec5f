// Least squares: a line or a parabola fitted to measured points through the
// normal equations, and the fit sampled for a plot of the points and the
// curves.
#pragma once

#include <array>
#include <optional>
#include <span>

namespace workbench::numeric {

// x^k by k multiplications starting from 1, so x^0 is 1 for every x.
double integer_power(double x, int k);

struct MeasuredPoint {
    double x = 0;
    double y = 0;
};

inline constexpr int MAX_FIT_DEGREE = 2;

enum class FitOutcome {
    Fitted,
    // The normal equations have no pivot above the threshold: the arguments
    // lie too close together for a curve of this degree.
    Singular,
    // A sum or a coefficient is not finite (the data are too large).
    Failed,
};

struct PolynomialFit {
    FitOutcome outcome = FitOutcome::Failed;
    int degree = 0;
    std::array<double, MAX_FIT_DEGREE + 1> coefficients{};  // a0 .. a_degree, when fitted

    // a0 + a1 t + ... + a_degree t^degree.
    double operator()(double t) const;
};

// The polynomial of degree 1 or 2 with the least sum of squared deviations
// from the points: the normal equations, sums of the powers of x and of y
// times them, solved by elimination with `pivot_threshold` as the smallest
// usable pivot. Another degree, or fewer points than coefficients, is
// Singular.
PolynomialFit fit_polynomial(std::span<const MeasuredPoint> points, int degree, double pivot_threshold);

// The plot of a fit: samples at equal steps from the first argument to the
// last, and each measured point at a sample.
inline constexpr int FIT_SAMPLES = 151;

struct FitSamples {
    std::array<double, FIT_SAMPLES> abscissae{};
    // Point k at the first sample that has reached its argument (in the
    // direction the arguments run), the last point at the last sample;
    // nothing at the other samples.
    std::array<std::optional<double>, FIT_SAMPLES> points{};
};

// The samples t = x0, x0 + h, ... (h = (x_last - x0) / 150, added step by
// step) for points whose arguments run one way, up or down. Nothing for
// fewer than two points or when a step or a sample is not finite.
std::optional<FitSamples> sample_fit(std::span<const MeasuredPoint> points);

}  // namespace workbench::numeric
