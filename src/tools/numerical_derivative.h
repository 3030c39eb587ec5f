// The numerical derivative of tools/numeric bound to formula slot 0: the
// left side of the derivative check's comparison, taken at the point
// compare_expressions tries.
#pragma once

#include <optional>

namespace workbench {

class ToolContext;

// The function whose derivative is taken.
inline constexpr int DIFFERENTIATED_SLOT = 0;

// The derivative of the function of DIFFERENTIATED_SLOT by the variable
// whose value `varied` is, at that value, with its precision in answer_step
// (0.01, or 0.5 for a loose convergence); nothing when there is no finite
// limit. `varied` moves while
// the quotients are taken and gets its value back. When no formula reads
// `varied`, the quotient is 0 wherever f is defined. A SideEvaluator; `slot`
// is not read, the derivative is always that of DIFFERENTIATED_SLOT.
std::optional<double> numerical_derivative(ToolContext& workbench, int slot, double& varied);

}  // namespace workbench
