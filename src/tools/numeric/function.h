// What the numeric layer computes with: a real function of one real argument
// that may be undefined at some points, and values found numerically that
// are good only to a step. The layer knows no formulas and no screen; the
// tools bind a formula slot and its variable into a Function.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <utility>

namespace workbench::numeric {

// f(x), or nothing where f is undefined (a domain error, a pole, an
// overflow). Called once per point, in the order the points are named, so
// a function with side effects sees them in a fixed order.
using Function = std::function<std::optional<double>(double x)>;

// f at many arguments known in advance, at once: values[i] = f(x[i]) for
// spans of one length. It gives what calling the Function at each x in turn
// gives, only faster; where a method has one, it uses it for its grids.
using ManyFunction =
    std::function<void(std::span<const double> x, std::span<std::optional<double>> values)>;

// A ManyFunction that asks f at each argument in turn.
inline ManyFunction one_at_a_time(Function f) {
    return [f = std::move(f)](std::span<const double> x, std::span<std::optional<double>> values) {
        for (std::size_t i = 0; i < x.size() && i < values.size(); ++i) values[i] = f(x[i]);
    };
}

// A value and the step it is good to: the caller rounds the value to a
// multiple of the step before showing or comparing it.
struct Approximation {
    double value = 0;
    double step = 0;
};

}  // namespace workbench::numeric
