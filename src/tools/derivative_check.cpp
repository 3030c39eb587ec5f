// "Проверка нахождения производной": the user writes a function, the
// variable of differentiation and the derivative he found; the tool takes
// the derivative numerically and says whether his is right, wrong, or right
// only at some of the trial points.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "formula/editor_keys.h"
#include "formula/formula_editor.h"
#include "formula/input_driver.h"
#include "shell/cp866.h"
#include "shell/main_menu.h"
#include "shell/screen_description.h"
#include "shell/text_output.h"
#include "shell/workbench.h"
#include "tools/compare_expressions.h"
#include "tools/numerical_derivative.h"
#include "tools/tool_handlers.h"

namespace workbench {

namespace {

constexpr int FUNCTION_MENU_WINDOW = 2;  // formula numbers of F1/F2 for the function
constexpr int KEY_HELP_WINDOW = 3;       // key names; their actions in window 4
constexpr int FUNCTION_WINDOW = 5;
constexpr int VARIABLE_WINDOW = 7;       // the x of dx
constexpr int DERIVATIVE_MENU_WINDOW = 8;
constexpr int VERDICT_WINDOW = 10;
constexpr int DERIVATIVE_WINDOW = 11;
constexpr std::uint8_t MESSAGE_WINDOW = 12;

// The function and the user's derivative are the two sides compared.
static_assert(DIFFERENTIATED_SLOT == LEFT_SIDE_SLOT);
constexpr int DERIVATIVE_SLOT = RIGHT_SIDE_SLOT;

// Values in windows 13..16, each variable's name four windows further on.
constexpr ParameterFields PARAMETER_FIELDS{4, 4, {13, 14, 15, 16}};

// The function and the derivative stay for the next visit; every other grid
// window is blanked, the variable's window too, so the x drawn by the
// screen comes back.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {2, 1, FUNCTION_WINDOW, DERIVATIVE_WINDOW};

// Row 1 holds both captions in one record; the blanks between them are
// skipped when the screen is drawn.
constexpr std::string_view TOP_CAPTIONS =
    "ФУНКЦИЯ                           НАЗНАЧЕНИЕ КЛАВИШ"_cp866;
static_assert(TOP_CAPTIONS.size() == 69 - 19 + 1, "the key help's title starts in column 53");

constexpr std::string_view NUMERO_SIGN = "\x4E\x25";  // formula-font glyphs

constexpr auto DERIVATIVE_CHECK_SCREEN = describe_screen(
    1,
    {
        outline_frame(7, 0, 0, 639, 349),
        filled_frame(0, 1, 1, 638, 348),
        outline_frame(7, 130, 11, 229, 29),
        filled_frame(1, 131, 12, 228, 28),     // behind "ФУНКЦИЯ"
        outline_frame(7, 418, 13, 565, 28),
        filled_frame(1, 419, 14, 564, 27),     // behind the key help's title
        outline_frame(7, 14, 34, 344, 120),    // d/dx and the function
        outline_frame(7, 355, 37, 371, 116),
        filled_frame(1, 356, 38, 370, 115),    // its formula-number column
        outline_frame(11, 380, 39, 633, 323),
        filled_frame(1, 381, 40, 632, 322),    // the key help
        outline_frame(7, 122, 124, 227, 141),
        filled_frame(1, 123, 125, 226, 140),   // behind "ПРОИЗВОДНАЯ"
        outline_frame(7, 13, 145, 346, 233),
        filled_frame(1, 14, 146, 345, 232),    // the derivative
        outline_frame(7, 355, 150, 371, 226),
        filled_frame(1, 356, 151, 370, 225),   // its formula-number column
        outline_frame(7, 26, 249, 284, 268),
        filled_frame(0, 27, 250, 283, 267),    // the answer, on black
        outline_frame(7, 15, 279, 88, 309),    // the four parameter areas
        outline_frame(7, 95, 279, 168, 309),
        outline_frame(7, 175, 279, 248, 309),
        outline_frame(7, 255, 279, 328, 309),
        outline_frame(7, 5, 320, 346, 339),
        filled_frame(1, 6, 321, 345, 338),     // behind the message line
    },
    {
        text_window(1, 1, 17, 27, 0x1B),       // 0: caption of the function
        text_window(1, 1, 53, 69, 0x1A),       // 1: title of the key help
        text_window(3, 7, 45, 45, 0x1E),       // 2: formula-number menu, function
        text_window(3, 22, 48, 55, 0x1A),      // 3: key help, key names
        text_window(3, 22, 56, 78, 0x17),      // 4: key help, actions
        grid_window(5, 15, 5, 42, 0x1F),       // 5: the function
        text_window(9, 9, 16, 27, 0x1B),       // 6: caption of the derivative
        grid_window(11, 11, 4, 4, 0x0F),       // 7: the variable of differentiation
        text_window(11, 15, 45, 45, 0x1E),     // 8: formula-number menu, derivative
        text_window(18, 18, 4, 9, 0x0A),       // 9: caption of the answer
        text_window(18, 18, 10, 34, 0x0E),     // 10: the verdict
        grid_window(21, 31, 2, 42, 0x1F),      // 11: the derivative
        text_window(23, 23, 1, 42, 0x1D),      // 12: message line
        grid_window(40, 42, 5, 10, 0x1F),      // 13: value of parameter 1
        grid_window(40, 42, 15, 20, 0x1F),     // 14: value of parameter 2
        grid_window(40, 42, 25, 30, 0x1F),     // 15: value of parameter 3
        grid_window(40, 42, 35, 40, 0x1F),     // 16: value of parameter 4
        grid_window(41, 42, 2, 3, 0x0F),       // 17: name of parameter 1
        grid_window(41, 42, 12, 13, 0x0F),     // 18: name of parameter 2
        grid_window(41, 42, 22, 23, 0x0F),     // 19: name of parameter 3
        grid_window(41, 42, 32, 33, 0x0F),     // 20: name of parameter 4
    },
    {
        RowText(1, 19, TOP_CAPTIONS),
        RowText(9, 17, "ПРОИЗВОДНАЯ"_cp866),
        RowText(18, 4, "Ответ:"_cp866),
    },
    {
        RowText(3, 45, NUMERO_SIGN),           // over the two formula-number menus
        RowText(9, 4, "d"),                    // d/dx in front of the function,
        RowText(10, 3, "__"),                  // its x standing in window 7
        RowText(11, 3, "dx"),
        RowText(19, 45, NUMERO_SIGN),
    });

// Where the variable of differentiation stands in the function's variable
// list, looking from the last entry; the list's count when the function
// does not contain it, so nothing is varied and the derivative is 0.
int position_in_function(const Workbench& workbench, Cell variable) {
    const FormulaRecord& function = workbench.engine.slot(DIFFERENTIATED_SLOT);
    const int count = std::min<int>(function.variable_count, MAX_FORMULA_VARIABLES);
    for (int k = count - 1; k >= 0; --k)
        if (variable_cell(function.variables[k]) == variable) return k;
    return count;
}

std::string_view verdict_text(int comparison) {
    switch (comparison) {
    case EQUAL_AT_EVERY_POINT: return "ПРАВИЛЬНО"_cp866;
    case EQUAL_AT_SOME_POINTS: return "ВЕРНО НЕ ВСЕГДА"_cp866;
    default: break;
    }
    return "НЕПРАВИЛЬНО"_cp866;
}

}  // namespace

void derivative_check_tool(Workbench& workbench) {
    MainMenuState& menu = workbench.main_menu;
    menu.tool_records[menu.current_tool].clear_list = WINDOW_CLEAR_LIST;
    enter_tool_screen(workbench, DERIVATIVE_CHECK_SCREEN);
    show_editor_keys(workbench, KEY_HELP_WINDOW);
    workbench.parameter_fields = PARAMETER_FIELDS;
    workbench.message_window = MESSAGE_WINDOW;

    for (;;) {
        Cell variable;
        if (input_formula(workbench, VARIABLE_WINDOW, INPUT_VARIABLE, 0, NO_MENU_WINDOW,
                          SCRATCH_SLOT, {nullptr, &variable}) == KEY_ESC)
            return;
        clear_window_rows(workbench, VERDICT_WINDOW, ALL_ROWS);
        if (input_formula(workbench, FUNCTION_WINDOW, INPUT_FORMULA, BORDER_STOPS,
                          FUNCTION_MENU_WINDOW, DIFFERENTIATED_SLOT) == KEY_ESC)
            return;
        const int position = position_in_function(workbench, variable);
        if (input_formula(workbench, DERIVATIVE_WINDOW, INPUT_FORMULA, BORDER_STOPS,
                          DERIVATIVE_MENU_WINDOW, DERIVATIVE_SLOT) == KEY_ESC)
            return;
        const int comparison = compare_expressions(workbench, position, numerical_derivative);
        // Esc while values were asked for: back to the variable, no verdict.
        if (comparison == COMPARISON_ABANDONED) continue;
        print_at(workbench, VERDICT_WINDOW, verdict_text(comparison), 0, CENTRE, 0);
    }
}

}  // namespace workbench
