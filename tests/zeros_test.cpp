// The search for zeros and discontinuities on plain functions: what the
// scan brackets (sign changes, extrema, jumps), how the points are told
// apart, the multiples of π, the end of the scan (complete, stopped, too
// many points) and the intervals that are too long or too short for the
// grid.
#include "tools/numeric/zeros.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "formula/formula_engine.h"

namespace workbench::numeric {
namespace {

constexpr double PI = BUILT_IN_PI;  // as the formulas know it
constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();

// f as the evaluator computes a formula: undefined where the value is not
// finite (a domain error, a pole, 0/0).
Function where_finite(double (*f)(double)) {
    return [f](double x) -> std::optional<double> {
        const double value = f(x);
        if (!std::isfinite(value)) return std::nullopt;
        return value;
    };
}

ZeroScanSettings settings(bool trigonometric) {
    return ZeroScanSettings{.trigonometric = trigonometric, .precision = 0.0001, .pi = PI};
}

ZeroScan scan_of(double (*f)(double), double a, double b, bool trigonometric = false) {
    return find_zeros_and_discontinuities(where_finite(f), a, b, settings(trigonometric));
}

// A point as the tool writes it: "-2 zero", "-3pi zero", "-1/2pi break".
std::string described(const FoundPoint& point) {
    std::string text;
    switch (point.form) {
    case PointForm::Decimal: {
        const double shown = std::floor(point.x / 0.0001 + 0.5) * 0.0001;
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", shown == 0 ? 0.0 : shown);
        text = buffer;
        break;
    }
    case PointForm::MultipleOfPi:
        text = point.sign + std::to_string(point.numerator) + "pi";
        break;
    case PointForm::FractionOfPi:
        text = point.sign + std::to_string(point.numerator) + "/" + std::to_string(point.denominator) + "pi";
        break;
    }
    return text + (point.kind == PointKind::Zero ? " zero" : " break");
}

std::vector<std::string> described(const ZeroScan& scan) {
    std::vector<std::string> out;
    for (const FoundPoint& point : scan.points) out.push_back(described(point));
    return out;
}

using Points = std::vector<std::string>;

TEST(SignOf, SignsOfReals) {
    const struct {
        double x;
        int sign;
    } cases[] = {{2.5, 1}, {1e-300, 1}, {-0.1, -1}, {-1e300, -1}, {0.0, 0}, {-0.0, 0}, {NAN_VALUE, 0}};
    for (const auto& c : cases) EXPECT_EQ(sign_of(c.x), c.sign) << c.x;
}

struct ScanCase {
    const char* name;
    double (*f)(double);
    double a;
    double b;
    bool trigonometric;
    Points points;
};

TEST(ZeroScan, PointsOfSchoolFunctions) {
    const ScanCase cases[] = {
        {"x^2 - 4", [](double x) { return x * x - 4; }, -10, 10, false, {"-2 zero", "2 zero"}},
        {"x^3 - x", [](double x) { return x * x * x - x; }, -10, 10, false, {"-1 zero", "0 zero", "1 zero"}},
        // No sign change: the slopes differ in sign round the minimum,
        // whose value rounds to 0.
        {"x^2", [](double x) { return x * x; }, -10, 10, false, {"0 zero"}},
        // An extremum away from 0 is no point.
        {"x^2 + 1", [](double x) { return x * x + 1; }, -10, 10, false, {}},
        // The sign changes across the pole, and the function fails there.
        {"1/x", [](double x) { return 1 / x; }, -10, 10, false, {"0 break"}},
        // No sign change and no jump inside the step, but the slopes differ.
        {"1/x^2", [](double x) { return 1 / (x * x); }, -10, 10, false, {"0 break"}},
        {"(x - 1)/(x + 2)", [](double x) { return (x - 1) / (x + 2); }, -10, 10, false, {"-2 break", "1 zero"}},
        // The removable point 1 changes neither sign nor slope.
        {"(x^2 - 1)/(x - 1)", [](double x) { return (x * x - 1) / (x - 1); }, -10, 10, false, {"-1 zero"}},
        // Undefined left of 0, no sign change right of it.
        {"sqrt x", [](double x) { return std::sqrt(x); }, -10, 10, false, {}},
        {"e^x", [](double x) { return std::exp(x); }, -10, 10, false, {}},
        // The value at the point as shown, 0, fails: the maximum is a break.
        {"sin x / x", [](double x) { return std::sin(x) / x; }, -10, 10, true,
         {"-3pi zero", "-2pi zero", "-1pi zero", "0 break", "+1pi zero", "+2pi zero", "+3pi zero"}},
        // 0 is a multiple of π that is written as a decimal.
        {"sin x", [](double x) { return std::sin(x); }, -10, 10, true,
         {"-3pi zero", "-2pi zero", "-1pi zero", "0 zero", "+1pi zero", "+2pi zero", "+3pi zero"}},
        {"cos x", [](double x) { return std::cos(x); }, -10, 10, true,
         {"-5/2pi zero", "-3/2pi zero", "-1/2pi zero", "+1/2pi zero", "+3/2pi zero", "+5/2pi zero"}},
        // Without trigonometry the same points stay decimals.
        {"cos x, not trigonometric", [](double x) { return std::cos(x); }, 0, 3, false, {"1.5708 zero"}},
        // No sign change: from nearly 0 left of 0 the values jump to
        // beyond 10^14 right of it, and the function fails at 0 itself.
        {"e^(1/x)", [](double x) { return std::exp(1 / x); }, -10, 10, false, {"0 break"}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ZeroScan scan = scan_of(c.f, c.a, c.b, c.trigonometric);
        EXPECT_EQ(scan.end, ScanEnd::Complete);
        EXPECT_EQ(described(scan), c.points);
        // The grid's values all at once: the very same points.
        const ZeroScan at_once = find_zeros_and_discontinuities(
            where_finite(c.f), one_at_a_time(where_finite(c.f)), c.a, c.b, settings(c.trigonometric));
        EXPECT_EQ(at_once.end, scan.end);
        ASSERT_EQ(at_once.points.size(), scan.points.size());
        for (std::size_t k = 0; k < scan.points.size(); ++k) {
            EXPECT_EQ(at_once.points[k].x, scan.points[k].x);
            EXPECT_EQ(described(at_once.points[k]), described(scan.points[k]));
        }
    }
}

TEST(ZeroScan, PointIsTheLastMidpointOfTheBisection) {
    const ZeroScan scan = scan_of([](double x) { return x - 0.123456; }, -10, 10);
    ASSERT_EQ(scan.points.size(), 1u);
    EXPECT_NEAR(scan.points[0].x, 0.123456, BISECTION_WIDTH);
    EXPECT_EQ(scan.points[0].form, PointForm::Decimal);
}

TEST(ZeroScan, ANinthPointEndsTheScanAfterEight) {
    // tg x: zeros and breaks in turn from -3π on.
    const ZeroScan scan = scan_of([](double x) { return std::tan(x); }, -10, 10, true);
    EXPECT_EQ(scan.end, ScanEnd::TooManyPoints);
    EXPECT_EQ(described(scan), (Points{"-3pi zero", "-5/2pi break", "-2pi zero", "-3/2pi break", "-1pi zero",
                                       "-1/2pi break", "0 zero", "+1/2pi break"}));
}

TEST(ZeroScan, ZeroAtTheLeftEndIsNotExamined) {
    // The scan starts just right of a.
    EXPECT_EQ(described(scan_of([](double x) { return x; }, 0, 5)), Points{});
    EXPECT_EQ(described(scan_of([](double x) { return x; }, -1e-4, 5)), Points{"0 zero"});
}

TEST(ZeroScan, AZeroAtTheRightEndIsFound) {
    // The interval includes b: the last grid point is b itself, however the
    // steps of (b - a) / 251 add up.
    struct Case {
        double a, b;
    };
    for (const Case c : {Case{1, 5}, Case{0, 0.3}, Case{-7, 3}, Case{0.1, 0.7}, Case{-1e-3, 2e-3}}) {
        const ZeroScan scan = find_zeros_and_discontinuities(
            [&](double x) -> std::optional<double> { return x - c.b; }, c.a, c.b, settings(false));
        ASSERT_EQ(scan.points.size(), 1u) << c.a << " .. " << c.b;
        EXPECT_NEAR(scan.points[0].x, c.b, BISECTION_WIDTH) << c.a << " .. " << c.b;
        // The same with the grid's values taken at once.
        const ManyFunction at_once = [&](std::span<const double> xs, std::span<std::optional<double>> out) {
            for (std::size_t i = 0; i < xs.size(); ++i) out[i] = xs[i] - c.b;
            EXPECT_EQ(xs.back(), c.b);
        };
        EXPECT_EQ(find_zeros_and_discontinuities(
                      [&](double x) -> std::optional<double> { return x - c.b; }, at_once, c.a, c.b,
                      settings(false))
                      .points.size(),
                  1u);
    }
}

TEST(ZeroScan, StopRequestEndsTheScanBetweenGridSteps) {
    int asked = 0;
    // x^2 - 4 has its zero -2 in step 101 of (-10; 10]; the scan stops after step 126.
    const ZeroScan scan = find_zeros_and_discontinuities(
        where_finite([](double x) { return x * x - 4; }), -10, 10, settings(false), [&] { return ++asked == 126; });
    EXPECT_EQ(scan.end, ScanEnd::Stopped);
    EXPECT_EQ(asked, 126);
    EXPECT_EQ(described(scan), Points{"-2 zero"});

    asked = 0;
    const ZeroScan at_once = find_zeros_and_discontinuities(
        where_finite([](double x) { return x * x - 4; }), -10, 10, settings(false), [&] { return ++asked == 1; });
    EXPECT_EQ(at_once.end, ScanEnd::Stopped);
    EXPECT_TRUE(at_once.points.empty());

    // Asked after every step, the last one too.
    asked = 0;
    const ZeroScan never = find_zeros_and_discontinuities(
        where_finite([](double x) { return x * x - 4; }), -10, 10, settings(false), [&] { return ++asked < 0; });
    EXPECT_EQ(never.end, ScanEnd::Complete);
    EXPECT_EQ(asked, ZERO_SCAN_STEPS);
    EXPECT_EQ(never.points.size(), 2u);
}

// The grid points exactly as the scan reaches them: each from the start,
// the last one b.
std::vector<double> grid_points(double a, double b) {
    const double start = a + SCAN_OFFSET;
    const double h = (b - start) / ZERO_SCAN_STEPS;
    std::vector<double> points;
    for (int i = 0; i < ZERO_SCAN_STEPS; ++i) points.push_back(start + i * h);
    points.push_back(b);
    return points;
}

TEST(ZeroScan, ZeroOnAGridPointIsListedOnce) {
    const double g = grid_points(-10, 10)[100];
    const Function f = [g](double x) -> std::optional<double> { return x - g; };
    const ZeroScan scan = find_zeros_and_discontinuities(f, -10, 10, settings(false));
    ASSERT_EQ(scan.points.size(), 1u);
    EXPECT_EQ(scan.points[0].kind, PointKind::Zero);
    EXPECT_NEAR(scan.points[0].x, g, BISECTION_WIDTH);

    // Two grid zeros side by side, and F = 0 on the step between them:
    // each is listed once.
    const double h = grid_points(-10, 10)[101];
    const Function flat = [g, h](double x) -> std::optional<double> {
        if (x < g) return x - g;
        if (x > h) return x - h;
        return 0.0;
    };
    const ZeroScan both = find_zeros_and_discontinuities(flat, -10, 10, settings(false));
    ASSERT_EQ(both.points.size(), 2u);
    EXPECT_NEAR(both.points[0].x, g, BISECTION_WIDTH);
    EXPECT_NEAR(both.points[1].x, h, BISECTION_WIDTH);
}

TEST(ZeroScan, ZeroOnAGridPointAfterAnUndefinedStepIsStillListed) {
    // Undefined on the step before the grid point g, so only the step that
    // starts there can find it (the point is tested at its shown value,
    // which may lie a little left of g).
    const double g = grid_points(-10, 10)[100];
    const Function f = [g](double x) -> std::optional<double> {
        if (x < g - 0.001) return std::nullopt;
        return x - g;
    };
    const ZeroScan scan = find_zeros_and_discontinuities(f, -10, 10, settings(false));
    ASSERT_EQ(scan.points.size(), 1u);
    EXPECT_EQ(scan.points[0].kind, PointKind::Zero);
    EXPECT_NEAR(scan.points[0].x, g, BISECTION_WIDTH);
}

TEST(ZeroScan, HugeIntervalStillEnds) {
    // Near 3e11 neighbouring doubles are 6e-5 apart: the bracket never
    // gets narrower than the bisection's width, so the halvings are
    // counted instead. (So far out x + 1e-5 is x, every slope is 0 and
    // every step is bracketed as an extremum; the values stay small, so
    // their limits are finite and none of them is listed.)
    long calls = 0;
    const Function f = [&calls](double x) -> std::optional<double> {
        ++calls;
        return (x - 3e11) / 1e12;
    };
    const ZeroScan scan = find_zeros_and_discontinuities(f, -1e12, 1e12, settings(false));
    EXPECT_EQ(scan.end, ScanEnd::Complete);
    ASSERT_EQ(scan.points.size(), 1u);
    EXPECT_EQ(scan.points[0].kind, PointKind::Zero);
    EXPECT_NEAR(scan.points[0].x, 3e11, 1e-3);
    // Per step: its end, two slopes, two values per halving and a limit
    // search of at most 21 samples.
    EXPECT_LE(calls, 1 + ZERO_SCAN_STEPS * (1 + 2 + 2 * MAX_HALVINGS + 21));
}

TEST(ZeroScan, ShortIntervals) {
    // Steps narrower than the bisection's width: no halving, the midpoint
    // of the step is the point.
    const ZeroScan short_steps = scan_of([](double x) { return x - 0.0005; }, 0, 0.001);
    ASSERT_EQ(short_steps.points.size(), 1u);
    EXPECT_NEAR(short_steps.points[0].x, 0.0005, 0.001 / ZERO_SCAN_STEPS);

    // Nothing of (a; b] lies right of the start: nothing is looked at.
    int calls = 0;
    const Function counted = [&calls](double x) -> std::optional<double> {
        ++calls;
        return x;
    };
    for (const double b : {0.000005, 0.00001}) {
        const ZeroScan none = find_zeros_and_discontinuities(counted, 0, b, settings(false));
        EXPECT_EQ(none.end, ScanEnd::Complete);
        EXPECT_TRUE(none.points.empty());
    }
    EXPECT_EQ(calls, 0);
}

TEST(ZeroScan, PiFormsOnlyWhereTheirNumbersFit) {
    const ScanCase cases[] = {
        {"sin x at 99 pi", [](double x) { return std::sin(x); }, 99 * PI - 1, 99 * PI + 1, true, {"+99pi zero"}},
        {"sin x at -99 pi", [](double x) { return std::sin(x); }, -99 * PI - 1, -99 * PI + 1, true, {"-99pi zero"}},
        {"sin x at 100 pi", [](double x) { return std::sin(x); }, 100 * PI - 1, 100 * PI + 1, true,
         {"314.159 zero"}},
        // Beyond the 16 bits of a fraction, where it would have been cut to 56166.
        {"sin x at 318310 pi", [](double x) { return std::sin(x); }, 318310 * PI - 1, 318310 * PI + 1, true,
         {"1e+06 zero"}},
        {"cos x at 99/2 pi", [](double x) { return std::cos(x); }, 49 * PI, 50 * PI, true, {"+99/2pi zero"}},
        {"cos x at 101/2 pi", [](double x) { return std::cos(x); }, 50 * PI, 51 * PI, true, {"158.65 zero"}},
        // A denominator found with k = 3.
        {"sin 3x", [](double x) { return std::sin(3 * x); }, 0.5, 1.5, true, {"+1/3pi zero"}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(described(scan_of(c.f, c.a, c.b, c.trigonometric)), c.points);
    }
}

TEST(ZeroScan, UndefinedValuesAreSkippedNotTrusted) {
    // Infinities and NaNs of a plain function count as undefined, like a
    // failed evaluation.
    const Function f = [](double x) -> std::optional<double> {
        if (x < 0) return NAN_VALUE;
        if (x < 1) return std::numeric_limits<double>::infinity();
        return x - 2;
    };
    EXPECT_EQ(described(find_zeros_and_discontinuities(f, -10, 10, settings(false))), Points{"2 zero"});
    // Undefined everywhere.
    const Function nowhere = [](double) -> std::optional<double> { return std::nullopt; };
    EXPECT_TRUE(find_zeros_and_discontinuities(nowhere, -10, 10, settings(false)).points.empty());
}

}  // namespace
}  // namespace workbench::numeric
