#include "tools/numeric/least_squares.h"

#include <cmath>

#include "tools/numeric/linear_system.h"

namespace workbench::numeric {

double integer_power(double x, int k) {
    double power = 1;
    for (int i = 0; i < k; ++i) power *= x;
    return power;
}

double PolynomialFit::operator()(double t) const {
    double value = 0;
    for (int l = 0; l <= degree && l <= MAX_FIT_DEGREE; ++l) value += coefficients[l] * integer_power(t, l);
    return value;
}

PolynomialFit fit_polynomial(std::span<const MeasuredPoint> points, int degree, double pivot_threshold) {
    PolynomialFit fit;
    fit.degree = degree;
    if (degree < 1 || degree > MAX_FIT_DEGREE || points.size() <= static_cast<std::size_t>(degree)) {
        fit.outcome = FitOutcome::Singular;
        return fit;
    }
    // Row k: the sums of x^(k+l) for l = 0 .. degree, then the sum of y x^k.
    const int n = degree + 1;
    SystemMatrix normal{};
    for (int k = 0; k < n; ++k)
        for (int l = 0; l <= k; ++l) {
            double s = 0;
            for (const MeasuredPoint& p : points) s += integer_power(p.x, k + l);
            normal[k][l] = s;
            normal[l][k] = s;
            if (l == k) {
                double right = 0;
                for (const MeasuredPoint& p : points) right += p.y * integer_power(p.x, k);
                normal[k][n] = right;
            }
        }
    // An overflow in the sums would make the elimination work on infinities.
    for (int k = 0; k < n; ++k)
        for (int l = 0; l <= n; ++l)
            if (!std::isfinite(normal[k][l])) return fit;

    double determinant = 0;
    if (solve_linear_system(n, normal, determinant, pivot_threshold) == SystemSolution::Singular) {
        fit.outcome = FitOutcome::Singular;
        return fit;
    }
    for (int l = 0; l < n; ++l) {
        if (!std::isfinite(normal[l][n])) return fit;
        fit.coefficients[l] = normal[l][n];
    }
    fit.outcome = FitOutcome::Fitted;
    return fit;
}

std::optional<FitSamples> sample_fit(std::span<const MeasuredPoint> points) {
    const std::size_t count = points.size();
    if (count < 2) return std::nullopt;
    const double first = points.front().x;
    const double h = (points.back().x - first) / (FIT_SAMPLES - 1);
    if (!std::isfinite(h)) return std::nullopt;
    // A point is reached once the samples have come to its argument from
    // the side they start on, whichever way the arguments run; points are
    // taken one to a sample and never past the last.
    const bool rising = h >= 0;
    FitSamples samples;
    double t = first;
    std::size_t k = 0;
    for (int i = 0; i < FIT_SAMPLES; ++i) {
        if (!std::isfinite(t)) return std::nullopt;
        samples.abscissae[i] = t;
        if (k < count && (rising ? points[k].x <= t : points[k].x >= t)) samples.points[i] = points[k++].y;
        t += h;
    }
    // The steps added up may stop just short of the last argument.
    samples.points[FIT_SAMPLES - 1] = points.back().y;
    return samples;
}

}  // namespace workbench::numeric
