#include "tools/compare_expressions.h"

#include <algorithm>

#include "formula/evaluator.h"
#include "formula/input_driver.h"
#include "shell/cp866.h"
#include "shell/key_codes.h"
#include "shell/text_output.h"
#include "tools/tool_context.h"

namespace workbench {

namespace {

constexpr std::string_view ASK_FOR_DOMAIN_VALUES = "Укажите значения переменных из ООФ"_cp866;

constexpr int TRIAL_POINTS = 3;
// The trial values are 0.8, -0.8 and 1.6: x := -k * x after point k. None
// is 0, where so many formulas are undefined.
constexpr double FIRST_TRIAL_VALUE = 0.8;
constexpr double FIRST_STARTING_VALUE = 0.2;

// Every variable of both sides gets a value of its own (0.2, 1.2, 2.2, ...
// in list order), so that the sides are compared away from the special
// values 0 and 1.
void give_starting_values(FormulaEngineState& engine) {
    for (int slot : {LEFT_SIDE_SLOT, RIGHT_SIDE_SLOT}) {
        const FormulaRecord& record = engine.slot(slot);
        const int count = std::min<int>(record.variable_count, MAX_FORMULA_VARIABLES);
        for (int k = 0; k < count; ++k)
            variable_value(engine, record.variables[k]) = FIRST_STARTING_VALUE + k;
    }
}

void clear_parameter_fields(ToolContext& workbench) {
    const ParameterFields& fields = workbench.input_driver.parameter_fields;
    const int count = std::min<int>(fields.count, static_cast<int>(fields.windows.size()));
    for (int field = 0; field < count; ++field) {
        const int value_win = fields.windows[field];
        clear_window(workbench, (value_win + fields.label_offset) & 0xFF);
        clear_window(workbench, value_win);
    }
}

}  // namespace

double& varied_value(ToolContext& workbench) {
    VariedVariable& varied = workbench.varied_variable;
    return varied.cell ? workbench.engine.value(*varied.cell) : varied.unread;
}

int compare_expressions(ToolContext& workbench, int index, SideEvaluator evaluate_left) {
    FormulaEngineState& engine = workbench.engine;
    const FormulaRecord& left = engine.slot(LEFT_SIDE_SLOT);
    const int left_count = std::min<int>(left.variable_count, MAX_FORMULA_VARIABLES);

    workbench.varied_variable.cell.reset();
    if (index >= 0 && index < left_count)
        workbench.varied_variable.cell = variable_cell(left.variables[index]);

    give_starting_values(engine);

    int points = TRIAL_POINTS;
    double x = FIRST_TRIAL_VALUE;
    int equal = 0;
    for (;;) {
        equal = 0;
        bool evaluated = false;
        for (int k = 1; k <= points; ++k) {
            if (left_count > 0) varied_value(workbench) = x;
            // The right side first: a numerical derivative on the left sets
            // answer_step, the tolerance of this very comparison.
            double right_value = NO_VALUE;
            double left_value = NO_VALUE;
            const bool right_failed =
                evaluate_formula(workbench, RIGHT_SIDE_SLOT, right_value) != 0;
            const bool left_failed = evaluate_left(workbench, LEFT_SIDE_SLOT, left_value) != 0;
            if (left_failed && right_failed) {
                ++equal;  // undefined on both sides alike
            } else if (left_failed || right_failed) {
                evaluated = true;
            } else {
                round_to_multiple(workbench.shared.answer_step, left_value);
                round_to_multiple(workbench.shared.answer_step, right_value);
                if (left_value == right_value) ++equal;
                evaluated = true;
            }
            x = -k * x;
        }
        if (evaluated) break;
        // Neither side is defined at any trial point: with no variables
        // there is nothing to try instead; otherwise the user names one
        // point of the domain and the check is made there.
        if (left_count == 0) return EQUAL_AT_NO_POINT;
        workbench.shared.message_text = ASK_FOR_DOMAIN_VALUES;
        if (enter_parameters(workbench, LEFT_SIDE_SLOT) == KEY_ESC) return COMPARISON_ABANDONED;
        x = varied_value(workbench);
        points = 1;
    }
    clear_parameter_fields(workbench);
    if (equal == points) return EQUAL_AT_EVERY_POINT;
    return equal == 0 ? EQUAL_AT_NO_POINT : EQUAL_AT_SOME_POINTS;
}

}  // namespace workbench
