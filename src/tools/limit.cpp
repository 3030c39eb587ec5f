// "Нахождение предела": the user writes lim, x -> a, f(x) as in school (the
// point may carry +0 or -0, or be the infinity sign, with or without a
// sign), and the tool answers with a number, "НЕ СУЩЕСТВУЕТ" or an
// infinity, found by the numerical search of find_limit.
#include <cstdint>
#include <string_view>

#include "formula/editor_keys.h"
#include "formula/evaluator.h"
#include "formula/formula_editor.h"
#include "formula/input_driver.h"
#include "shell/cp866.h"
#include "shell/main_menu.h"
#include "shell/screen_description.h"
#include "shell/text_output.h"
#include "shell/workbench.h"
#include "tools/find_limit.h"
#include "tools/tool_handlers.h"

namespace workbench {

namespace {

constexpr int FORMULA_NUMBER_MENU = 2;
constexpr int KEY_HELP_WINDOW = 3;  // key names; their actions in window 4
constexpr int FUNCTION_WINDOW = 5;
constexpr int VARIABLE_WINDOW = 7;
constexpr int POINT_WINDOW = 8;
constexpr std::uint8_t MESSAGE_WINDOW = 10;
constexpr int ANSWER_WINDOW = 19;
constexpr int FUNCTION_SLOT = LIMIT_FUNCTION_SLOT;

// The variable and the point are the fields of one line, "x -> a": typing
// into the last column, or an arrow out of it, goes on to the next input.
constexpr int DIALOG_FIELD = 0;

// The four value windows; each variable's name goes two windows further on.
constexpr ParameterFields PARAMETER_FIELDS{4, 2, {11, 12, 15, 16}};

// Only the answer is blanked on leaving; the variable, the point, the
// function and the parameters come back on the next visit.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {1, 0, ANSWER_WINDOW};

// Formula-font glyphs of the grid layer.
constexpr std::string_view NUMERO_SIGN = "\x4E\x25";
constexpr std::string_view LIM = "lim";
constexpr std::string_view VARIABLE_AND_ARROW = "x\x1A";  // x, then the arrow

constexpr auto LIMIT_SCREEN = describe_screen(
    1,
    {
        outline_frame(7, 0, 0, 639, 349),
        filled_frame(0, 1, 1, 638, 348),
        outline_frame(7, 51, 10, 292, 29),
        filled_frame(1, 52, 11, 291, 28),     // behind the title
        outline_frame(7, 418, 13, 565, 28),
        filled_frame(1, 419, 14, 564, 27),    // behind the key help's title
        outline_frame(7, 6, 33, 345, 156),    // lim, the point and the function, twice outlined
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
        grid_window(5, 20, 11, 42, 0x1F),     // 5: the function
        text_window(12, 12, 12, 30, 0x1B),    // 6: caption of the parameters
        grid_window(15, 15, 2, 2, 0x0F),      // 7: the variable
        grid_window(15, 15, 4, 9, 0x1F),      // 8: the limit point
        text_window(21, 21, 8, 13, 0x1E),     // 9: caption of the answer
        text_window(23, 23, 1, 42, 0x1D),     // 10: message line
        grid_window(27, 31, 5, 19, 0x1F),     // 11: value of parameter 1
        grid_window(27, 31, 25, 40, 0x1F),    // 12: value of parameter 2
        grid_window(29, 30, 2, 3, 0x0F),      // 13: name of parameter 1
        grid_window(29, 30, 22, 23, 0x0F),    // 14: name of parameter 2
        grid_window(34, 38, 5, 19, 0x1F),     // 15: value of parameter 3
        grid_window(34, 38, 25, 40, 0x1F),    // 16: value of parameter 4
        grid_window(36, 37, 2, 3, 0x0F),      // 17: name of parameter 3
        grid_window(36, 37, 22, 23, 0x0F),    // 18: name of parameter 4
        grid_window(41, 42, 14, 34, 0x1F),    // 19: the answer
    },
    {
        RowText(1, 12, "НАХОЖДЕНИЕ ПРЕДЕЛА"_cp866),
        RowText(1, 53, "НАЗНАЧЕНИЕ КЛАВИШ"_cp866),
        RowText(12, 12, "ЗНАЧЕНИЯ ПАРАМЕТРОВ"_cp866),
        RowText(21, 8, "Ответ:"_cp866),
    },
    {
        RowText(3, 45, NUMERO_SIGN),          // over the formula numbers
        RowText(13, 4, LIM),
        RowText(15, 2, VARIABLE_AND_ARROW),   // the variable's window holds the x
    });

constexpr std::string_view NO_LIMIT = "НЕ СУЩЕСТВУЕТ"_cp866;
constexpr std::string_view INFINITY_TEXT = "~";
constexpr std::string_view PLUS_INFINITY_TEXT = "+ ~";
constexpr std::string_view MINUS_INFINITY_TEXT = "- ~";
constexpr std::string_view WRONG_POINT = "Формула записана неверно"_cp866;

bool at_infinity(LimitKind kind) { return kind >= LimitKind::Infinity; }

// The point, evaluated into `a` unless it is an infinity; Esc gives false.
// The infinity sign may only end the point: written anywhere else it would
// leave the point without a value.
bool input_point(Workbench& workbench, double& a, LimitKind& kind) {
    for (;;) {
        workbench.infinity_key_allowed = 1;
        const KeyCode key = input_formula(workbench, POINT_WINDOW, INPUT_CONSTANT_EXPRESSION,
                                          DIALOG_FIELD, NO_MENU_WINDOW, SCRATCH_SLOT, {&a, nullptr});
        workbench.infinity_key_allowed = 0;
        if (key == KEY_ESC) return false;
        kind = limit_kind_of_point(workbench.linear_text);
        const bool infinity_written = workbench.engine.engine_status == STATUS_INFINITY;
        if (infinity_written == at_infinity(kind)) return true;
        workbench.message_text = WRONG_POINT;
    }
}

void show_limit(Workbench& workbench, LimitResult code, double limit) {
    switch (code) {
    case LimitResult::Finite:
        round_to_multiple(workbench.answer_step, limit);
        show_real_at(workbench, ANSWER_WINDOW, limit);
        return;
    case LimitResult::Infinity: show_centred(workbench, ANSWER_WINDOW, INFINITY_TEXT); return;
    case LimitResult::PlusInfinity: show_centred(workbench, ANSWER_WINDOW, PLUS_INFINITY_TEXT); return;
    case LimitResult::MinusInfinity: show_centred(workbench, ANSWER_WINDOW, MINUS_INFINITY_TEXT); return;
    case LimitResult::None: break;
    }
    show_centred(workbench, ANSWER_WINDOW, NO_LIMIT);
}

}  // namespace

void limit_tool(Workbench& workbench) {
    MainMenuState& menu = workbench.main_menu;
    menu.tool_records[menu.current_tool].clear_list = WINDOW_CLEAR_LIST;
    enter_tool_screen(workbench, LIMIT_SCREEN);
    show_editor_keys(workbench, KEY_HELP_WINDOW);
    workbench.parameter_fields = PARAMETER_FIELDS;
    workbench.message_window = MESSAGE_WINDOW;

    for (;;) {
        Cell variable_cell;
        if (input_formula(workbench, VARIABLE_WINDOW, INPUT_VARIABLE, DIALOG_FIELD, NO_MENU_WINDOW,
                          SCRATCH_SLOT, {nullptr, &variable_cell}) == KEY_ESC)
            return;
        double a = 0;
        LimitKind kind = LimitKind::TwoSided;
        if (!input_point(workbench, a, kind)) return;

        if (input_formula(workbench, FUNCTION_WINDOW, INPUT_FORMULA, BORDER_STOPS, FORMULA_NUMBER_MENU,
                          FUNCTION_SLOT) == KEY_ESC)
            return;
        clear_window(workbench, ANSWER_WINDOW);
        if (enter_parameters(workbench, FUNCTION_SLOT, variable_cell) == KEY_ESC) return;

        double limit = 0;
        const LimitResult code =
            find_limit(workbench, a, kind, workbench.engine.value(variable_cell), limit);
        show_limit(workbench, code, limit);
    }
}

}  // namespace workbench
