// Running a formula slot's code, and the rounding helpers the tools share.
#pragma once

#include <array>
#include <optional>

#include "formula/engine_context.h"
#include "formula/formula_engine.h"
#include "formula/evaluator_state.h"

namespace workbench {

// The number a failed evaluation leaves where a number must stand: in the
// value an input was asked to fill (a variable's cell, a table cell), in a
// failed lane of evaluate_many, and so, under their own names, in the
// searches' failed samples, the unreadable table cells and the plot's
// missing ordinates, whose answers and drawings depend on it. Everywhere
// else a failure is no value at all (Evaluation::result).
inline constexpr double NO_VALUE = 123456789.0;

// What one evaluation gives: the value, or NO_VALUE with `failed` 1. Returned
// in registers, so that a caller inlining evaluate_formula waits for the
// value itself rather than for a trip through memory (as a limit or a
// Runge-Kutta step, whose next argument depends on it, must).
struct Evaluation {
    double value;
    int failed;

    // The value, or nothing when the evaluation failed.
    std::optional<double> result() const { return failed ? std::nullopt : std::optional<double>(value); }
};

// "P" and "E" hold their built-in values unless a tool stepped one of them
// as its argument.
inline bool built_ins_as_given(const double* cells) {
    return cells[variable_cell(VARIABLE_PI).address()] == BUILT_IN_PI &&
           cells[variable_cell(VARIABLE_E).address()] == BUILT_IN_E;
}

// Whether an evaluation runs the slot's prepared code rather than its code
// entries: code with values worked out from "P" or "E" runs only while they
// hold their built-in values.
inline bool runs_prepared_code(const PreparedCode& code, const double* cells) {
    return code.ready && (!code.uses_built_ins || built_ins_as_given(cells));
}

namespace evaluator_runs {

// One evaluation of a record of `engine` by the run chosen for it (its
// PreparedCode::run or run_passed): written out here, so that a caller's
// evaluation is one load and one indirect call straight into the run made
// for the code. Whether it failed is read back from the status, which only
// a caller that asks waits for.
[[gnu::always_inline]] inline Evaluation run(Run chosen, FormulaEngineState& engine, EvaluatorState& evaluator,
                                             const FormulaRecord& record, const double* argument_cell,
                                             double argument) {
    const double value = chosen(engine, evaluator, record, argument_cell, argument);
    return {value, engine.engine_status != EngineStatus::Ok};
}

}  // namespace evaluator_runs

// Runs the slot's code on an engine and evaluator state of their own
// (engine_status is set there); a slot that is not compiled fails.
inline Evaluation evaluate_slot(FormulaEngineState& engine, EvaluatorState& evaluator, int slot) {
    const FormulaRecord& record = engine.slot(slot);
    return evaluator_runs::run(record.prepared.run, engine, evaluator, record, nullptr, 0.0);
}
inline Evaluation evaluate_slot(EngineContext& workbench, int slot) {
    return evaluate_slot(workbench.engine, workbench.evaluator, slot);
}

// Runs the slot's code: its value, or nothing when a primitive fails (a
// domain error or a result that is not finite).
inline std::optional<double> evaluate_formula(EngineContext& workbench, int slot) {
    return evaluate_slot(workbench, slot).result();
}

// variable := x, then the slot evaluated: the same as evaluate_formula after
// that store, to the last bit, but the slot's steps take x as it is where
// they read `variable` (a value cell), so that a caller whose next argument
// waits for this value (a limit, a Newton step) does not also wait for the
// store to be read back.
// `record` is a slot of workbench.engine (engine.slot(n), looked up once by a
// caller that evaluates it many times).
inline Evaluation evaluate_slot_at(EngineContext& workbench, const FormulaRecord& record, double& variable,
                                   double x) {
    variable = x;
    return evaluator_runs::run(record.prepared.run_passed, workbench.engine, workbench.evaluator, record,
                               &variable, x);
}
inline Evaluation evaluate_slot_at(EngineContext& workbench, int slot, double& variable, double x) {
    return evaluate_slot_at(workbench, workbench.engine.slot(slot), variable, x);
}

// The slot at n arguments in turn: variable := arguments[i], then results[i]
// and failed[i] (1, with NO_VALUE in results[i], where the evaluation fails)
// are to the last bit what evaluate_formula gives there. Everything is left
// as evaluate_formula at the last argument leaves it. Returns the number of
// failures. `variable` is the value cell that the arguments go into.
int evaluate_many(EngineContext& workbench, int slot, double& variable, const double* arguments,
                  double* results, unsigned char* failed, int n);
int evaluate_many_code(FormulaEngineState& engine, EvaluatorState& evaluator, int slot,
                       double& variable, const double* arguments, double* results,
                       unsigned char* failed, int n);

// Makes the slot's prepared code (FormulaRecord::prepared) from its code
// entries, as the compiler does after every good compilation: entries whose
// operands are all numbers, "P" or "E" are worked out now, unless they would
// fail (those fail at every evaluation, as before) or run the gamma function
// (whose cache is kept by evaluations only). A slot it cannot prepare keeps
// running its code entries as they are.
void prepare_code(FormulaEngineState& engine, int slot);

// x := floor(x / precision + 0.5) * precision; returns x.
double& round_to_precision(EngineContext& workbench, double& x);
// x := floor(x / step + 0.5) * step; returns x.
double& round_to_multiple(double step, double& x);

// Whether the slot's code runs a sine, cosine, tangent or cotangent.
bool formula_has_trig(const EngineContext& workbench, int slot);

}  // namespace workbench
