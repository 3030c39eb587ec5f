// Tools not built yet: each returns at once and clears nothing, so the menu
// entry can be chosen and left. A tool's own module replaces its line here.
#include "tools/tool_handlers.h"

namespace workbench {

namespace {

void leave_at_once(ToolContext&) {}

constexpr ToolDefinition NOT_BUILT{leave_at_once, {}};

}  // namespace

constexpr ToolDefinition INTERPOLATION_TOOL = NOT_BUILT;
constexpr ToolDefinition LEAST_SQUARES_TOOL = NOT_BUILT;
constexpr ToolDefinition DIFFERENTIAL_EQUATIONS_TOOL = NOT_BUILT;
constexpr ToolDefinition HARMONIC_ANALYSIS_TOOL = NOT_BUILT;

}  // namespace workbench
