// The numerical limit search: a function sampled along points that approach
// a limit point (from one side or alternately from both) or run off to
// infinity, and the sequence of its values judged. The limit tool answers
// with it; the derivative check takes the limit of a difference quotient
// with it, and the search for zeros and discontinuities tells a jump from a
// removable point with it.
#pragma once

#include <cstdint>
#include <string_view>

namespace workbench {

class ToolContext;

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
    Finite = 0,         // the limit is in `result`
    None = 1,           // no limit
    Infinity = 3,       // the function grows without a definite sign
    PlusInfinity = 4,
    MinusInfinity = 5,
};

// The formula slot the sampled function stands for: the search passes it
// to the function and asks it whether the function calls a trigonometric
// primitive.
inline constexpr int LIMIT_FUNCTION_SLOT = 0;

// The function to sample: called after `variable` has been given the next
// point; writes the value into `out` (NO_VALUE on failure) and returns 0,
// or non-zero when the value could not be computed. evaluate_formula is one.
using SampledFunction = int (*)(ToolContext& workbench, int slot, double& out);

// Samples `function` with `variable` set to the points of `kind` around `a`
// (a is not read for the kinds at infinity). `result` is written only for
// LimitResult::Finite; then answer_step holds the precision of the limit
// (0.01 for a converged sequence, 0.5 for a loose convergence), which the
// caller rounds to. The convergence threshold is twice `precision`. The
// variable is left at the last point sampled.
LimitResult find_limit(ToolContext& workbench, SampledFunction function, double a, LimitKind kind,
                       double& variable, double& result);

// The kind of limit a point's linear text asks for: a last "0" after "+" or
// "-" is one-sided (a+0, a-0), a last infinity sign is infinity ("~" alone),
// +infinity ("+~") or -infinity (any other character before it); any other
// text is a two-sided limit at the point's value.
LimitKind limit_kind_of_point(std::string_view linear_text);

}  // namespace workbench
