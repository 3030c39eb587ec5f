// "Проверка нахождения производной": the user writes a function, the
// variable of differentiation and the derivative he found; the tool takes
// the derivative numerically and says whether his is right, wrong, or right
// only at some of the trial points.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "formula/formula_editor.h"
#include "formula/input_driver.h"
#include "shell/cp866.h"
#include "shell/text_output.h"
#include "tools/tool_context.h"
#include "tools/compare_expressions.h"
#include "tools/numerical_derivative.h"
#include "tools/tool_handlers.h"
#include "tools/tool_layout.h"
#include "tools/tool_screen_parts.h"

namespace workbench {

namespace {

using namespace tool_screen;

// d/dx stands in front of the function, its x in a window of its own.
constexpr int VARIABLE_WINDOW = TwoFormulaScreenNumbers::FIRST_OWN;
constexpr std::array DERIVATIVE_CHECK_WINDOWS{
    numbered(VARIABLE_WINDOW, grid_window(11, 11, 4, 4, 0x0F)),
};
constexpr std::array<RowRun, 3> DERIVATIVE_CHECK_GRID_ROWS{
    RowText(9, 4, "d"),
    RowText(10, 3, "__"),
    RowText(11, 3, "dx"),
};
constexpr auto DERIVATIVE_CHECK_SCREEN = two_formula_screen(
    RowText(1, 19, "ФУНКЦИЯ"_cp866), RowText(9, 17, "ПРОИЗВОДНАЯ"_cp866),
    grid_window(5, 15, 5, 42, 0x1F), VerdictColours{0, 0x0A, 0x0E},  // the verdict on black
    DERIVATIVE_CHECK_WINDOWS, DERIVATIVE_CHECK_GRID_ROWS);
constexpr TwoFormulaScreenNumbers WINDOWS = two_formula_screen_numbers(DERIVATIVE_CHECK_WINDOWS);
constexpr int FUNCTION_WINDOW = WINDOWS.UPPER_FORMULA;
constexpr MenuWindow FUNCTION_MENU_WINDOW = menu_in_window(WINDOWS.UPPER_NUMBER_COLUMN);  // F1/F2 formula numbers
constexpr int DERIVATIVE_WINDOW = WINDOWS.lower_formula;
constexpr MenuWindow DERIVATIVE_MENU_WINDOW = menu_in_window(WINDOWS.lower_number_column);
constexpr int VERDICT_WINDOW = WINDOWS.verdict;

// The function and the user's derivative are the two sides compared.
static_assert(DIFFERENTIATED_SLOT == LEFT_SIDE_SLOT);
constexpr int DERIVATIVE_SLOT = RIGHT_SIDE_SLOT;

// The function and the derivative stay for the next visit; every other grid
// window is blanked, the variable's window too, so the x drawn by the
// screen comes back.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {2, 1, FUNCTION_WINDOW, DERIVATIVE_WINDOW};

constexpr auto WINDOW_NAMES = joined_names(two_formula_screen_names(WINDOWS),
                                           std::array<WindowName, 1>{{{VARIABLE_WINDOW, 1, "variable"}}});
constexpr ToolLayout LAYOUT =
    two_formula_screen_layout(DERIVATIVE_CHECK_SCREEN, WINDOW_CLEAR_LIST, WINDOWS).named(WINDOW_NAMES);

// Where the variable of differentiation stands in the function's variable
// list, looking from the last entry; the list's count when the function
// does not contain it, so nothing is varied and the derivative is 0.
int position_in_function(const ToolContext& workbench, Cell variable) {
    const FormulaRecord& function = workbench.engine.slot(DIFFERENTIATED_SLOT);
    const int count = std::min<int>(function.variable_count, MAX_FORMULA_VARIABLES);
    for (int k = count - 1; k >= 0; --k)
        if (variable_cell(function.variables[k]) == variable) return k;
    return count;
}

std::string_view verdict_text(Comparison comparison) {
    switch (comparison) {
    case Comparison::EqualAtEveryPoint: return "ПРАВИЛЬНО"_cp866;
    case Comparison::EqualAtSomePoints: return "ВЕРНО НЕ ВСЕГДА"_cp866;
    default: break;
    }
    return "НЕПРАВИЛЬНО"_cp866;
}

}  // namespace

void derivative_check_tool(ToolContext& workbench) {
    enter_tool(workbench, LAYOUT);

    for (;;) {
        Cell variable;
        if (input_formula(workbench, VARIABLE_WINDOW, InputMode::Variable, FieldExit::DialogField, MenuWindow::None,
                          SCRATCH_SLOT, {nullptr, &variable}).key == KEY_ESC)
            return;
        clear_window_rows(workbench, VERDICT_WINDOW, ALL_ROWS);
        if (input_formula(workbench, FUNCTION_WINDOW, InputMode::Formula, FieldExit::BorderStops,
                          FUNCTION_MENU_WINDOW, DIFFERENTIATED_SLOT).key == KEY_ESC)
            return;
        const int position = position_in_function(workbench, variable);
        if (input_formula(workbench, DERIVATIVE_WINDOW, InputMode::Formula, FieldExit::BorderStops,
                          DERIVATIVE_MENU_WINDOW, DERIVATIVE_SLOT).key == KEY_ESC)
            return;
        const Comparison comparison = compare_expressions(workbench, position, numerical_derivative);
        // Esc while values were asked for: back to the variable, no verdict.
        if (comparison == Comparison::Cancelled) continue;
        print_at(workbench, VERDICT_WINDOW, verdict_text(comparison), 0, CENTRE, Bell::Silent);
    }
}

constexpr ToolDefinition DERIVATIVE_CHECK_TOOL = define_tool(derivative_check_tool, LAYOUT);

}  // namespace workbench
