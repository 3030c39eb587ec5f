// Systems of up to three ordinary differential equations dY/dt = f(t, Y),
// solved by the classical fourth-order Runge-Kutta method at a fixed step,
// and the step the differential-equations tool chooses from an accuracy.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace workbench::numeric {

inline constexpr int MAX_EQUATIONS = 3;

// A point of a solution: the time and the unknowns (x, y, z). A system of n
// equations uses the first n unknowns; the others stay as they are.
struct OdePoint {
    double t = 0;
    std::array<double, MAX_EQUATIONS> unknowns{};
};

// The right-hand side of one equation at the point (t, unknowns), where
// `unknowns` holds as many values as the system has equations; nothing
// where it is undefined.
using RightHandSide = std::function<std::optional<double>(double t, std::span<const double> unknowns)>;

// One step of h from `from` for the system `equations` (1 .. 3 of them; any
// beyond three are ignored). Each of the three later stages first moves
// every unknown to its shifted value and only then evaluates the equations
// there, so that a coupled system is solved to the fourth order. Nothing
// when an equation is undefined at a stage's point or the new point is not
// finite.
std::optional<OdePoint> runge_kutta_step(std::span<const RightHandSide> equations, const OdePoint& from,
                                         double h);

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

// Called after step j (1, 2, ...) with the point it reached; false stops the run.
using AfterStep = std::function<bool(int step, const OdePoint& point)>;

// Makes `steps` steps of h from `start`, calling after_step (when given)
// after each.
OdeRun solve_ode_system(std::span<const RightHandSide> equations, const OdePoint& start, double h, int steps,
                        const AfterStep& after_step = {});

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
