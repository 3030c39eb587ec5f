// "Вычисление значения выражения": the user writes one formula, gives every
// variable in it a value, and sees the formula's value. The simplest tool,
// and the pattern of the others: formula, parameters, answer, until Esc.
#include <cstdint>

#include "formula/editor_keys.h"
#include "formula/evaluator.h"
#include "formula/formula_editor.h"
#include "formula/input_driver.h"
#include "shell/cp866.h"
#include "shell/main_menu.h"
#include "shell/screen_description.h"
#include "shell/text_output.h"
#include "shell/workbench.h"
#include "tools/tool_handlers.h"

namespace workbench {

namespace {

constexpr int FORMULA_NUMBER_MENU = 2;
constexpr int KEY_HELP_WINDOW = 3;  // key names; their actions in window 4
constexpr int FORMULA_WINDOW = 5;
constexpr std::uint8_t MESSAGE_WINDOW = 8;
constexpr int ANSWER_WINDOW = 17;
constexpr int FORMULA_SLOT = 0;

// The four value windows; each variable's name goes two windows further on.
constexpr ParameterFields PARAMETER_FIELDS{4, 2, {9, 10, 13, 14}};

// Only the answer is blanked on leaving, so the next visit shows the
// formula and the parameters again but no stale answer.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {1, 0, ANSWER_WINDOW};

constexpr auto EXPRESSION_VALUE_SCREEN = describe_screen(
    1,
    {
        outline_frame(7, 0, 0, 639, 349),
        filled_frame(0, 1, 1, 638, 348),
        outline_frame(7, 51, 10, 292, 29),
        filled_frame(1, 52, 11, 291, 28),     // behind the title
        outline_frame(7, 418, 13, 565, 28),
        filled_frame(1, 419, 14, 564, 27),    // behind the key help's title
        outline_frame(7, 6, 33, 345, 156),    // the formula, twice outlined
        outline_frame(7, 7, 34, 344, 155),
        outline_frame(7, 357, 38, 370, 155),  // the formula-number column
        outline_frame(11, 380, 39, 633, 323), // the key help
        filled_frame(1, 358, 40, 369, 154),
        filled_frame(1, 381, 40, 632, 322),
        outline_frame(7, 90, 165, 253, 183),
        filled_frame(1, 91, 166, 252, 182),   // behind "ЗНАЧЕНИЯ ПАРАМЕТРОВ"
        outline_frame(7, 11, 188, 160, 232),  // the four parameter areas
        outline_frame(7, 172, 188, 328, 232),
        outline_frame(7, 11, 237, 160, 281),
        outline_frame(7, 172, 237, 328, 281),
        outline_frame(7, 111, 286, 280, 309), // the answer
        outline_frame(7, 59, 292, 111, 309),
        filled_frame(1, 60, 293, 110, 308),   // behind "Ответ:"
        outline_frame(7, 5, 320, 346, 339),
        filled_frame(1, 6, 321, 345, 338),    // behind the message line
    },
    {
        text_window(1, 1, 7, 35, 0x1B),       // 0: title
        text_window(1, 1, 53, 69, 0x1A),      // 1: title of the key help
        text_window(3, 10, 45, 45, 0x1E),     // 2: formula-number menu of F1/F2
        text_window(3, 22, 48, 55, 0x1A),     // 3: key help, key names
        text_window(3, 22, 56, 78, 0x17),     // 4: key help, actions
        grid_window(5, 20, 1, 42, 0x1F),      // 5: the formula
        text_window(12, 12, 12, 30, 0x1B),    // 6: caption of the parameters
        text_window(21, 21, 8, 13, 0x1E),     // 7: caption of the answer
        text_window(23, 23, 1, 42, 0x1D),     // 8: message line
        grid_window(27, 31, 5, 19, 0x1F),     // 9: value of parameter 1
        grid_window(27, 31, 25, 40, 0x1F),    // 10: value of parameter 2
        grid_window(29, 30, 2, 3, 0x0F),      // 11: name of parameter 1
        grid_window(29, 30, 22, 23, 0x0F),    // 12: name of parameter 2
        grid_window(34, 38, 5, 19, 0x1F),     // 13: value of parameter 3
        grid_window(34, 38, 25, 40, 0x1F),    // 14: value of parameter 4
        grid_window(36, 37, 2, 3, 0x0F),      // 15: name of parameter 3
        grid_window(36, 37, 22, 23, 0x0F),    // 16: name of parameter 4
        grid_window(41, 42, 14, 34, 0x1F),    // 17: the answer
    },
    {
        RowText(1, 7, "ВЫЧИСЛЕНИЕ ЗНАЧЕНИЯ ВЫРАЖЕНИЯ"_cp866),
        RowText(1, 53, "НАЗНАЧЕНИЕ КЛАВИШ"_cp866),
        RowText(12, 12, "ЗНАЧЕНИЯ ПАРАМЕТРОВ"_cp866),
        RowText(21, 8, "Ответ:"_cp866),
    },
    {
        RowText(3, 45, "\x4E\x25"),  // the numero sign over the formula numbers
    });

constexpr std::string_view CANNOT_EVALUATE = "ВЫЧИСЛЕНИЕ НЕВОЗМОЖНО"_cp866;

}  // namespace

void expression_value_tool(Workbench& workbench) {
    workbench.main_menu.tool_records[workbench.main_menu.current_tool].clear_list = WINDOW_CLEAR_LIST;
    enter_tool_screen(workbench, EXPRESSION_VALUE_SCREEN);
    show_editor_keys(workbench, KEY_HELP_WINDOW);
    workbench.parameter_fields = PARAMETER_FIELDS;
    workbench.message_window = MESSAGE_WINDOW;

    for (;;) {
        if (input_formula(workbench, FORMULA_WINDOW, INPUT_FORMULA, BORDER_STOPS, FORMULA_NUMBER_MENU,
                          FORMULA_SLOT) == KEY_ESC)
            return;
        clear_window(workbench, ANSWER_WINDOW);
        if (enter_parameters(workbench, FORMULA_SLOT) == KEY_ESC) return;
        double value = 0;
        if (evaluate_formula(workbench, FORMULA_SLOT, value) != 0)
            show_centred(workbench, ANSWER_WINDOW, CANNOT_EVALUATE);
        else
            show_real_at(workbench, ANSWER_WINDOW, value);
    }
}

}  // namespace workbench
