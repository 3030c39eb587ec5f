// Deciding numerically whether two expressions agree: both sides taken at a
// few trial values of one variable and compared to a step. The
// identity check compares two formulas so; the derivative check a
// numerical derivative (the left side) with the user's (the right side).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "tools/numeric/function.h"

namespace workbench::numeric {

enum class Verdict : std::uint8_t {
    EqualAtEveryPoint,
    EqualAtSomePoints,
    EqualAtNoPoint,
    // Both sides undefined at every trial value: nothing was compared, and
    // the caller may try again at values of its own.
    UndefinedAtEveryPoint,
};

// A side whose values are good only to a step of their own, as a numerical
// derivative is; a formula's value is good to the step the caller shows
// answers to.
using ApproximateFunction = std::function<std::optional<Approximation>(double x)>;

// 0.8, -0.8, 1.6: x := -k * x after point k. None is 0, where so many
// formulas are undefined.
inline constexpr std::array<double, 3> TRIAL_VALUES{0.8, -0.8, 1.6};
static_assert(TRIAL_VALUES[1] == -1 * TRIAL_VALUES[0] && TRIAL_VALUES[2] == -2 * TRIAL_VALUES[1]);

// At every trial value, in order, the right side first, then the left: a
// point where both are undefined counts as equal, one where only one is as
// different; otherwise the values are equal when they differ by at most
// half the step the left side gives there.
Verdict compare_expressions(const ApproximateFunction& left, const Function& right,
                            std::span<const double> trial_values);

}  // namespace workbench::numeric
