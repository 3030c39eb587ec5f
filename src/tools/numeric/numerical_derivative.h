// The derivative of a function at a point, found numerically as the limit
// of its difference quotient as the step goes to 0: the derivative check
// compares it with the derivative the user wrote.
#pragma once

#include <optional>

#include "tools/numeric/find_limit.h"
#include "tools/numeric/function.h"

namespace workbench::numeric {

// (f(x0 + h) - f(x0)) / h, f taken at x0 first: nothing when f is undefined
// at either point (then not taken at x0 + h), when h is 0 or when the
// quotient overflows, which would otherwise reach the limit search as an
// infinite sample.
std::optional<double> difference_quotient(const Function& f, double x0, double h);

// The two-sided limit of the difference quotient at x0 as the step goes to 0
// (0.497, -0.124, 0.031, ...), with its step (0.01, or 0.5 for a loose
// convergence); nothing when there is no finite limit. `settings` are those
// of the search: whether f is trigonometric decides for the quotient too.
std::optional<Approximation> numerical_derivative(const Function& f, double x0,
                                                  const LimitSettings& settings);

}  // namespace workbench::numeric
