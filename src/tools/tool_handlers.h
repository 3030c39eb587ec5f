// The handlers of the main menu's mathematical tools, in menu order.
#pragma once

namespace workbench {

class Workbench;

void expression_value_tool(Workbench& workbench);
void quadratic_trinomial_tool(Workbench& workbench);
void identity_check_tool(Workbench& workbench);
void linear_system_tool(Workbench& workbench);
void function_graphs_tool(Workbench& workbench);
void limit_tool(Workbench& workbench);
void derivative_check_tool(Workbench& workbench);
void zeros_and_discontinuities_tool(Workbench& workbench);
void interpolation_tool(Workbench& workbench);
void least_squares_tool(Workbench& workbench);
void definite_integral_tool(Workbench& workbench);
void differential_equations_tool(Workbench& workbench);
void harmonic_analysis_tool(Workbench& workbench);
void statistics_tool(Workbench& workbench);

}  // namespace workbench
