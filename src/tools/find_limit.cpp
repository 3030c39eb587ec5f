#include "tools/find_limit.h"

#include <optional>

#include "formula/evaluator.h"
#include "shell/glyph_codes.h"
#include "tools/tool_context.h"

namespace workbench {

// The search keeps a failed sample as the number a failed evaluation gives,
// and so it must stay: a good sample of that very value has always been
// taken for a failure.
static_assert(numeric::NO_VALUE == NO_VALUE);

LimitResult find_limit(ToolContext& workbench, double a, LimitKind kind, double& variable,
                       double& result) {
    const numeric::Function function = [&](double x) -> std::optional<double> {
        variable = x;
        double value = NO_VALUE;
        if (evaluate_formula(workbench, LIMIT_FUNCTION_SLOT, value) != 0) return std::nullopt;
        return value;
    };
    const numeric::LimitSettings settings{
        .precision = workbench.shared.precision,
        .trigonometric = formula_has_trig(workbench, LIMIT_FUNCTION_SLOT) != 0,
    };
    const numeric::Limit limit = numeric::find_limit(function, a, kind, settings);
    if (limit.result == LimitResult::Finite) {
        workbench.shared.answer_step = limit.step;
        result = limit.value;
    }
    return limit.result;
}

LimitKind limit_kind_of_point(std::string_view linear_text) {
    if (linear_text.empty()) return LimitKind::TwoSided;
    const char last = linear_text.back();
    const char before = linear_text.size() > 1 ? linear_text[linear_text.size() - 2] : '\0';
    if (last == '0') {
        if (before == '+') return LimitKind::FromTheRight;
        if (before == '-') return LimitKind::FromTheLeft;
        return LimitKind::TwoSided;
    }
    if (last == static_cast<char>(INFINITY_SIGN)) {
        if (linear_text.size() == 1) return LimitKind::Infinity;
        return before == '+' ? LimitKind::PlusInfinity : LimitKind::MinusInfinity;
    }
    return LimitKind::TwoSided;
}

}  // namespace workbench
