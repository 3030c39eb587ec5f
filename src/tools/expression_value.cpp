// "Вычисление значения выражения": the user writes one formula, gives every
// variable in it a value, and sees the formula's value. The simplest tool,
// and the pattern of the others: formula, parameters, answer, until Esc.
#include <cstdint>
#include <optional>

#include "formula/evaluator.h"
#include "formula/formula_editor.h"
#include "formula/input_driver.h"
#include "shell/cp866.h"
#include "shell/text_output.h"
#include "tools/tool_context.h"
#include "tools/tool_handlers.h"
#include "tools/tool_layout.h"
#include "tools/tool_screen_parts.h"

namespace workbench {

namespace {

using namespace tool_screen;

constexpr auto EXPRESSION_VALUE_SCREEN = formula_screen(
    RowText(1, 7, "ВЫЧИСЛЕНИЕ ЗНАЧЕНИЯ ВЫРАЖЕНИЯ"_cp866), grid_window(5, 20, 1, 42, 0x1F), {}, {});
constexpr FormulaScreenNumbers WINDOWS = formula_screen_numbers({});
constexpr int ANSWER_WINDOW = WINDOWS.answer;
constexpr int FORMULA_SLOT = 0;

// Only the answer is blanked on leaving, so the next visit shows the
// formula and the parameters again but no stale answer.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {1, 0, ANSWER_WINDOW};

constexpr auto WINDOW_NAMES = formula_screen_names(WINDOWS);
constexpr ToolLayout LAYOUT =
    formula_screen_layout(EXPRESSION_VALUE_SCREEN, WINDOW_CLEAR_LIST, WINDOWS).named(WINDOW_NAMES);

constexpr std::string_view CANNOT_EVALUATE = "ВЫЧИСЛЕНИЕ НЕВОЗМОЖНО"_cp866;

}  // namespace

void expression_value_tool(ToolContext& workbench) {
    enter_tool(workbench, LAYOUT);

    for (;;) {
        if (input_formula(workbench, WINDOWS.FORMULA, InputMode::Formula, FieldExit::BorderStops,
                          menu_in_window(WINDOWS.NUMBER_COLUMN), FORMULA_SLOT).key == KEY_ESC)
            return;
        clear_window(workbench, ANSWER_WINDOW);
        if (enter_parameters(workbench, FORMULA_SLOT).cancelled()) return;
        if (const std::optional<double> value = evaluate_formula(workbench, FORMULA_SLOT))
            show_real_at(workbench, ANSWER_WINDOW, *value);
        else
            show_centred(workbench, ANSWER_WINDOW, CANNOT_EVALUATE);
    }
}

constexpr ToolDefinition EXPRESSION_VALUE_TOOL = define_tool(expression_value_tool, LAYOUT);

}  // namespace workbench
