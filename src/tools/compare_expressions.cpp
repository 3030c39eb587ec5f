#include "tools/compare_expressions.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "formula/evaluator.h"
#include "formula/input_driver.h"
#include "shell/cp866.h"
#include "shell/key_codes.h"
#include "shell/text_output.h"
#include "tools/tool_context.h"
#include "tools/numeric/compare_expressions.h"

namespace workbench {

namespace {

constexpr std::string_view ASK_FOR_DOMAIN_VALUES = "Укажите значения переменных из ООФ"_cp866;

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
    for (int field = 0; field < count; ++field) clear_parameter_field(workbench, field);
}

Comparison comparison_of(numeric::Verdict verdict) {
    switch (verdict) {
    case numeric::Verdict::EqualAtEveryPoint: return Comparison::EqualAtEveryPoint;
    case numeric::Verdict::EqualAtSomePoints: return Comparison::EqualAtSomePoints;
    case numeric::Verdict::EqualAtNoPoint:
    case numeric::Verdict::UndefinedAtEveryPoint: break;
    }
    return Comparison::EqualAtNoPoint;
}

}  // namespace

std::optional<double> evaluate_side(ToolContext& workbench, int slot, double& /*varied*/) {
    return evaluate_slot(workbench, slot).result();
}

Comparison compare_expressions(ToolContext& workbench, int index, SideEvaluator evaluate_left) {
    FormulaEngineState& engine = workbench.engine;
    const FormulaRecord& left = engine.slot(LEFT_SIDE_SLOT);
    const int left_count = std::min<int>(left.variable_count, MAX_FORMULA_VARIABLES);

    // Takes the trial values when no variable is varied; no formula reads it.
    double unread = 0;
    double& varied = index >= 0 && index < left_count
                         ? engine.value(variable_cell(left.variables[index]))
                         : unread;

    give_starting_values(engine);

    // With no variables on the left there is nothing to vary, not even the spare.
    const auto go_to = [&](double x) {
        if (left_count > 0) varied = x;
    };
    const numeric::Function right_side = [&](double x) -> std::optional<double> {
        go_to(x);
        return evaluate_slot(workbench, RIGHT_SIDE_SLOT).result();
    };
    // The step is read after the left side: a numerical derivative sets
    // answer_step, the tolerance of this very comparison.
    const numeric::ApproximateFunction left_side =
        [&](double x) -> std::optional<numeric::Approximation> {
        go_to(x);
        const std::optional<double> value = evaluate_left(workbench, LEFT_SIDE_SLOT, varied);
        if (!value) return std::nullopt;
        return numeric::Approximation{*value, workbench.answer_step};
    };

    std::span<const double> trial_values = numeric::TRIAL_VALUES;
    std::array<double, 1> domain_value{};
    for (;;) {
        const numeric::Verdict verdict =
            numeric::compare_expressions(left_side, right_side, trial_values);
        if (verdict != numeric::Verdict::UndefinedAtEveryPoint) {
            clear_parameter_fields(workbench);
            return comparison_of(verdict);
        }
        // Neither side is defined at any trial point: with no variables
        // there is nothing to try instead; otherwise the user names one
        // point of the domain and the check is made there.
        if (left_count == 0) return Comparison::EqualAtNoPoint;
        // Both sides' screens give a field to each of the four variables a
        // side can have, so the fields are never too few.
        if (enter_parameters(workbench, LEFT_SIDE_SLOT, std::nullopt, ASK_FOR_DOMAIN_VALUES).cancelled())
            return Comparison::Cancelled;
        domain_value[0] = varied;
        trial_values = domain_value;
    }
}

}  // namespace workbench
