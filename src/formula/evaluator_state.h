// What the evaluator keeps between evaluations.
#pragma once

namespace workbench {

// The evaluator keeps nothing between evaluations but the last gamma
// function value: tools evaluate the same formula again and again at
// the same argument (a table with a fixed parameter, say).
struct EvaluatorState {
    bool gamma_cached = false;  // empty at program start
    double gamma_argument = 0.0;
    double gamma_value = 0.0;
};

}  // namespace workbench
