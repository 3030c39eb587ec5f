// Deciding numerically whether two formulas agree: formula slot 0 (through
// a left-hand evaluator of the caller's choice) against formula slot 1, at
// three trial values of one variable of slot 0. The identity check passes
// evaluate_formula itself; the derivative check a numerical derivative.
#pragma once

#include <optional>

#include "formula/formula_engine.h"

namespace workbench {

class ToolContext;

inline constexpr int LEFT_SIDE_SLOT = 0;
inline constexpr int RIGHT_SIDE_SLOT = 1;

// What compare_expressions returns.
inline constexpr int EQUAL_AT_EVERY_POINT = 1;
inline constexpr int EQUAL_AT_SOME_POINTS = 199;
inline constexpr int EQUAL_AT_NO_POINT = 0;
inline constexpr int COMPARISON_ABANDONED = 27;  // Esc while values were asked for

// The variable compare_expressions varies. A left-hand evaluator that
// moves it (the difference quotient) finds it here.
struct VariedVariable {
    std::optional<Cell> cell;  // empty: no variable is varied
    double unread = 0;         // takes the trial values then; no formula reads it
};

// The real the trial values go to: the varied variable's value, or the
// unread spare when none is varied.
double& varied_value(ToolContext& workbench);

// Computes the left-hand value of `slot` into `result`: 0 on success,
// non-zero on failure (the result is then not used).
using SideEvaluator = int (*)(ToolContext& workbench, int slot, double& result);

// `index`: the position, in slot 0's variable list, of the variable to vary;
// the list's count (or more) means none. Returns one of the codes above.
int compare_expressions(ToolContext& workbench, int index, SideEvaluator evaluate_left);

}  // namespace workbench
