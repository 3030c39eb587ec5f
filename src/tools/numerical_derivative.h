// The derivative of the function in formula slot 0, found numerically as the
// limit of its difference quotient at the point compare_expressions tries:
// the derivative check compares it with the derivative the user wrote.
#pragma once

namespace workbench {

class ToolContext;

// The function whose derivative is taken.
inline constexpr int DIFFERENTIATED_SLOT = 0;

// (f(x0 + h) - f(x0)) / h for the function of `slot`, where x0 is the value
// of the varied variable (workbench.varied_variable) and h is
// workbench.derivative_step. The varied variable gets x0 back. Returns
// engine_status: 0 with the quotient in `out`; 1 with NO_VALUE there when f
// fails at either point, h is 0 or the quotient overflows. With no varied
// variable the quotient is 0 wherever f is defined. The limit search samples
// it (a SampledFunction).
int difference_quotient(ToolContext& workbench, int slot, double& out);

// The two-sided limit of the difference quotient as the step goes to 0
// (0.497, -0.124, 0.031, ...): 0 with the derivative in `out` and its
// precision in answer_step (0.01, or 0.5 for a loose convergence); 1 with
// NO_VALUE in `out` when there is no finite limit. The left-hand evaluator of
// compare_expressions (a SideEvaluator); `slot` is not read, since the limit
// search always samples slot 0.
int numerical_derivative(ToolContext& workbench, int slot, double& out);

}  // namespace workbench
