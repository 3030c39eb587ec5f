// The comparison of tools/numeric bound to the formula slots: slot 0 (through
// a left-hand evaluator of the caller's choice) against slot 1, at the trial
// values of one variable of slot 0, with a value asked from the user when
// neither side is defined at any of them. The identity check passes
// evaluate_side; the derivative check numerical_derivative.
#pragma once

#include <cstdint>
#include <optional>

namespace workbench {

class ToolContext;

inline constexpr int LEFT_SIDE_SLOT = 0;
inline constexpr int RIGHT_SIDE_SLOT = 1;

// How the sides compared; Cancelled: Esc while values were asked for.
enum class Comparison : std::uint8_t { EqualAtEveryPoint, EqualAtSomePoints, EqualAtNoPoint, Cancelled };

// The left-hand value of `slot`, or nothing where it fails. `varied` is the value
// of the variable compared at, already at the trial value: an evaluator
// that moves it (a numerical derivative) puts it back. Both sides are
// rounded to answer_step as the evaluator leaves it.
using SideEvaluator = std::optional<double> (*)(ToolContext& workbench, int slot, double& varied);

// The left side as written: the slot evaluated; `varied` is not read.
std::optional<double> evaluate_side(ToolContext& workbench, int slot, double& varied);

// `index`: the position, in slot 0's variable list, of the variable to vary;
// the list's count (or more) means none, and the trial values then go to a
// spare real no formula reads. Every variable of both sides first gets a
// starting value of its own (0.2, 1.2, 2.2, ... in list order); the varied
// one is left at the last value tried.
Comparison compare_expressions(ToolContext& workbench, int index, SideEvaluator evaluate_left);

}  // namespace workbench
