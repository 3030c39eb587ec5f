// The main menu's mathematical tools, in menu order: each is its handler and
// the window-clear list the shell applies when the handler returns.
#pragma once

#include "shell/main_menu_state.h"

namespace workbench {

class ToolContext;

struct ToolDefinition {
    void (*handler)(ToolContext&) = nullptr;
    WindowClearList clear_list;
};

extern const ToolDefinition EXPRESSION_VALUE_TOOL;
extern const ToolDefinition QUADRATIC_TRINOMIAL_TOOL;
extern const ToolDefinition IDENTITY_CHECK_TOOL;
extern const ToolDefinition LINEAR_SYSTEM_TOOL;
extern const ToolDefinition FUNCTION_GRAPHS_TOOL;
extern const ToolDefinition LIMIT_TOOL;
extern const ToolDefinition DERIVATIVE_CHECK_TOOL;
extern const ToolDefinition ZEROS_AND_DISCONTINUITIES_TOOL;
extern const ToolDefinition INTERPOLATION_TOOL;
extern const ToolDefinition LEAST_SQUARES_TOOL;
extern const ToolDefinition DEFINITE_INTEGRAL_TOOL;
extern const ToolDefinition DIFFERENTIAL_EQUATIONS_TOOL;
extern const ToolDefinition HARMONIC_ANALYSIS_TOOL;
extern const ToolDefinition STATISTICS_TOOL;

}  // namespace workbench
