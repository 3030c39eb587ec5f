// "Проверка тождественности выражений": the user writes a left-hand and a
// right-hand side, and the tool says whether they are identical, never
// equal, or equal only at some of the trial points.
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
#include "tools/tool_handlers.h"

namespace workbench {

namespace {

constexpr int LEFT_MENU_WINDOW = 2;  // formula numbers of F1/F2 for the left side
constexpr int KEY_HELP_WINDOW = 3;   // key names; their actions in window 4
constexpr int LEFT_WINDOW = 5;
constexpr int RIGHT_MENU_WINDOW = 7;
constexpr int VERDICT_WINDOW = 9;
constexpr int RIGHT_WINDOW = 10;
constexpr std::uint8_t MESSAGE_WINDOW = 11;

// Values in windows 12..15, each variable's name four windows further on.
constexpr ParameterFields PARAMETER_FIELDS{4, 4, {12, 13, 14, 15}};

// Both sides stay for the next visit; every other grid window is blanked.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {2, 1, LEFT_WINDOW, RIGHT_WINDOW};

// Row 1 holds both captions in one record; the blanks between them are
// skipped when the screen is drawn.
constexpr std::string_view TOP_CAPTIONS =
    "ЛЕВАЯ ЧАСТЬ                         НАЗНАЧЕНИЕ КЛАВИШ"_cp866;
static_assert(TOP_CAPTIONS.size() == 69 - 17 + 1, "the key help's title starts in column 53");

constexpr std::string_view NUMERO_SIGN = "\x4E\x25";  // formula-font glyphs

constexpr auto IDENTITY_CHECK_SCREEN = describe_screen(
    1,
    {
        outline_frame(7, 0, 0, 639, 349),
        filled_frame(0, 1, 1, 638, 348),
        outline_frame(7, 130, 11, 229, 29),
        filled_frame(1, 131, 12, 228, 28),     // behind "ЛЕВАЯ ЧАСТЬ"
        outline_frame(7, 418, 13, 565, 28),
        filled_frame(1, 419, 14, 564, 27),     // behind the key help's title
        outline_frame(7, 14, 34, 344, 120),    // the left side
        outline_frame(7, 355, 37, 371, 116),
        filled_frame(1, 356, 38, 370, 115),    // its formula-number column
        outline_frame(11, 380, 39, 633, 323),
        filled_frame(1, 381, 40, 632, 322),    // the key help
        outline_frame(7, 122, 124, 227, 141),
        filled_frame(1, 123, 125, 226, 140),   // behind "ПРАВАЯ ЧАСТЬ"
        outline_frame(7, 13, 145, 346, 233),
        filled_frame(1, 14, 146, 345, 232),    // the right side
        outline_frame(7, 355, 150, 371, 226),
        filled_frame(1, 356, 151, 370, 225),   // its formula-number column
        outline_frame(7, 26, 249, 284, 268),
        filled_frame(1, 27, 250, 283, 267),    // behind the answer
        outline_frame(7, 15, 279, 88, 309),    // the four parameter areas
        outline_frame(7, 95, 279, 168, 309),
        outline_frame(7, 175, 279, 248, 309),
        outline_frame(7, 255, 279, 328, 309),
        outline_frame(7, 5, 320, 346, 339),
        filled_frame(1, 6, 321, 345, 338),     // behind the message line
    },
    {
        text_window(1, 1, 17, 27, 0x1B),       // 0: caption of the left side
        text_window(1, 1, 53, 69, 0x1A),       // 1: title of the key help
        text_window(3, 7, 45, 45, 0x1E),       // 2: formula-number menu, left side
        text_window(3, 22, 48, 55, 0x1A),      // 3: key help, key names
        text_window(3, 22, 56, 78, 0x17),      // 4: key help, actions
        grid_window(5, 15, 2, 42, 0x1F),       // 5: the left side
        text_window(9, 9, 16, 27, 0x1B),       // 6: caption of the right side
        text_window(11, 15, 45, 45, 0x1E),     // 7: formula-number menu, right side
        text_window(18, 18, 4, 9, 0x1A),       // 8: caption of the answer
        text_window(18, 18, 10, 34, 0x1E),     // 9: the verdict
        grid_window(21, 31, 2, 42, 0x1F),      // 10: the right side
        text_window(23, 23, 1, 42, 0x1D),      // 11: message line
        grid_window(40, 42, 5, 10, 0x1F),      // 12: value of parameter 1
        grid_window(40, 42, 15, 20, 0x1F),     // 13: value of parameter 2
        grid_window(40, 42, 25, 30, 0x1F),     // 14: value of parameter 3
        grid_window(40, 42, 35, 40, 0x1F),     // 15: value of parameter 4
        grid_window(41, 42, 2, 3, 0x0F),       // 16: name of parameter 1
        grid_window(41, 42, 12, 13, 0x0F),     // 17: name of parameter 2
        grid_window(41, 42, 22, 23, 0x0F),     // 18: name of parameter 3
        grid_window(41, 42, 32, 33, 0x0F),     // 19: name of parameter 4
    },
    {
        RowText(1, 17, TOP_CAPTIONS),
        RowText(9, 16, "ПРАВАЯ ЧАСТЬ"_cp866),
        RowText(18, 4, "Ответ:"_cp866),
    },
    {
        RowText(3, 45, NUMERO_SIGN),           // over the two formula-number menus
        RowText(19, 45, NUMERO_SIGN),
    });

// The variable to vary: the last one of the left side named s .. z (the
// letters of arguments and of time), else the first one; with no variables
// the list's count, which means none.
int variable_to_vary(const Workbench& workbench) {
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

}  // namespace

void identity_check_tool(Workbench& workbench) {
    MainMenuState& menu = workbench.main_menu;
    menu.tool_records[menu.current_tool].clear_list = WINDOW_CLEAR_LIST;
    enter_tool_screen(workbench, IDENTITY_CHECK_SCREEN);
    show_editor_keys(workbench, KEY_HELP_WINDOW);
    workbench.parameter_fields = PARAMETER_FIELDS;
    workbench.message_window = MESSAGE_WINDOW;

    for (;;) {
        if (input_formula(workbench, LEFT_WINDOW, INPUT_FORMULA, BORDER_STOPS, LEFT_MENU_WINDOW,
                          LEFT_SIDE_SLOT) == KEY_ESC)
            return;
        clear_window_rows(workbench, VERDICT_WINDOW, ALL_ROWS);
        if (input_formula(workbench, RIGHT_WINDOW, INPUT_FORMULA, BORDER_STOPS, RIGHT_MENU_WINDOW,
                          RIGHT_SIDE_SLOT) == KEY_ESC)
            return;
        const int comparison =
            compare_expressions(workbench, variable_to_vary(workbench), evaluate_side);
        // Esc while values were asked for: back to the left side, no verdict.
        if (comparison == COMPARISON_ABANDONED) continue;
        print_at(workbench, VERDICT_WINDOW, verdict_text(comparison), 0, CENTRE, 0);
    }
}

}  // namespace workbench
