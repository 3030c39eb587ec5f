// The classical Runge-Kutta method on systems with known solutions, and the
// step the differential-equations tool takes for an accuracy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "tools/numeric/runge_kutta.h"

namespace workbench::numeric {
namespace {

// One equation's right-hand side: its value, or UNDEFINED.
using Equation = std::function<double(double t, const Unknowns& u)>;

// A system of one function per equation, each evaluated in turn up to the
// first undefined one, as the tool's slots are.
struct Equations {
    std::vector<Equation> each;
    void operator()(double t, const Unknowns& at, Unknowns& derivatives) const {
        for (std::size_t i = 0; i < each.size(); ++i) {
            derivatives[i] = each[i](t, at);
            if (std::isnan(derivatives[i])) return;
        }
    }
    int count() const { return static_cast<int>(each.size()); }
};

// dx/dt = x.
const Equations GROWTH = {{
    [](double, const Unknowns& u) { return u[0]; },
}};

// dx/dt = y, dy/dt = -x: from (1, 0), x = cos t and y = -sin t.
const Equations OSCILLATOR = {{
    [](double, const Unknowns& u) { return u[1]; },
    [](double, const Unknowns& u) { return -u[0]; },
}};

OdePoint point(double t, double x, double y = 0, double z = 0) { return {t, {x, y, z}}; }

OdeRun solve(const Equations& f, const OdePoint& start, double h, int steps) {
    return solve_ode_system(f, f.count(), start, h, steps);
}
// Steps of h = (end - t0) / steps, so that the last lands on `end`.
OdeRun solve_to(const Equations& f, const OdePoint& start, double end, int steps) {
    return solve(f, start, (end - start.t) / steps, steps);
}

TEST(RungeKutta, GrowthReachesEToTheFifthAtBothAccuracies) {
    // 13 and 32 steps over [0; 5]: as many as the accuracies 0,01 and
    // 0,0001 make there, but landing on 5 itself.
    const double exact = std::exp(5.0);
    const OdeRun coarse = solve_to(GROWTH, point(0, 1), 5, 13);
    const OdeRun fine = solve_to(GROWTH, point(0, 1), 5, 32);
    ASSERT_EQ(coarse.end, OdeEnd::Complete);
    ASSERT_EQ(fine.end, OdeEnd::Complete);
    EXPECT_EQ(coarse.steps, 13);
    EXPECT_NEAR(coarse.last.t, 5.0, 1e-12);
    const double coarse_error = std::abs(coarse.last.unknowns[0] - exact) / exact;
    const double fine_error = std::abs(fine.last.unknowns[0] - exact) / exact;
    EXPECT_LT(coarse_error, 1e-3);
    EXPECT_LT(fine_error, 3e-5);
    // The fourth order: (32/13)⁴ ≈ 37 once the steps are small, already
    // past 25 here; a second-order method would give about 6.
    EXPECT_GT(coarse_error / fine_error, 25.0);
}

TEST(RungeKutta, OneStepOfTheOscillatorIsItsTaylorPolynomialOfDegreeFour) {
    // For a linear system the method multiplies by 1 + hA + (hA)²/2 + (hA)³/6
    // + (hA)⁴/24. Evaluating one equation at a point where the other unknown
    // has not moved yet gives other polynomials.
    const double h = 0.3;
    const std::optional<OdePoint> next = runge_kutta_step(OSCILLATOR, 2, point(0, 1, 0), h);
    ASSERT_TRUE(next.has_value());
    EXPECT_DOUBLE_EQ(next->t, h);
    EXPECT_NEAR(next->unknowns[0], 1 - h * h / 2 + std::pow(h, 4) / 24, 1e-15);
    EXPECT_NEAR(next->unknowns[1], -h + std::pow(h, 3) / 6, 1e-15);
}

TEST(RungeKutta, TheOscillatorFollowsCosineAndSineRoundAWholeTurn) {
    const int steps = 64;
    const double h = 2 * std::numbers::pi / steps;
    double worst = 0;
    const OdeRun run = solve_ode_system(OSCILLATOR, 2, point(0, 1, 0), h, steps, [&](int j, const OdePoint& p) {
        EXPECT_NEAR(p.t, j * h, 1e-12);
        worst = std::max({worst, std::abs(p.unknowns[0] - std::cos(p.t)), std::abs(p.unknowns[1] + std::sin(p.t))});
        return true;
    });
    ASSERT_EQ(run.end, OdeEnd::Complete);
    EXPECT_LT(worst, 1e-5);
    // Half the step, a sixteenth of the error in the phase, which y shows
    // back at t = 2π (where sin t = 0).
    const OdeRun finer = solve_to(OSCILLATOR, point(0, 1, 0), 2 * std::numbers::pi, 2 * steps);
    const double error = std::abs(run.last.unknowns[1]);
    const double finer_error = std::abs(finer.last.unknowns[1]);
    EXPECT_NEAR(error / finer_error, 16.0, 1.0);
}

TEST(RungeKutta, EachStageSeesItsWholePoint) {
    struct Seen {
        double t, x, y;
    };
    std::vector<Seen> seen;
    // dx/dt = x + 2y, dy/dt = -(x + 2y).
    const auto system = [&seen](double t, const Unknowns& u, Unknowns& d) {
        seen.push_back({t, u[0], u[1]});
        d[0] = u[0] + 2 * u[1];
        d[1] = -d[0];
    };
    ASSERT_TRUE(runge_kutta_step(system, 2, point(1, 1, 1), 0.5).has_value());
    ASSERT_EQ(seen.size(), 4u);  // once a stage
    // The second stage: half a step on, each unknown by half of its k1 = h·(±3).
    EXPECT_EQ(seen[1].t, 1.25);
    EXPECT_EQ(seen[1].x, 1.75);
    EXPECT_EQ(seen[1].y, 0.25);
    // The third from the second's increments, h·(±2.25); the last a whole step on.
    EXPECT_EQ(seen[2].t, 1.25);
    EXPECT_EQ(seen[2].x, 1.5625);
    EXPECT_EQ(seen[2].y, 0.4375);
    EXPECT_EQ(seen[3].t, 1.5);
}

TEST(RungeKutta, AThirdEquationAndTimeTakePart) {
    // dx/dt = 1, dy/dt = x, dz/dt = t: x = t, y = t²/2, z = t²/2 from 0,
    // all exact for the method.
    const Equations f = {{
        [](double, const Unknowns&) { return 1.0; },
        [](double, const Unknowns& u) { return u[0]; },
        [](double t, const Unknowns&) { return t; },
    }};
    const OdeRun run = solve_to(f, point(0, 0, 0, 0), 3, 7);
    ASSERT_EQ(run.end, OdeEnd::Complete);
    EXPECT_NEAR(run.last.unknowns[0], 3.0, 1e-12);
    EXPECT_NEAR(run.last.unknowns[1], 4.5, 1e-12);
    EXPECT_NEAR(run.last.unknowns[2], 4.5, 1e-12);
}

TEST(RungeKutta, AFailureOrAStopEndsTheRunAtTheLastGoodPoint) {
    // dx/dt = 1 from 0 while x < 2, undefined from 2 on: the steps of 0,5
    // reach 2 exactly at the last stage of the fourth step.
    const Equations pole = {{
        [](double, const Unknowns& u) { return u[0] >= 2 ? UNDEFINED : 1.0; },
    }};
    const OdeRun failed = solve(pole, point(0, 0), 0.5, 10);
    EXPECT_EQ(failed.end, OdeEnd::Failed);
    EXPECT_EQ(failed.steps, 3);
    EXPECT_DOUBLE_EQ(failed.last.unknowns[0], 1.5);

    const OdeRun stopped = solve_ode_system(GROWTH, 1, point(0, 1), 0.1, 10, [](int j, const OdePoint&) { return j < 4; });
    EXPECT_EQ(stopped.end, OdeEnd::Stopped);
    EXPECT_EQ(stopped.steps, 4);
    EXPECT_NEAR(stopped.last.t, 0.4, 1e-12);

    // A solution that leaves the reals is no point either: x' = x² from 1
    // blows up at t = 1.
    const Equations blow_up = {{
        [](double, const Unknowns& u) { return u[0] * u[0]; },
    }};
    const OdeRun escaped = solve(blow_up, point(0, 1), 0.25, 100);
    EXPECT_EQ(escaped.end, OdeEnd::Failed);
    EXPECT_TRUE(std::isfinite(escaped.last.unknowns[0]));
}

TEST(RungeKutta, AnUndefinedEquationEndsItsStage) {
    // dx/dt = 1, dy/dt = 1 / (x - 0.5) from 0 in one step of 1: the second
    // equation is undefined at the second stage's x = 0.5. Nothing after it
    // is evaluated, neither the stages after it nor a third equation, so
    // whatever the evaluations leave behind is the failing one's.
    std::vector<Unknowns> seen;
    const auto system = [&seen](double, const Unknowns& u, Unknowns& d) {
        seen.push_back(u);
        d[0] = 1.0;
        d[1] = u[0] == 0.5 ? UNDEFINED : 1.0 / (u[0] - 0.5);
        if (std::isnan(d[1])) return;  // the third is left as it was
        d[2] = 0.0;
    };
    EXPECT_FALSE(runge_kutta_step(system, 3, point(0, 0, 0, 7), 1.0).has_value());
    ASSERT_EQ(seen.size(), 2u);
    const OdeRun run = solve_ode_system(system, 3, point(0, 0, 0, 7), 1.0, 5);
    EXPECT_EQ(run.end, OdeEnd::Failed);
    EXPECT_EQ(run.steps, 0);
    EXPECT_EQ(run.last.unknowns[2], 7.0);
}

TEST(RungeKutta, UnknownsPastTheSystemStayAsTheyAre) {
    // One equation: y and z are carried along untouched, and never read.
    const OdeRun run = solve(GROWTH, point(0, 1, -3, 5), 0.5, 4);
    ASSERT_EQ(run.end, OdeEnd::Complete);
    EXPECT_EQ(run.last.unknowns[1], -3.0);
    EXPECT_EQ(run.last.unknowns[2], 5.0);
}

struct StepCase {
    const char* name;
    double t0, t1, accuracy;
    StepChoice choice;
    int whole_steps;
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class ChooseStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(ChooseStep, TheStepAndItsCount) {
    const StepCase& c = GetParam();
    const StepPlan plan = choose_step(c.t0, c.t1, c.accuracy);
    EXPECT_EQ(plan.choice, c.choice);
    if (c.choice != StepChoice::Usable) return;
    EXPECT_DOUBLE_EQ(plan.step, std::pow(c.accuracy, 0.2));
    EXPECT_EQ(plan.whole_steps, c.whole_steps);
    EXPECT_EQ(plan.steps_made(), c.whole_steps + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Accuracies, ChooseStep,
    ::testing::Values(
        StepCase{"usual", 0, 5, 0.01, StepChoice::Usable, 12},          // h ≈ 0,398, S ≈ 12,56
        StepCase{"fine", 0, 5, 0.0001, StepChoice::Usable, 31},         // h ≈ 0,158
        StepCase{"coarse", 0, 5, 10, StepChoice::Usable, 3},            // h ≈ 1,585, S ≈ 3,15
        StepCase{"too_coarse", 0, 5, 100, StepChoice::IntervalTooShort, 0},  // S ≈ 1,99
        StepCase{"two_steps_exactly", 0, 2, 1, StepChoice::Usable, 2},
        StepCase{"longest", 0, 60000, 1, StepChoice::Usable, 60000},
        StepCase{"one_too_many", 0, 60001, 1, StepChoice::IntervalTooLong, 0},
        StepCase{"widest_typable", 0, 9500, 0.0001, StepChoice::Usable, 59940},
        StepCase{"zero_accuracy", 0, 5, 0, StepChoice::IntervalTooLong, 0},
        StepCase{"below_every_step", 0, 5, 1e-300, StepChoice::IntervalTooLong, 0},
        StepCase{"infinite_interval", -INFINITY, INFINITY, 0.01, StepChoice::IntervalTooLong, 0},
        StepCase{"not_a_number", 0, 5, NAN, StepChoice::IntervalTooLong, 0}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace workbench::numeric
