// The bridge from formula slots to a system of differential equations: the
// right-hand sides that slots 0 .. n-1 compute from the value cells of t and
// the unknowns, in the form the numeric layer's Runge-Kutta stepping calls
// once a stage.
#pragma once

#include <array>

#include "formula/engine_context.h"
#include "formula/evaluator.h"
#include "tools/numeric/runge_kutta.h"

namespace workbench {

struct SlotSystem {
    EngineContext& workbench;
    int equations;  // 1 .. numeric::MAX_EQUATIONS: slots 0 .. equations - 1
    double* t;      // value cells
    std::array<double*, numeric::MAX_EQUATIONS> unknowns;

    // The point into the cells, then each slot evaluated there in turn, up
    // to the first that fails (UNDEFINED); the cells keep the point. Each
    // slot is handed t as well: a new stage starts at a new t, and an
    // equation of t (x' = cos t) need not wait for its store to be read back.
    [[gnu::always_inline]] void operator()(double time, const numeric::Unknowns& at,
                                           numeric::Unknowns& derivatives) const {
        // Loops of a fixed length, so that the compiler unrolls them and
        // keeps the point and the values in registers.
        *t = time;
        for (int u = 0; u < numeric::MAX_EQUATIONS; ++u)
            if (u < equations) *unknowns[u] = at[u];
        for (int i = 0; i < numeric::MAX_EQUATIONS; ++i) {
            if (i >= equations) return;
            const Evaluation evaluation = evaluate_slot_at(workbench, i, *t, time);
            if (evaluation.failed) [[unlikely]] {
                derivatives[i] = numeric::UNDEFINED;
                return;
            }
            derivatives[i] = evaluation.value;
        }
    }
};

}  // namespace workbench
