// The limit search of tools/numeric bound to formula slot 0: the limit tool
// answers with it. The point's text tells which limit is asked for.
#pragma once

#include <string_view>

#include "tools/numeric/find_limit.h"

namespace workbench {

class ToolContext;

using numeric::LimitKind;
using numeric::LimitResult;

// The formula slot whose function the search samples.
inline constexpr int LIMIT_FUNCTION_SLOT = 0;

// Samples the function of LIMIT_FUNCTION_SLOT with `variable` set to the
// points of `kind` around `a` (a is not read for the kinds at infinity).
// `result` is written only for LimitResult::Finite; then answer_step holds
// the precision of the limit (0.01 for a converged sequence, 0.5 for a loose
// convergence), which the caller rounds to. The convergence threshold is
// twice workbench.shared.precision. The variable is left at the last point sampled.
LimitResult find_limit(ToolContext& workbench, double a, LimitKind kind, double& variable,
                       double& result);

// The kind of limit a point's linear text asks for: a last "0" after "+" or
// "-" is one-sided (a+0, a-0), a last infinity sign is infinity ("~" alone),
// +infinity ("+~") or -infinity (any other character before it); any other
// text is a two-sided limit at the point's value.
LimitKind limit_kind_of_point(std::string_view linear_text);

}  // namespace workbench
