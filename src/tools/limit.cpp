// "Нахождение предела": the user writes lim, x -> a, f(x) as in school (the
// point may carry +0 or -0, or be the infinity sign, with or without a
// sign), and the tool answers with a number, "НЕ СУЩЕСТВУЕТ" or an
// infinity, found by the numerical search of find_limit.
#include <cstdint>
#include <string_view>

#include "formula/evaluator.h"
#include "formula/formula_editor.h"
#include "formula/input_driver.h"
#include "shell/cp866.h"
#include "shell/text_output.h"
#include "tools/tool_context.h"
#include "tools/find_limit.h"
#include "tools/tool_handlers.h"
#include "tools/tool_layout.h"
#include "tools/tool_screen_parts.h"

namespace workbench {

namespace {

using namespace tool_screen;

constexpr int FORMULA_NUMBER_MENU = 2;
constexpr int KEY_HELP_WINDOW = 3;
constexpr int FUNCTION_WINDOW = 5;
constexpr int VARIABLE_WINDOW = 7;
constexpr int POINT_WINDOW = 8;
constexpr std::uint8_t MESSAGE_WINDOW = 10;
constexpr int FIRST_PARAMETER_WINDOW = 11;
constexpr int ANSWER_WINDOW = 19;
constexpr int FUNCTION_SLOT = LIMIT_FUNCTION_SLOT;

// The variable and the point are the fields of one line, "x -> a": typing
// into the last column, or an arrow out of it, goes on to the next input.
constexpr int DIALOG_FIELD = 0;

// Only the answer is blanked on leaving; the variable, the point, the
// function and the parameters come back on the next visit.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {1, 0, ANSWER_WINDOW};

// Formula-font glyphs of the grid layer.
constexpr std::string_view LIM = "lim";
constexpr std::string_view VARIABLE_AND_ARROW = "x\x1A";  // x, then the arrow

// lim, the point and the function stand in the formula box.
constexpr auto LIMIT_SCREEN = describe_screen(
    1,
    {BORDER, TITLE_BOX, KEY_HELP_FRAMES, FORMULA_BOX, PARAMETER_GRID_FRAMES, ANSWER_BOX,
     MESSAGE_LINE_FRAMES},
    {
        TITLE_WINDOW,
        KEY_HELP_TITLE_WINDOW,
        numbered(FORMULA_NUMBER_MENU, FORMULA_NUMBER_COLUMN),
        numbered(KEY_HELP_WINDOW, KEY_HELP_WINDOWS),
        numbered(FUNCTION_WINDOW, grid_window(5, 20, 11, 42, 0x1F)),
        PARAMETER_GRID_CAPTION_WINDOW,
        numbered(VARIABLE_WINDOW, grid_window(15, 15, 2, 2, 0x0F)),
        numbered(POINT_WINDOW, grid_window(15, 15, 4, 9, 0x1F)),
        ANSWER_CAPTION_WINDOW,
        numbered(MESSAGE_WINDOW, MESSAGE_LINE_WINDOW),
        numbered(FIRST_PARAMETER_WINDOW, PARAMETER_GRID_WINDOWS),
        numbered(ANSWER_WINDOW, ANSWER_LINE),
    },
    {
        RowText(1, 12, "НАХОЖДЕНИЕ ПРЕДЕЛА"_cp866),
        KEY_HELP_TITLE,
        PARAMETER_GRID_CAPTION,
        ANSWER_CAPTION,
    },
    {
        RowText(3, 45, NUMERO_SIGN),          // over the formula numbers
        RowText(13, 4, LIM),
        RowText(15, 2, VARIABLE_AND_ARROW),   // the variable's window holds the x
    });

constexpr ToolLayout LAYOUT{LIMIT_SCREEN, WINDOW_CLEAR_LIST, MESSAGE_WINDOW, KEY_HELP_WINDOW,
                            parameter_grid_fields(FIRST_PARAMETER_WINDOW)};

constexpr std::string_view NO_LIMIT = "НЕ СУЩЕСТВУЕТ"_cp866;
constexpr std::string_view INFINITY_TEXT = "~";
constexpr std::string_view PLUS_INFINITY_TEXT = "+ ~";
constexpr std::string_view MINUS_INFINITY_TEXT = "- ~";
constexpr std::string_view WRONG_POINT = "Формула записана неверно"_cp866;

bool at_infinity(LimitKind kind) { return kind >= LimitKind::Infinity; }

// The point, evaluated into `a` unless it is an infinity; Esc gives false.
// The infinity sign may only end the point: written anywhere else it would
// leave the point without a value.
bool input_point(ToolContext& workbench, double& a, LimitKind& kind) {
    for (;;) {
        workbench.shared.infinity_key_allowed = 1;
        const KeyCode key = input_formula(workbench, POINT_WINDOW, INPUT_CONSTANT_EXPRESSION,
                                          DIALOG_FIELD, NO_MENU_WINDOW, SCRATCH_SLOT, {&a, nullptr});
        workbench.shared.infinity_key_allowed = 0;
        if (key == KEY_ESC) return false;
        kind = limit_kind_of_point(workbench.translator.linear_text);
        const bool infinity_written = workbench.engine.engine_status == STATUS_INFINITY;
        if (infinity_written == at_infinity(kind)) return true;
        workbench.shared.message_text = WRONG_POINT;
    }
}

void show_limit(ToolContext& workbench, LimitResult code, double limit) {
    switch (code) {
    case LimitResult::Finite:
        round_to_multiple(workbench.shared.answer_step, limit);
        show_real_at(workbench, ANSWER_WINDOW, limit);
        return;
    case LimitResult::Infinity: show_centred(workbench, ANSWER_WINDOW, INFINITY_TEXT); return;
    case LimitResult::PlusInfinity: show_centred(workbench, ANSWER_WINDOW, PLUS_INFINITY_TEXT); return;
    case LimitResult::MinusInfinity: show_centred(workbench, ANSWER_WINDOW, MINUS_INFINITY_TEXT); return;
    case LimitResult::None: break;
    }
    show_centred(workbench, ANSWER_WINDOW, NO_LIMIT);
}

int evaluate_slot(ToolContext& workbench, int slot, double& out) {
    return evaluate_formula(workbench, slot, out);
}

}  // namespace

void limit_tool(ToolContext& workbench) {
    enter_tool(workbench, LAYOUT);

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
        const LimitResult code = find_limit(workbench, evaluate_slot, a, kind,
                                            workbench.engine.value(variable_cell), limit);
        show_limit(workbench, code, limit);
    }
}

constexpr ToolDefinition LIMIT_TOOL = define_tool(limit_tool, LAYOUT);

}  // namespace workbench
