#include "tools/numerical_derivative.h"

#include <cmath>

#include "formula/evaluator.h"
#include "tools/tool_context.h"
#include "tools/compare_expressions.h"
#include "tools/find_limit.h"

namespace workbench {

static_assert(DIFFERENTIATED_SLOT == LIMIT_FUNCTION_SLOT,
              "the limit search samples the function it is handed as slot 0");

int difference_quotient(ToolContext& workbench, int slot, double& out) {
    FormulaEngineState& engine = workbench.engine;
    double& x = varied_value(workbench);
    const double x0 = x;
    const double h = workbench.derivative_step;
    out = NO_VALUE;
    double f0 = NO_VALUE;
    double f1 = NO_VALUE;
    if (evaluate_formula(workbench, slot, f0) == 0) {
        x = x0 + h;
        if (evaluate_formula(workbench, slot, f1) == 0) {
            const double quotient = h == 0 ? 0 : (f1 - f0) / h;
            // A zero step has no quotient; nor has an overflow, which would
            // otherwise reach the limit search as an infinite sample.
            if (h == 0 || !std::isfinite(quotient)) {
                engine.engine_status = EngineStatus::EvaluationFailed;
            } else {
                out = quotient;
                engine.engine_status = EngineStatus::Ok;
            }
        }
    }
    x = x0;
    return static_cast<int>(engine.engine_status);
}

int numerical_derivative(ToolContext& workbench, int /*slot*/, double& out) {
    out = NO_VALUE;
    const LimitResult found = find_limit(workbench, difference_quotient, 0.0,
                                         LimitKind::TwoSided, workbench.derivative_step, out);
    return found == LimitResult::Finite ? 0 : 1;
}

}  // namespace workbench
