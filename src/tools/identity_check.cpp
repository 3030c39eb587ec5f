// "Проверка тождественности выражений": the user writes a left-hand and a
// right-hand side, and the tool says whether they are identical, never
// equal, or equal only at some of the trial points.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "formula/evaluator.h"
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

constexpr int LEFT_MENU_WINDOW = 2;  // formula numbers of F1/F2 for the left side
constexpr int KEY_HELP_WINDOW = 3;
constexpr int LEFT_WINDOW = 5;
constexpr int RIGHT_MENU_WINDOW = 7;
constexpr int VERDICT_WINDOW = 9;
constexpr int RIGHT_WINDOW = 10;
constexpr std::uint8_t MESSAGE_WINDOW = 11;
constexpr int FIRST_PARAMETER_WINDOW = 12;

// Both sides stay for the next visit; every other grid window is blanked.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {2, 1, LEFT_WINDOW, RIGHT_WINDOW};

constexpr auto IDENTITY_CHECK_SCREEN = describe_screen(
    1,
    {BORDER, KEY_HELP_FRAMES, UPPER_FORMULA_FRAMES, LOWER_FORMULA_FRAMES,
     filled_frame(1, 27, 250, 283, 267),  // behind the verdict
     PARAMETER_ROW_FRAMES, MESSAGE_LINE_FRAMES},
    {
        UPPER_CAPTION_WINDOW,
        KEY_HELP_TITLE_WINDOW,
        numbered(LEFT_MENU_WINDOW, UPPER_NUMBER_COLUMN),
        numbered(KEY_HELP_WINDOW, KEY_HELP_WINDOWS),
        numbered(LEFT_WINDOW, grid_window(5, 15, 2, 42, 0x1F)),
        LOWER_CAPTION_WINDOW,
        numbered(RIGHT_MENU_WINDOW, LOWER_NUMBER_COLUMN),
        text_window(18, 18, 4, 9, 0x1A),       // caption of the verdict
        numbered(VERDICT_WINDOW, text_window(18, 18, 10, 34, 0x1E)),
        numbered(RIGHT_WINDOW, LOWER_FORMULA),
        numbered(MESSAGE_WINDOW, MESSAGE_LINE_WINDOW),
        numbered(FIRST_PARAMETER_WINDOW, PARAMETER_ROW_WINDOWS),
    },
    {
        RowText(1, 17, "ЛЕВАЯ ЧАСТЬ"_cp866),
        KEY_HELP_TITLE,
        RowText(9, 16, "ПРАВАЯ ЧАСТЬ"_cp866),
        VERDICT_CAPTION,
    },
    {TWO_NUMBER_SIGNS});

constexpr ToolLayout LAYOUT{IDENTITY_CHECK_SCREEN, WINDOW_CLEAR_LIST, MESSAGE_WINDOW,
                            KEY_HELP_WINDOW, parameter_row_fields(FIRST_PARAMETER_WINDOW)};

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

std::string_view verdict_text(int comparison) {
    switch (comparison) {
    case EQUAL_AT_EVERY_POINT: return "ТОЖДЕСТВЕННЫ"_cp866;
    case EQUAL_AT_SOME_POINTS: return "РАВНЫ НЕ ВСЕГДА"_cp866;
    default: break;
    }
    return "НЕТОЖДЕСТВЕННЫ"_cp866;
}

int evaluate_slot(ToolContext& workbench, int slot, double& out) {
    return evaluate_formula(workbench, slot, out);
}

}  // namespace

void identity_check_tool(ToolContext& workbench) {
    enter_tool(workbench, LAYOUT);

    for (;;) {
        if (input_formula(workbench, LEFT_WINDOW, INPUT_FORMULA, BORDER_STOPS, LEFT_MENU_WINDOW,
                          LEFT_SIDE_SLOT) == KEY_ESC)
            return;
        clear_window_rows(workbench, VERDICT_WINDOW, ALL_ROWS);
        if (input_formula(workbench, RIGHT_WINDOW, INPUT_FORMULA, BORDER_STOPS, RIGHT_MENU_WINDOW,
                          RIGHT_SIDE_SLOT) == KEY_ESC)
            return;
        const int comparison =
            compare_expressions(workbench, variable_to_vary(workbench), evaluate_slot);
        // Esc while values were asked for: back to the left side, no verdict.
        if (comparison == COMPARISON_ABANDONED) continue;
        print_at(workbench, VERDICT_WINDOW, verdict_text(comparison), 0, CENTRE, 0);
    }
}

constexpr ToolDefinition IDENTITY_CHECK_TOOL = define_tool(identity_check_tool, LAYOUT);

}  // namespace workbench
