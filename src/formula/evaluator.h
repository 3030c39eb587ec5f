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

// The status after a good evaluation. It is usually Ok already: natively a
// load and a test, where a store would take one of the few stores a cycle
// that a caller evaluating one argument after another has (its argument,
// the formula's cells and the status: x^2 + 1 waited for them). In
// WebAssembly the store is cheaper than the load and the test (the page's
// x^2 + 1 3.1 ns against 3.8, waiting for the value 4.7 against 6.8).
[[gnu::always_inline]] inline void set_status_ok(FormulaEngineState& engine) {
#if defined(__wasm__)
    engine.engine_status = EngineStatus::Ok;
#else
    if (engine.engine_status != EngineStatus::Ok) [[unlikely]]
        engine.engine_status = EngineStatus::Ok;
#endif
}

// Whether `shape` is one of `bits`.
constexpr bool is_one_of(InlineStep shape, unsigned bits) { return (static_cast<unsigned>(shape) & bits) != 0; }
constexpr unsigned bit(InlineStep shape) { return static_cast<unsigned>(shape); }

// The value in `cell`, or the argument just stored there, as it is (so that
// a caller whose next argument waits for this value does not also wait for
// the store to be read back). Laid out for the usual case, that the cell is
// the argument's, which then runs straight through.
template <bool passed>
[[gnu::always_inline]] inline double operand(const double* cell, const double* argument_cell, double argument) {
    if constexpr (passed) {
        if (cell == argument_cell) [[likely]]
            return argument;
    }
    return *cell;
}

// The value of a formula of one step of plain arithmetic other than a * a +
// b (PreparedCode::inline_step, of a = operand 1 and b = operand 2, b read
// by `b_of()`); not finite where the step fails. Bits tested one after the
// other: the test that holds is predicted, and those before it cost one
// each. Addition and multiplication are exact in either order, so b + a * a
// and b * (a * a) are a * a + b and a * a * b to the bit.
template <class B>
[[gnu::always_inline]] inline double inline_value(InlineStep shape, double a, B b_of) {
    using enum InlineStep;
    if (is_one_of(shape, bit(Sum))) return a + b_of();
    if (is_one_of(shape, bit(Product))) return a * b_of();
    if (is_one_of(shape, bit(Difference))) return a - b_of();
    if (is_one_of(shape, bit(SquareTimes))) return a * a * b_of();
    if (is_one_of(shape, bit(Square))) return a * a;
    if (is_one_of(shape, bit(SquareMinus))) return a * a - b_of();
    return b_of() - a * a;  // MinusSquare
}

// One evaluation of a record of `engine`: written out here, so that a
// caller's evaluation is worked out in place for a step of plain arithmetic
// (the same formula evaluated again and again, so the processor predicts
// the branches), and is otherwise one load and one indirect call straight
// into the run chosen for the code (`chosen`, its PreparedCode::run or
// run_passed), which also does the inline step where it fails. Whether an
// evaluation failed is read back from the status, which only a caller that
// asks waits for. `passed`: the argument has just been stored into
// `argument_cell`, and a step that reads that cell takes it as it is.
// `in_place`: false for a caller that inlines several slots' evaluations
// into one loop (a system of equations), whose registers the arithmetic
// written out here would crowd.
template <bool passed, bool in_place = true>
[[gnu::always_inline]] inline Evaluation run_in_full(Run chosen, FormulaEngineState& engine,
                                                     EvaluatorState& evaluator, const FormulaRecord& record,
                                                     const double* argument_cell, double argument) {
    const PreparedCode& code = record.prepared;
    if (in_place && code.inline_step != InlineStep::None) {
        const PreparedStep& step = code.steps[0];
        double* const cells = engine.cells.data();
        const double* const first = cells + step.first;
        const double* const second = cells + step.second;
        const double a = operand<passed>(first, argument_cell, argument);
        const InlineStep shape = code.inline_step;
        double value;
        if (shape == InlineStep::SquarePlus) [[likely]] {
            // x^2 + c, the commonest: its c is read from its cell, as the
            // other operand of a square, seldom the argument, always is.
            value = a * a + *second;
        } else {
            constexpr unsigned B_MAY_BE_PASSED = bit(InlineStep::Sum) | bit(InlineStep::Product) |
                                                 bit(InlineStep::Difference);
            value = inline_value(shape, a, [&] {
                return is_one_of(shape, B_MAY_BE_PASSED) ? operand<passed>(second, argument_cell, argument)
                                                         : *second;
            });
        }
        const double difference = value - value;  // 0 for a finite value, NaN otherwise
        if (difference == difference) [[likely]] {
            cells[step.destination] = value;
            set_status_ok(engine);
            return {value, 0};
        }
    }
    // Code with values worked out from "P" or "E" runs only while they have
    // their built-in values; the general way looks at everything.
    if (code.uses_built_ins && !built_ins_as_given(engine.cells.data())) [[unlikely]]
        chosen = general;
    const double value = chosen(engine, evaluator, record, argument_cell, argument);
    return {value, engine.engine_status != EngineStatus::Ok};
}

#if defined(__wasm__)
// In WebAssembly a caller's evaluation is the commonest inline step alone,
// x^2 + c, and otherwise a call of the whole of run_in_full out of line.
// A browser's compiler inlines a call only while the caller stays within a
// budget of a few times its own size, so the timing loop's call of the
// formula stayed a call while the evaluation written out into it held every
// inline step (the page's x^2 + 1 3.1 ns, natively 0.9). The page's link
// marks every branch that leads only to a call of evaluation_by_call as
// unlikely (web/branch-hints.mjs): a compiler otherwise keeps a caller's own
// values (a running sum, a counter) in memory across the whole of a loop
// that holds a call, even one never made.
template <bool passed>
[[gnu::noinline]] double evaluation_by_call(Run chosen, FormulaEngineState& engine, EvaluatorState& evaluator,
                                            const FormulaRecord& record, const double* argument_cell,
                                            double argument) {
    return run_in_full<passed>(chosen, engine, evaluator, record, argument_cell, argument).value;
}

template <bool passed, bool in_place = true>
[[gnu::always_inline]] inline Evaluation run(Run chosen, FormulaEngineState& engine, EvaluatorState& evaluator,
                                             const FormulaRecord& record, const double* argument_cell,
                                             double argument) {
    if constexpr (!in_place) {
        return run_in_full<passed, false>(chosen, engine, evaluator, record, argument_cell, argument);
    } else {
        const PreparedCode& code = record.prepared;
        if (code.inline_step == InlineStep::SquarePlus) [[likely]] {
            // As run_in_full works it out, to the bit.
            const PreparedStep& step = code.steps[0];
            double* const cells = engine.cells.data();
            const double a = operand<passed>(cells + step.first, argument_cell, argument);
            const double value = a * a + cells[step.second];
            const double difference = value - value;
            if (difference == difference) [[likely]] {
                cells[step.destination] = value;
                set_status_ok(engine);
                return {value, 0};
            }
        }
        const double value = evaluation_by_call<passed>(chosen, engine, evaluator, record, argument_cell, argument);
        return {value, engine.engine_status != EngineStatus::Ok};
    }
}
#else
template <bool passed, bool in_place = true>
[[gnu::always_inline]] inline Evaluation run(Run chosen, FormulaEngineState& engine, EvaluatorState& evaluator,
                                             const FormulaRecord& record, const double* argument_cell,
                                             double argument) {
    return run_in_full<passed, in_place>(chosen, engine, evaluator, record, argument_cell, argument);
}
#endif

}  // namespace evaluator_runs

// Runs the slot's code on an engine and evaluator state of their own
// (engine_status is set there); a slot that is not compiled fails.
inline Evaluation evaluate_slot(FormulaEngineState& engine, EvaluatorState& evaluator, int slot) {
    const FormulaRecord& record = engine.slot(slot);
    return evaluator_runs::run<false>(record.prepared.run, engine, evaluator, record, nullptr, 0.0);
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
    return evaluator_runs::run<true>(record.prepared.run_passed, workbench.engine, workbench.evaluator, record,
                               &variable, x);
}
inline Evaluation evaluate_slot_at(EngineContext& workbench, int slot, double& variable, double x) {
    return evaluate_slot_at(workbench, workbench.engine.slot(slot), variable, x);
}
// The same, always by a call of the slot's run (see evaluator_runs::run).
inline Evaluation evaluate_slot_at_by_call(EngineContext& workbench, int slot, double& variable, double x) {
    variable = x;
    const FormulaRecord& record = workbench.engine.slot(slot);
    return evaluator_runs::run<true, false>(record.prepared.run_passed, workbench.engine, workbench.evaluator,
                                            record, &variable, x);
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
