// The numerical limit search: a function sampled along points that approach
// a limit point (from one side or alternately from both) or run off to
// infinity, and the sequence of its values judged. The limit tool answers
// with it; the numerical derivative is the limit of a difference quotient
// found with it, and the search for zeros and discontinuities is to tell a
// jump from a removable point with it.
#pragma once

#include <cstdint>

#include "tools/numeric/function.h"

namespace workbench::numeric {

// Where the points go.
enum class LimitKind : std::uint8_t {
    TwoSided = 0,       // x -> a, alternately from the right and from the left
    FromTheRight = 1,   // x -> a + 0
    FromTheLeft = 2,    // x -> a - 0
    Infinity = 3,       // x -> infinity, alternately to + and to -
    PlusInfinity = 4,   // x -> +infinity
    MinusInfinity = 5,  // x -> -infinity
};

// What the search found.
enum class LimitResult : std::uint8_t {
    Finite = 0,         // the limit is in Limit::value
    None = 1,           // no limit
    Infinity = 3,       // the function grows without a definite sign
    PlusInfinity = 4,
    MinusInfinity = 5,
};

struct LimitSettings {
    // Two successive samples closer than twice this have converged.
    double precision = 0;
    // The function calls a sine, cosine, tangent or cotangent: values that
    // grow with mixed signs then oscillate (no limit) rather than run off to
    // infinity.
    bool trigonometric = false;
};

struct Limit {
    LimitResult result = LimitResult::None;
    // For LimitResult::Finite only: the limit, and the step it is good to
    // (0.01 for a converged sequence, 0.5 for a loose convergence).
    double value = 0;
    double step = 0;
};

// A failed sample, as the searches keep it: the number a failed evaluation
// gives. It takes part in their arithmetic like any other value (the
// limit's differences, the zeros' bisection), and a good sample of that
// very value counts as a failure, so the answers depend on the number.
inline constexpr double FAILED_SAMPLE = 123456789.0;

// Samples `f` at the points of `kind` around `a` (a is not read for the
// kinds at infinity), each point once, in order.
Limit find_limit(const Function& f, double a, LimitKind kind, const LimitSettings& settings);

}  // namespace workbench::numeric
