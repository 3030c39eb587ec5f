// The bridge from formula slots to a system of differential equations: the
// right-hand sides that slots 0 .. n-1 compute from the value cells of t and
// the unknowns, in the form the numeric layer's Runge-Kutta stepping calls
// once a stage.
#pragma once

#include <algorithm>
#include <array>
#include <span>

#include "formula/engine_context.h"
#include "formula/evaluator.h"
#include "formula/remembered_evaluation.h"
#include "tools/numeric/runge_kutta.h"

namespace workbench {

class SlotSystem {
public:
    // Slots 0 .. equations - 1 (1 .. numeric::MAX_EQUATIONS) over the value
    // cells of t and the unknowns. During a run nothing else may change the
    // slots or the other cells they read.
    SlotSystem(EngineContext& workbench, int equations, double* t,
               const std::array<double*, numeric::MAX_EQUATIONS>& unknowns)
        : workbench_(workbench), equations_(equations), t_(t), unknowns_(unknowns) {
        const std::span<double* const> changing(unknowns_.data(),
                                                static_cast<std::size_t>(std::clamp(equations, 0, numeric::MAX_EQUATIONS)));
        for (int i = 0; i < equations_ && i < numeric::MAX_EQUATIONS; ++i)
            slots_[i] = RememberedEvaluation(workbench.engine, i, changing);
    }

    // The point into the cells, then each slot evaluated there in turn, up
    // to the first that fails (UNDEFINED); the cells keep the point. Each
    // slot is handed t as well: a new stage starts at a new t, and an
    // equation of t (x' = cos t) need not wait for its store to be read back.
    // An equation of t alone is replayed where t comes back: at the two
    // middle stages, and at a step's last stage and the next one's first.
    [[gnu::always_inline]] void operator()(double time, const numeric::Unknowns& at,
                                           numeric::Unknowns& derivatives) {
        // Loops of a fixed length, so that the compiler unrolls them and
        // keeps the point and the values in registers.
        *t_ = time;
#pragma GCC unroll 3
        for (int u = 0; u < numeric::MAX_EQUATIONS; ++u)
            if (u < equations_) *unknowns_[u] = at[u];
#pragma GCC unroll 3
        for (int i = 0; i < numeric::MAX_EQUATIONS; ++i) {
            if (i >= equations_) return;
            const Evaluation evaluation = slots_[i].at(workbench_, *t_, time);
            if (evaluation.failed) [[unlikely]] {
                derivatives[i] = numeric::UNDEFINED;
                return;
            }
            derivatives[i] = evaluation.value;
        }
    }

private:
    EngineContext& workbench_;
    int equations_;
    double* t_;
    std::array<double*, numeric::MAX_EQUATIONS> unknowns_;
    std::array<RememberedEvaluation, numeric::MAX_EQUATIONS> slots_;
};

}  // namespace workbench
