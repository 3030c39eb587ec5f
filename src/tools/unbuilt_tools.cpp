// Tools not built yet: each sets an empty window-clear list and returns at
// once, so the menu entry can be chosen and left. A tool's own module
// replaces its line here.
#include "shell/workbench.h"
#include "tools/tool_handlers.h"

namespace workbench {

namespace {

constexpr std::uint8_t NOTHING_TO_CLEAR[] = {0, 0};

void leave_at_once(Workbench& workbench) {
    workbench.main_menu.tool_records[workbench.main_menu.current_tool].clear_list = NOTHING_TO_CLEAR;
}

}  // namespace

void linear_system_tool(Workbench& workbench) { leave_at_once(workbench); }
void function_graphs_tool(Workbench& workbench) { leave_at_once(workbench); }
void zeros_and_discontinuities_tool(Workbench& workbench) { leave_at_once(workbench); }
void interpolation_tool(Workbench& workbench) { leave_at_once(workbench); }
void least_squares_tool(Workbench& workbench) { leave_at_once(workbench); }
void definite_integral_tool(Workbench& workbench) { leave_at_once(workbench); }
void differential_equations_tool(Workbench& workbench) { leave_at_once(workbench); }
void harmonic_analysis_tool(Workbench& workbench) { leave_at_once(workbench); }
void statistics_tool(Workbench& workbench) { leave_at_once(workbench); }

}  // namespace workbench
