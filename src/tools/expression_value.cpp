// "Вычисление значения выражения": the user writes one formula, gives every
// variable in it a value, and sees the formula's value. The simplest tool,
// and the pattern of the others: formula, parameters, answer, until Esc.
#include <cstdint>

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

constexpr int FORMULA_NUMBER_MENU = 2;
constexpr int KEY_HELP_WINDOW = 3;
constexpr int FORMULA_WINDOW = 5;
constexpr std::uint8_t MESSAGE_WINDOW = 8;
constexpr int FIRST_PARAMETER_WINDOW = 9;
constexpr int ANSWER_WINDOW = 17;
constexpr int FORMULA_SLOT = 0;

// Only the answer is blanked on leaving, so the next visit shows the
// formula and the parameters again but no stale answer.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {1, 0, ANSWER_WINDOW};

constexpr auto EXPRESSION_VALUE_SCREEN = describe_screen(
    1,
    {BORDER, TITLE_BOX, KEY_HELP_FRAMES, FORMULA_BOX, PARAMETER_GRID_FRAMES, ANSWER_BOX,
     MESSAGE_LINE_FRAMES},
    {
        TITLE_WINDOW,
        KEY_HELP_TITLE_WINDOW,
        numbered(FORMULA_NUMBER_MENU, FORMULA_NUMBER_COLUMN),
        numbered(KEY_HELP_WINDOW, KEY_HELP_WINDOWS),
        numbered(FORMULA_WINDOW, grid_window(5, 20, 1, 42, 0x1F)),
        PARAMETER_GRID_CAPTION_WINDOW,
        ANSWER_CAPTION_WINDOW,
        numbered(MESSAGE_WINDOW, MESSAGE_LINE_WINDOW),
        numbered(FIRST_PARAMETER_WINDOW, PARAMETER_GRID_WINDOWS),
        numbered(ANSWER_WINDOW, ANSWER_LINE),
    },
    {
        RowText(1, 7, "ВЫЧИСЛЕНИЕ ЗНАЧЕНИЯ ВЫРАЖЕНИЯ"_cp866),
        KEY_HELP_TITLE,
        PARAMETER_GRID_CAPTION,
        ANSWER_CAPTION,
    },
    {
        RowText(3, 45, NUMERO_SIGN),  // over the formula numbers
    });

constexpr ToolLayout LAYOUT{EXPRESSION_VALUE_SCREEN, WINDOW_CLEAR_LIST, MESSAGE_WINDOW,
                            KEY_HELP_WINDOW, parameter_grid_fields(FIRST_PARAMETER_WINDOW)};

constexpr std::string_view CANNOT_EVALUATE = "ВЫЧИСЛЕНИЕ НЕВОЗМОЖНО"_cp866;

}  // namespace

void expression_value_tool(ToolContext& workbench) {
    enter_tool(workbench, LAYOUT);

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

constexpr ToolDefinition EXPRESSION_VALUE_TOOL = define_tool(expression_value_tool, LAYOUT);

}  // namespace workbench
