#include "tools/slot_function.h"

#include <optional>

#include "formula/evaluator.h"
#include "tools/tool_context.h"

namespace workbench {

// The search keeps a failed sample as the number a failed evaluation gives,
// and so it must stay: a good sample of that very value has always been
// taken for a failure.
static_assert(numeric::NO_VALUE == NO_VALUE);

numeric::Function slot_function(ToolContext& workbench, int slot, double& variable) {
    return [&workbench, slot, &variable](double x) -> std::optional<double> {
        variable = x;
        double value = NO_VALUE;
        if (evaluate_formula(workbench, slot, value) != 0) return std::nullopt;
        return value;
    };
}

numeric::LimitSettings limit_settings(const ToolContext& workbench, int slot) {
    return {
        .precision = workbench.shared.precision,
        .trigonometric = formula_has_trig(workbench, slot) != 0,
    };
}

}  // namespace workbench
