// A slot evaluated again and again at values of one variable, where the
// same value comes back (the right-hand side of x' = cos t at the two middle
// stages of a Runge-Kutta step, which share their t, and at the last stage
// and the next step's first). When the slot's code reads nothing else that
// changes, its last good evaluation is remembered with the temporaries it
// wrote, and an evaluation at the same value is replayed from them instead
// of run: the same value, the same cells and the same status, to the bit.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "formula/engine_context.h"
#include "formula/evaluator.h"
#include "formula/formula_engine.h"

namespace workbench {

// What a good evaluation of a slot leaves in the cells, as the engine stands
// now: the temporaries it writes, each once. Its value, the status Ok and
// these cells are then all that it changes.
struct WrittenCells {
    int count = 0;
    std::array<std::uint16_t, TEMPORARY_CELLS> places{};
};

// Whether the slot can be replayed: compiled; its code reads none of the
// `changing` cells and no temporary before writing it, runs no gamma function
// (whose cache an evaluation keeps) and writes temporaries only. Its writes
// then, or nothing.
std::optional<WrittenCells> replayable_writes(const FormulaEngineState& engine, int slot,
                                              std::span<double* const> changing);

// The slot's evaluations at values of `variable`, replayed where they can
// be. Between two evaluations nothing but evaluations may change a cell the
// slot reads other than `variable` and the `changing` cells given at
// construction (its other inputs are the constants, "P", "E" and the other
// variables, which a run of evaluations leaves alone), nor its code.
class RememberedEvaluation {
public:
    RememberedEvaluation() = default;  // never replays: slot 0 evaluated each time
    RememberedEvaluation(const FormulaEngineState& engine, int slot, std::span<double* const> changing);

    // variable := x, then the slot evaluated there, as evaluate_slot_at.
    [[gnu::always_inline]] Evaluation at(EngineContext& workbench, double& variable, double x) {
        if (remembered_ && same_bits(x, argument_)) {
            variable = x;
            double* const cells = workbench.engine.cells.data();
            for (int k = 0; k < writes_.count; ++k) cells[writes_.places[k]] = written_[k];
            workbench.engine.engine_status = EngineStatus::Ok;
            return {value_, 0};
        }
        const Evaluation evaluation = evaluate_slot_at_by_call(workbench, slot_, variable, x);
        if (replayable_) remember(workbench.engine, evaluation, x);
        return evaluation;
    }

    bool replayable() const { return replayable_; }

private:
    static bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

    [[gnu::always_inline]] void remember(const FormulaEngineState& engine, const Evaluation& evaluation, double x) {
        remembered_ = evaluation.failed == 0;
        argument_ = x;
        value_ = evaluation.value;
        for (int k = 0; k < writes_.count; ++k) written_[k] = engine.cells[writes_.places[k]];
    }

    int slot_ = 0;
    bool replayable_ = false;
    bool remembered_ = false;  // a good evaluation at argument_
    double argument_ = 0.0;
    double value_ = 0.0;
    WrittenCells writes_;
    std::array<double, TEMPORARY_CELLS> written_{};
};

}  // namespace workbench
