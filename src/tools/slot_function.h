// The bridge from a formula slot to the numeric layer: the function of one
// variable that a compiled slot computes, and the settings its methods read
// off the context. The tools' methods work on these and never see a slot.
#pragma once

#include "tools/numeric/find_limit.h"
#include "tools/numeric/function.h"

namespace workbench {

class ToolContext;

// x goes into `variable` (a value cell, left at the last x asked for), then
// the slot is evaluated; a failed evaluation is no value.
numeric::Function slot_function(ToolContext& workbench, int slot, double& variable);

// The same function at many arguments at once (evaluate_many); the
// variable is left at the last x, as after the single evaluations.
numeric::ManyFunction slot_many_function(ToolContext& workbench, int slot, double& variable);

// The limit search's settings for the slot's function: the shown precision,
// and whether the function is trigonometric.
numeric::LimitSettings limit_settings(const ToolContext& workbench, int slot);

}  // namespace workbench
