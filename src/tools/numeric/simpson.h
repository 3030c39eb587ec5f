// Simpson's rule: the definite integral integrates formulas with it, and
// the distribution laws their densities over each class.
#pragma once

#include <optional>
#include <span>

#include "tools/numeric/function.h"

namespace workbench::numeric {

// The integral of f over [a, b] with the smallest even number of intervals
// greater than m (10 gives 12, 9 gives 10, 0 gives 2). The points are a,
// a + h, a + 2h, ... reached by adding h. Nothing when f fails at one of
// them or the sum is not finite.
std::optional<double> simpson_integral(const Function& f, double a, double b, int m);
// The same with f asked at every grid point at once.
std::optional<double> simpson_integral(const ManyFunction& f, double a, double b, int m);

// The same rule over tabulated values y0 .. yn a step h apart (n even, at
// least 2; with fewer values the integral is 0).
double simpson_of_table(std::span<const double> y, double h);

}  // namespace workbench::numeric
