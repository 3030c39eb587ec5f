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

// The variable and the point are the fields of one line, "x -> a", in the
// formula box with lim above them: typing into the last column of either,
// or an arrow out of it, goes on to the next input.
constexpr int VARIABLE_WINDOW = FormulaScreenNumbers::FIRST_OWN;
constexpr int POINT_WINDOW = VARIABLE_WINDOW + 1;
constexpr std::array LIMIT_WINDOWS{
    numbered(VARIABLE_WINDOW, grid_window(15, 15, 2, 2, 0x0F)),
    numbered(POINT_WINDOW, grid_window(15, 15, 4, 9, 0x1F)),
};
constexpr std::array<RowRun, 2> LIMIT_GRID_ROWS{
    RowText(13, 4, "lim"),
    RowText(15, 2, "x\x1A"),  // x, then the arrow: the variable's window holds the x
};
constexpr auto LIMIT_SCREEN = formula_screen(RowText(1, 12, "НАХОЖДЕНИЕ ПРЕДЕЛА"_cp866),
                                             grid_window(5, 20, 11, 42, 0x1F), LIMIT_WINDOWS,
                                             LIMIT_GRID_ROWS);
constexpr FormulaScreenNumbers WINDOWS = formula_screen_numbers(LIMIT_WINDOWS);
constexpr int ANSWER_WINDOW = WINDOWS.answer;
constexpr int FUNCTION_SLOT = LIMIT_FUNCTION_SLOT;

// Only the answer is blanked on leaving; the variable, the point, the
// function and the parameters come back on the next visit.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {1, 0, ANSWER_WINDOW};

constexpr auto WINDOW_NAMES = joined_names(
    formula_screen_names(WINDOWS),
    std::array<WindowName, 2>{{{VARIABLE_WINDOW, 1, "variable"}, {POINT_WINDOW, 1, "point"}}});
constexpr ToolLayout LAYOUT = formula_screen_layout(LIMIT_SCREEN, WINDOW_CLEAR_LIST, WINDOWS).named(WINDOW_NAMES);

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
    std::string_view message;
    for (;;) {
        workbench.editor.infinity_key_allowed = 1;
        const FormulaInput point = input_formula(workbench, POINT_WINDOW, InputMode::ConstantExpression,
                                                 FieldExit::DialogField, MenuWindow::None, SCRATCH_SLOT,
                                                 {&a, nullptr}, message);
        workbench.editor.infinity_key_allowed = 0;
        if (point.key == KEY_ESC) return false;
        kind = limit_kind_of_point(point.linear_text);
        const bool infinity_written = point.status == EngineStatus::Infinity;
        if (infinity_written == at_infinity(kind)) return true;
        message = WRONG_POINT;
    }
}

void show_limit(ToolContext& workbench, LimitResult code, double limit) {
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

void limit_tool(ToolContext& workbench) {
    enter_tool(workbench, LAYOUT);

    for (;;) {
        Cell variable_cell;
        if (input_formula(workbench, VARIABLE_WINDOW, InputMode::Variable, FieldExit::DialogField, MenuWindow::None,
                          SCRATCH_SLOT, {nullptr, &variable_cell}).key == KEY_ESC)
            return;
        double a = 0;
        LimitKind kind = LimitKind::TwoSided;
        if (!input_point(workbench, a, kind)) return;

        if (input_formula(workbench, WINDOWS.FORMULA, InputMode::Formula, FieldExit::BorderStops,
                          menu_in_window(WINDOWS.NUMBER_COLUMN), FUNCTION_SLOT).key == KEY_ESC)
            return;
        clear_window(workbench, ANSWER_WINDOW);
        if (enter_parameters(workbench, FUNCTION_SLOT, variable_cell).cancelled()) return;

        double limit = 0;
        const LimitResult code =
            find_limit(workbench, a, kind, workbench.engine.value(variable_cell), limit);
        show_limit(workbench, code, limit);
    }
}

constexpr ToolDefinition LIMIT_TOOL = define_tool(limit_tool, LAYOUT);

}  // namespace workbench
