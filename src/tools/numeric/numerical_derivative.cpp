/*
 * Hands the difference quotient, as a function of the step alone, to the limit search at 0 and
 * keeps only a finite answer.
 */
#include "tools/numeric/numerical_derivative.h"

#include <cmath>

namespace workbench::numeric {

std::optional<double> difference_quotient(const Function& f, double x0, double h) {
    const std::optional<double> f0 = f(x0);
    if (!f0) return std::nullopt;
    const std::optional<double> f1 = f(x0 + h);
    if (!f1) return std::nullopt;
    // Tested after both evaluations, so f is still called twice when h is 0.
    if (h == 0) return std::nullopt;
    const double quotient = (*f1 - *f0) / h;
    if (!std::isfinite(quotient)) return std::nullopt;
    return quotient;
}

std::optional<Approximation> numerical_derivative(const Function& f, double x0,
                                                  const LimitSettings& settings) {
    // Holds f and x0 by reference, so it must not outlive this call.
    const Function quotient = [&](double h) { return difference_quotient(f, x0, h); };
    const Limit limit = find_limit(quotient, 0.0, LimitKind::TwoSided, settings);
    if (limit.result != LimitResult::Finite) return std::nullopt;
    return Approximation{limit.value, limit.step};
}

}  // namespace workbench::numeric
