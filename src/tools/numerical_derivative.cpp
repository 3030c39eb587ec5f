#include "tools/numerical_derivative.h"

#include <optional>

#include "formula/evaluator.h"
#include "tools/tool_context.h"
#include "tools/numeric/numerical_derivative.h"

namespace workbench {

int numerical_derivative(ToolContext& workbench, int /*slot*/, double& varied, double& out) {
    const double x0 = varied;
    const numeric::Function function = [&](double x) -> std::optional<double> {
        varied = x;
        double value = NO_VALUE;
        if (evaluate_formula(workbench, DIFFERENTIATED_SLOT, value) != 0) return std::nullopt;
        return value;
    };
    const numeric::LimitSettings settings{
        .precision = workbench.shared.precision,
        .trigonometric = formula_has_trig(workbench, DIFFERENTIATED_SLOT) != 0,
    };
    const std::optional<numeric::Approximation> derivative =
        numeric::numerical_derivative(function, x0, settings);
    varied = x0;
    out = NO_VALUE;
    if (!derivative) return 1;
    workbench.shared.answer_step = derivative->step;
    out = derivative->value;
    return 0;
}

}  // namespace workbench
