// Systems of up to three ordinary differential equations dY/dt = f(t, Y),
// solved by the classical fourth-order Runge-Kutta method at a fixed step,
// and the step the differential-equations tool chooses from an accuracy.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace workbench::numeric {

inline constexpr int MAX_EQUATIONS = 3;

// A point of a solution: the time and the unknowns (x, y, z). A system of n
// equations uses the first n unknowns; the others stay as they are.
struct OdePoint {
    double t = 0;
    std::array<double, MAX_EQUATIONS> unknowns{};
};

// The unknowns of a point, or the right-hand sides' values there: a system
// of n equations uses the first n.
using Unknowns = std::array<double, MAX_EQUATIONS>;

// What a right-hand side gives where it is undefined (a domain error, a
// pole, an overflow).
inline constexpr double UNDEFINED = std::numeric_limits<double>::quiet_NaN();

// A system's right-hand sides are any callable
//     void system(double t, const Unknowns& at, Unknowns& derivatives)
// that sets derivatives[i] to equation i's value at (t, at) for each of the
// system's n equations in turn, or to UNDEFINED. It is called once a stage
// for the whole system; from an undefined equation on it may stop, leaving
// the later ones as they were (the stage fails then, and they are not read).
// The stepping below is inline, so that a system's own calls are too.

// How a run of steps ended.
enum class OdeEnd : std::uint8_t {
    Complete,  // every step made
    Failed,    // a step could not be made: the last point is the one before it
    Stopped,   // after_step asked to stop
};

struct OdeRun {
    OdeEnd end = OdeEnd::Complete;
    int steps = 0;   // steps made
    OdePoint last;   // the point after the last step made (the start if none)
};

namespace runge_kutta_detail {

constexpr int STAGES = 4;
// Where each stage evaluates, as parts of the step: the start, twice the
// middle, the end. The unknowns are shifted by the same part of the
// previous stage's increment.
constexpr std::array<double, STAGES> STAGE_PART{0.0, 0.5, 0.5, 1.0};

// One step of h from `from` for n equations, n fixed so that the stages'
// values stay in registers. False when an equation is undefined at a
// stage's point (the stages after it are not evaluated) or the new point
// is not finite; `to` (which may be `from`) is then left as it was.
template <int n, class System>
[[gnu::always_inline]] inline bool step(System& system, const OdePoint& from, double h, OdePoint& to) {
    // Copied, so that what the system writes cannot be taken to change them.
    const double t0 = from.t;
    const Unknowns start = from.unknowns;
    // k[s][i]: h times equation i at stage s's point. Unrolled, with n
    // known, they stay in registers: each stage's point is worked out from
    // them as they are made, and none is read back from memory just after
    // it was stored (a stall where two stores are read as one).
    std::array<Unknowns, STAGES> k;
    Unknowns at = start;
    Unknowns derivatives{};  // those after an undefined one are left as they are, and not read
#pragma GCC unroll 4
    for (int stage = 0; stage < STAGES; ++stage) {
        // The whole point first: an equation evaluated before the others'
        // unknowns have moved would see a point of no stage at all.
        system(t0 + STAGE_PART[stage] * h, static_cast<const Unknowns&>(at), derivatives);
#pragma GCC unroll 3
        for (int i = 0; i < n; ++i) {
            const double derivative = derivatives[i];
            if (std::isnan(derivative)) [[unlikely]]
                return false;
            k[stage][i] = h * derivative;
            if (stage + 1 < STAGES) at[i] = start[i] + STAGE_PART[stage + 1] * k[stage][i];
        }
    }
    const double t = t0 + h;
    if (!std::isfinite(t)) return false;
    Unknowns next = start;
#pragma GCC unroll 3
    for (int i = 0; i < n; ++i) {
        // An increment that overflowed shows here, whichever stage it came from.
        next[i] = start[i] + (k[0][i] + 2.0 * (k[1][i] + k[2][i]) + k[3][i]) / 6.0;
        if (!std::isfinite(next[i])) return false;
    }
    to.t = t;
    to.unknowns = next;
    return true;
}

template <int n, class System, class AfterStep>
OdeRun solve(System& system, const OdePoint& start, double h, int steps, AfterStep& after_step) {
    OdeRun run;
    run.last = start;
    for (int j = 1; j <= steps; ++j) {
        if (!step<n>(system, run.last, h, run.last)) {
            run.end = OdeEnd::Failed;
            return run;
        }
        run.steps = j;
        if (!after_step(j, static_cast<const OdePoint&>(run.last))) {
            run.end = OdeEnd::Stopped;
            return run;
        }
    }
    run.end = OdeEnd::Complete;
    return run;
}

inline bool no_stop(int, const OdePoint&) { return true; }

}  // namespace runge_kutta_detail

// One step of h from `from` for a system of `equations` equations (1 .. 3;
// any beyond three are ignored). Each of the three later stages first moves
// every unknown to its shifted value and only then evaluates the equations
// there, so that a coupled system is solved to the fourth order. Nothing
// when an equation is undefined at a stage's point or the new point is not
// finite.
template <class System>
std::optional<OdePoint> runge_kutta_step(System&& system, int equations, const OdePoint& from, double h) {
    OdePoint to = from;
    bool made = true;
    switch (std::clamp(equations, 0, MAX_EQUATIONS)) {
    case 0: made = runge_kutta_detail::step<0>(system, from, h, to); break;
    case 1: made = runge_kutta_detail::step<1>(system, from, h, to); break;
    case 2: made = runge_kutta_detail::step<2>(system, from, h, to); break;
    default: made = runge_kutta_detail::step<3>(system, from, h, to); break;
    }
    if (!made) return std::nullopt;
    return to;
}

// Makes `steps` steps of h from `start`, calling after_step(j, point) (a
// callable giving false to stop) after step j = 1, 2, ... with the point it
// reached.
template <class System, class AfterStep>
OdeRun solve_ode_system(System&& system, int equations, const OdePoint& start, double h, int steps,
                        AfterStep&& after_step) {
    switch (std::clamp(equations, 0, MAX_EQUATIONS)) {
    case 0: return runge_kutta_detail::solve<0>(system, start, h, steps, after_step);
    case 1: return runge_kutta_detail::solve<1>(system, start, h, steps, after_step);
    case 2: return runge_kutta_detail::solve<2>(system, start, h, steps, after_step);
    default: return runge_kutta_detail::solve<3>(system, start, h, steps, after_step);
    }
}

template <class System>
OdeRun solve_ode_system(System&& system, int equations, const OdePoint& start, double h, int steps) {
    return solve_ode_system(system, equations, start, h, steps, runge_kutta_detail::no_stop);
}

// ---- The step the tool takes ----

// The most steps a run may take over its interval.
inline constexpr double MAX_WHOLE_STEPS = 60000;

enum class StepChoice : std::uint8_t {
    Usable,
    IntervalTooShort,  // fewer than two whole steps fit
    IntervalTooLong,   // more than MAX_WHOLE_STEPS would be needed
};

struct StepPlan {
    StepChoice choice = StepChoice::Usable;
    double step = 0;      // h = accuracy^(1/5): the error of one step is of the order of h^5
    int whole_steps = 0;  // N: the whole steps within [t0; t1]
    // The tool makes one step more, so that the last point lies just past
    // t1 (or a whole step past it when N steps end on t1 exactly).
    int steps_made() const { return whole_steps + 1; }
};

// The step for an accuracy over [t0; t1]. An accuracy of 0 (or anything not
// positive) gives no step at all and so an endless number of them: that is
// refused as too long an interval, like any other count past the limit.
StepPlan choose_step(double t0, double t1, double accuracy);

}  // namespace workbench::numeric
