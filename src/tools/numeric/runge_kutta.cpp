#include "tools/numeric/runge_kutta.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace workbench::numeric {

namespace {

constexpr int STAGES = 4;
// Where each stage evaluates, as parts of the step: the start, twice the
// middle, the end. The unknowns are shifted by the same part of the
// previous stage's increment.
constexpr std::array<double, STAGES> STAGE_PART{0.0, 0.5, 0.5, 1.0};

}  // namespace

std::optional<OdePoint> runge_kutta_step(std::span<const RightHandSide> equations, const OdePoint& from,
                                         double h) {
    const std::size_t n = std::min<std::size_t>(equations.size(), MAX_EQUATIONS);
    // k[s][i]: h times equation i at stage s's point.
    std::array<std::array<double, MAX_EQUATIONS>, STAGES> k{};
    std::array<double, MAX_EQUATIONS> at = from.unknowns;
    const std::span<const double> point(at.data(), n);
    for (int stage = 0; stage < STAGES; ++stage) {
        // The whole point first: an equation evaluated before the others'
        // unknowns have moved would see a point of no stage at all.
        if (stage > 0)
            for (std::size_t i = 0; i < n; ++i) at[i] = from.unknowns[i] + STAGE_PART[stage] * k[stage - 1][i];
        const double t = from.t + STAGE_PART[stage] * h;
        for (std::size_t i = 0; i < n; ++i) {
            const std::optional<double> f = equations[i](t, point);
            if (!f) return std::nullopt;
            k[stage][i] = h * *f;
        }
    }

    OdePoint to = from;
    to.t = from.t + h;
    if (!std::isfinite(to.t)) return std::nullopt;
    for (std::size_t i = 0; i < n; ++i) {
        // An increment that overflowed shows here, whichever stage it came from.
        to.unknowns[i] = from.unknowns[i] + (k[0][i] + 2.0 * (k[1][i] + k[2][i]) + k[3][i]) / 6.0;
        if (!std::isfinite(to.unknowns[i])) return std::nullopt;
    }
    return to;
}

OdeRun solve_ode_system(std::span<const RightHandSide> equations, const OdePoint& start, double h, int steps,
                        const AfterStep& after_step) {
    OdeRun run;
    run.last = start;
    for (int j = 1; j <= steps; ++j) {
        const std::optional<OdePoint> next = runge_kutta_step(equations, run.last, h);
        if (!next) {
            run.end = OdeEnd::Failed;
            return run;
        }
        run.last = *next;
        run.steps = j;
        if (after_step && !after_step(j, run.last)) {
            run.end = OdeEnd::Stopped;
            return run;
        }
    }
    run.end = OdeEnd::Complete;
    return run;
}

StepPlan choose_step(double t0, double t1, double accuracy) {
    StepPlan plan;
    // Not a positive accuracy (0 above all): no step, or none that ends.
    if (!(accuracy > 0)) {
        plan.choice = StepChoice::IntervalTooLong;
        return plan;
    }
    plan.step = std::pow(accuracy, 0.2);
    const double count = (t1 - t0) / plan.step;
    // Not a number (an interval of infinities) is no count that fits either.
    if (!(count <= MAX_WHOLE_STEPS)) {
        plan.choice = StepChoice::IntervalTooLong;
        return plan;
    }
    if (!(count >= 2)) {
        plan.choice = StepChoice::IntervalTooShort;
        return plan;
    }
    plan.whole_steps = static_cast<int>(count);
    return plan;
}

}  // namespace workbench::numeric
