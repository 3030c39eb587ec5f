// What the numeric layer computes with: a real function of one real argument
// that may be undefined at some points, and values found numerically that
// are good only to a step. The layer knows no formulas and no screen; the
// tools bind a formula slot and its variable into a Function.
#pragma once

#include <functional>
#include <optional>

namespace workbench::numeric {

// f(x), or nothing where f is undefined (a domain error, a pole, an
// overflow). Called once per point, in the order the points are named, so
// a function with side effects sees them in a fixed order.
using Function = std::function<std::optional<double>(double x)>;

// A value and the step it is good to: the caller rounds the value to a
// multiple of the step before showing or comparing it.
struct Approximation {
    double value = 0;
    double step = 0;
};

}  // namespace workbench::numeric
