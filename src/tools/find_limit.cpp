/*
 * Runs the numeric limit search on a formula slot's function, and reads from a point's text the
 * kind of limit that search takes.
 */
#include "tools/find_limit.h"

#include <optional>

#include "formula/evaluator.h"
#include "shell/glyph_codes.h"
#include "tools/slot_function.h"
#include "tools/tool_context.h"

namespace workbench {

LimitResult find_limit(ToolContext& workbench, double a, LimitKind kind, double& variable,
                       double& result) {
    const numeric::Limit limit =
        numeric::find_limit(slot_function(workbench, LIMIT_FUNCTION_SLOT, variable), a, kind,
                            limit_settings(workbench, LIMIT_FUNCTION_SLOT));
    if (limit.result == LimitResult::Finite) {
        workbench.answer_step = limit.step;
        result = limit.value;
    }
    return limit.result;
}

LimitKind limit_kind_of_point(std::string_view linear_text) {
    // back() is undefined on an empty view.
    if (linear_text.empty()) return LimitKind::TwoSided;
    const char last = linear_text.back();
    const char before = linear_text.size() > 1 ? linear_text[linear_text.size() - 2] : '\0';
    // Only the last two characters count: "2-0" gives FromTheLeft, while "10" has '1' before its
    // zero and stays TwoSided.
    if (last == '0') {
        if (before == '+') return LimitKind::FromTheRight;
        if (before == '-') return LimitKind::FromTheLeft;
        return LimitKind::TwoSided;
    }
    if (last == static_cast<char>(INFINITY_SIGN)) {
        // Must precede the sign test: a lone sign has before == '\0', which would otherwise fall
        // through to MinusInfinity.
        if (linear_text.size() == 1) return LimitKind::Infinity;
        return before == '+' ? LimitKind::PlusInfinity : LimitKind::MinusInfinity;
    }
    return LimitKind::TwoSided;
}

}  // namespace workbench
