#include "tools/slot_function.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "formula/evaluator.h"
#include "tools/tool_context.h"

namespace workbench {

// The search keeps a failed sample as the number a failed evaluation gives,
// and so it must stay: a good sample of that very value has always been
// taken for a failure.
static_assert(numeric::FAILED_SAMPLE == NO_VALUE);

numeric::Function slot_function(ToolContext& workbench, int slot, double& variable) {
    const FormulaRecord& record = workbench.engine.slot(slot);  // the slot's number checked once
    return [&workbench, &record, &variable](double x) -> std::optional<double> {
        return evaluate_slot_at(workbench, record, variable, x).result();
    };
}

numeric::ManyFunction slot_many_function(ToolContext& workbench, int slot, double& variable) {
    return [&workbench, slot, &variable](std::span<const double> x, std::span<std::optional<double>> values) {
        const std::size_t n = std::min(x.size(), values.size());
        std::vector<double> results(n);
        std::vector<unsigned char> failed(n);
        evaluate_many(workbench, slot, variable, x.data(), results.data(), failed.data(), static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i)
            values[i] = failed[i] ? std::nullopt : std::optional<double>(results[i]);
    };
}

numeric::LimitSettings limit_settings(const ToolContext& workbench, int slot) {
    return {
        .precision = workbench.shared.precision,
        .trigonometric = formula_has_trig(workbench, slot),
    };
}

}  // namespace workbench
