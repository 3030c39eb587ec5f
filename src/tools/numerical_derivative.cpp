/*
 * Hands a formula slot, wrapped as a callable, to the numeric derivative routine and splits the
 * result between the return value and the context.
 */
#include "tools/numerical_derivative.h"

#include <optional>

#include "formula/evaluator.h"
#include "tools/slot_function.h"
#include "tools/tool_context.h"
#include "tools/numeric/numerical_derivative.h"

namespace workbench {

std::optional<double> numerical_derivative(ToolContext& workbench, int /*slot*/, double& varied) {
    const double x0 = varied;
    const std::optional<numeric::Approximation> derivative = numeric::numerical_derivative(
        slot_function(workbench, DIFFERENTIATED_SLOT, varied), x0,
        limit_settings(workbench, DIFFERENTIATED_SLOT));
    // Restored ahead of the check, so the empty return leaves it restored too.
    varied = x0;
    if (!derivative) return std::nullopt;
    // Reached only on success; after a failure this function leaves the earlier step in place.
    workbench.answer_step = derivative->step;
    return derivative->value;
}

}  // namespace workbench
