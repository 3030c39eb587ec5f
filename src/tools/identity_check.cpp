// "Проверка тождественности выражений": the user writes a left-hand and a
// right-hand side, and the tool says whether they are identical, never
// equal, or equal only at some of the trial points.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "formula/formula_editor.h"
#include "formula/input_driver.h"
#include "shell/cp866.h"
#include "shell/text_output.h"
#include "tools/tool_context.h"
#include "tools/compare_expressions.h"
#include "tools/tool_handlers.h"
#include "tools/tool_layout.h"
#include "tools/tool_screen_parts.h"

namespace workbench {

namespace {

using namespace tool_screen;

constexpr auto IDENTITY_CHECK_SCREEN = two_formula_screen(
    RowText(1, 17, "ЛЕВАЯ ЧАСТЬ"_cp866), RowText(9, 16, "ПРАВАЯ ЧАСТЬ"_cp866),
    grid_window(5, 15, 2, 42, 0x1F), VerdictColours{}, {}, {});
constexpr TwoFormulaScreenNumbers WINDOWS = two_formula_screen_numbers({});
constexpr int LEFT_WINDOW = WINDOWS.UPPER_FORMULA;
constexpr MenuWindow LEFT_MENU_WINDOW = menu_in_window(WINDOWS.UPPER_NUMBER_COLUMN);  // F1/F2 formula numbers
constexpr int RIGHT_WINDOW = WINDOWS.lower_formula;
constexpr MenuWindow RIGHT_MENU_WINDOW = menu_in_window(WINDOWS.lower_number_column);
constexpr int VERDICT_WINDOW = WINDOWS.verdict;

// Both sides stay for the next visit; every other grid window is blanked.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {2, 1, LEFT_WINDOW, RIGHT_WINDOW};

constexpr auto WINDOW_NAMES = two_formula_screen_names(WINDOWS);
constexpr ToolLayout LAYOUT =
    two_formula_screen_layout(IDENTITY_CHECK_SCREEN, WINDOW_CLEAR_LIST, WINDOWS).named(WINDOW_NAMES);

// The variable to vary: the last one of the left side named s .. z (the
// letters of arguments and of time), else the first one; with no variables
// the list's count, which means none.
int variable_to_vary(const ToolContext& workbench) {
    const FormulaEngineState& engine = workbench.engine;
    const FormulaRecord& left = engine.slot(LEFT_SIDE_SLOT);
    for (int k = std::min<int>(left.variable_count, MAX_FORMULA_VARIABLES) - 1; k >= 0; --k) {
        const char first = engine.variables.entries[left.variables[k]].name[0];
        if (first >= 'S' && first <= 'Z') return k;
    }
    return 0;
}

std::string_view verdict_text(Comparison comparison) {
    switch (comparison) {
    case Comparison::EqualAtEveryPoint: return "ТОЖДЕСТВЕННЫ"_cp866;
    case Comparison::EqualAtSomePoints: return "РАВНЫ НЕ ВСЕГДА"_cp866;
    default: break;
    }
    return "НЕТОЖДЕСТВЕННЫ"_cp866;
}

}  // namespace

void identity_check_tool(ToolContext& workbench) {
    enter_tool(workbench, LAYOUT);

    for (;;) {
        if (input_formula(workbench, LEFT_WINDOW, InputMode::Formula, FieldExit::BorderStops, LEFT_MENU_WINDOW,
                          LEFT_SIDE_SLOT).key == KEY_ESC)
            return;
        clear_window_rows(workbench, VERDICT_WINDOW, ALL_ROWS);
        if (input_formula(workbench, RIGHT_WINDOW, InputMode::Formula, FieldExit::BorderStops, RIGHT_MENU_WINDOW,
                          RIGHT_SIDE_SLOT).key == KEY_ESC)
            return;
        const Comparison comparison =
            compare_expressions(workbench, variable_to_vary(workbench), evaluate_side);
        // Esc while values were asked for: back to the left side, no verdict.
        if (comparison == Comparison::Cancelled) continue;
        print_at(workbench, VERDICT_WINDOW, verdict_text(comparison), 0, CENTRE, Bell::Silent);
    }
}

constexpr ToolDefinition IDENTITY_CHECK_TOOL = define_tool(identity_check_tool, LAYOUT);

}  // namespace workbench
