// find_limit: the search itself on plain functions (limits at a point from
// both sides and from one, limits at infinity, no limit, growth without
// bound, the loose convergence), then the limit tool's binding of it to a
// compiled formula, and the kind of limit a point's text asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/input_driver.h"
#include "tools/find_limit.h"
#include "tools/numeric/find_limit.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using numeric::Limit;
using numeric::LimitSettings;
using testing::WorkbenchFixture;

constexpr double PRECISION = 0.0001;  // the workbench's own

// f as the evaluator computes a formula: where the value is not finite
// (a domain error, a pole, an overflow) the function is undefined.
numeric::Function where_finite(double (*f)(double)) {
    return [f](double x) -> std::optional<double> {
        const double value = f(x);
        if (!std::isfinite(value)) return std::nullopt;
        return value;
    };
}

Limit limit_of(double (*f)(double), double a, LimitKind kind, bool trigonometric = false) {
    return numeric::find_limit(where_finite(f), a, kind,
                               LimitSettings{.precision = PRECISION, .trigonometric = trigonometric});
}

struct FiniteCase {
    const char* name;
    double (*f)(double);
    double a;
    LimitKind kind;
    double limit;      // the value at the last improvement
    double tolerance;  // how close it must be
    double step;       // the precision it comes with
};

TEST(FindLimit, FiniteLimits) {
    const FiniteCase cases[] = {
        // The fourth difference, 0.00015, is within twice the precision; the
        // value at the last improvement is that at x = 0.031.
        {"sin x / x", [](double x) { return std::sin(x) / x; }, 0, LimitKind::TwoSided,
         std::sin(0.0310625) / 0.0310625, 1e-12, 0.01},
        // From the right the samples shrink to 0; from both sides every
        // other sample fails (below).
        {"sqrt x", [](double x) { return std::sqrt(x); }, 0, LimitKind::FromTheRight, 0, 1e-4, 0.01},
        {"(1 + 1/x)^x", [](double x) { return std::pow(1 + 1 / x, x); }, 0, LimitKind::PlusInfinity,
         2.71806, 1e-4, 0.01},
        {"exp x", [](double x) { return std::exp(x); }, 0, LimitKind::MinusInfinity, std::exp(-25.5),
         1e-15, 0.01},
        // The samples 1/3, -1/4.5, 1/25.5, ... alternate round 0.
        {"1/x", [](double x) { return 1 / x; }, 0, LimitKind::Infinity, -1 / 24574.5, 1e-9, 0.01},
        // A constant: the first two samples are equal, the first one answers.
        {"3.5", [](double) { return 3.5; }, 0, LimitKind::TwoSided, 3.5, 0, 0.01},
        {"3.5", [](double) { return 3.5; }, 0, LimitKind::Infinity, 3.5, 0, 0.01},
        // Equal samples on one side of a jump.
        {"|x - 2| / (x - 2)", [](double x) { return std::fabs(x - 2) / (x - 2); }, 2,
         LimitKind::FromTheLeft, -1, 0, 0.01},
        {"|x - 2| / (x - 2)", [](double x) { return std::fabs(x - 2) / (x - 2); }, 2,
         LimitKind::FromTheRight, 1, 0, 0.01},
        {"x^2", [](double x) { return x * x; }, 10, LimitKind::TwoSided, 100, 0.01, 0.01},
        // Twice the differences shrank below 0.1 before the points ran out:
        // a loose convergence.
        // sin(1/x) has none; its answer is the value at the second
        // improvement, sin(1/(4.7e-42)), which the caller rounds to 0.5.
        {"sin(1/x)", [](double x) { return std::sin(1 / x); }, 0, LimitKind::TwoSided, -0.9430512304,
         1e-6, 0.5},
    };
    for (const FiniteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Limit limit = limit_of(c.f, c.a, c.kind);
        EXPECT_EQ(limit.result, LimitResult::Finite);
        EXPECT_NEAR(limit.value, c.limit, c.tolerance);
        EXPECT_EQ(limit.step, c.step);
    }
}

struct OtherCase {
    const char* name;
    double (*f)(double);
    bool trigonometric;
    double a;
    LimitKind kind;
    LimitResult code;
};

TEST(FindLimit, NoFiniteLimit) {
    const OtherCase cases[] = {
        {"1/x", [](double x) { return 1 / x; }, false, 0, LimitKind::FromTheRight,
         LimitResult::PlusInfinity},
        {"1/x", [](double x) { return 1 / x; }, false, 0, LimitKind::FromTheLeft,
         LimitResult::MinusInfinity},
        // Alternating signs and growing, without a trigonometric function.
        {"1/x", [](double x) { return 1 / x; }, false, 0, LimitKind::TwoSided, LimitResult::Infinity},
        // The same with one: an oscillation, not an infinity.
        {"1/sin x", [](double x) { return 1 / std::sin(x); }, true, 0, LimitKind::TwoSided,
         LimitResult::None},
        {"1/x^2", [](double x) { return 1 / (x * x); }, false, 0, LimitKind::TwoSided,
         LimitResult::PlusInfinity},
        {"x", [](double x) { return x; }, false, 0, LimitKind::PlusInfinity, LimitResult::PlusInfinity},
        {"x", [](double x) { return x; }, false, 0, LimitKind::MinusInfinity,
         LimitResult::MinusInfinity},
        {"x", [](double x) { return x; }, false, 0, LimitKind::Infinity, LimitResult::Infinity},
        // 1 and -1 in turn: the tail is not monotonic.
        {"|x| / x", [](double x) { return std::fabs(x) / x; }, false, 0, LimitKind::TwoSided,
         LimitResult::None},
        // Every other sample fails; the second failure ends the search.
        {"sqrt x", [](double x) { return std::sqrt(x); }, false, 0, LimitKind::TwoSided,
         LimitResult::None},
        {"sin x", [](double x) { return std::sin(x); }, true, 0, LimitKind::PlusInfinity,
         LimitResult::None},
        // Never beyond 10000: the points run out, and the monotonic tail
        // of growing steps goes to -infinity.
        {"ln x", [](double x) { return std::log(x); }, false, 0, LimitKind::FromTheRight,
         LimitResult::MinusInfinity},
        // Failing everywhere: two failed samples in a row.
        {"sqrt x", [](double x) { return std::sqrt(x); }, false, -5, LimitKind::FromTheRight,
         LimitResult::None},
    };
    for (const OtherCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(limit_of(c.f, c.a, c.kind, c.trigonometric).result, c.code);
    }
}

TEST(FindLimit, PointsApproachFromTheChosenSide) {
    double last_point = 0;
    const numeric::Function x = [&](double point) -> std::optional<double> {
        last_point = point;
        return point;
    };
    const LimitSettings settings{.precision = PRECISION};
    Limit limit = numeric::find_limit(x, 5, LimitKind::FromTheRight, settings);
    EXPECT_EQ(limit.result, LimitResult::Finite);
    EXPECT_GT(last_point, 5);
    EXPECT_NEAR(limit.value, 5, 1e-3);
    limit = numeric::find_limit(x, 5, LimitKind::FromTheLeft, settings);
    EXPECT_EQ(limit.result, LimitResult::Finite);
    EXPECT_LT(last_point, 5);
    EXPECT_NEAR(limit.value, 5, 1e-3);
    // The point is not read at infinity.
    EXPECT_EQ(numeric::find_limit(x, 1e9, LimitKind::PlusInfinity, settings).result,
              LimitResult::PlusInfinity);
}

TEST(FindLimit, ConvergenceThresholdIsTwiceThePrecision) {
    // The differences are 0.049, then 0.00055: within 0.002, not within 0.0002.
    const numeric::Function f = where_finite([](double x) { return std::exp(x); });
    Limit limit =
        numeric::find_limit(f, 0, LimitKind::MinusInfinity, LimitSettings{.precision = 0.001});
    EXPECT_EQ(limit.result, LimitResult::Finite);
    EXPECT_DOUBLE_EQ(limit.value, std::exp(-7.5));
    limit = numeric::find_limit(f, 0, LimitKind::MinusInfinity, LimitSettings{.precision = 0.0001});
    EXPECT_EQ(limit.result, LimitResult::Finite);
    EXPECT_DOUBLE_EQ(limit.value, std::exp(-25.5));
}

constexpr double UNTOUCHED = -777.0;

// The limit tool's search: the function of x compiled into slot 0.
class FindLimitTest : public ::testing::Test, protected WorkbenchFixture {
protected:
    void function(const std::string& linear_text) {
        x_ = &variable_value_address(bench, 'x');
        compiled(LIMIT_FUNCTION_SLOT, linear_text);
    }
    LimitResult limit(double a, LimitKind kind) {
        result = UNTOUCHED;
        return find_limit(bench, a, kind, *x_, result);
    }

    double* x_ = nullptr;
    double result = UNTOUCHED;
};

TEST_F(FindLimitTest, AFiniteLimitComesWithItsPrecisionInAnswerStep) {
    const struct {
        const char* linear_text;
        double limit;
        double step;
    } cases[] = {
        {"SIN(X)/(X)", std::sin(0.0310625) / 0.0310625, 0.01},
        {"SIN(1/(X))", -0.9430512304, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linear_text);
        function(c.linear_text);
        bench.answer_step = 0.25;
        EXPECT_EQ(limit(0, LimitKind::TwoSided), LimitResult::Finite);
        EXPECT_NEAR(result, c.limit, 1e-6);
        EXPECT_EQ(bench.answer_step, c.step);
    }
}

TEST_F(FindLimitTest, WithoutAFiniteLimitResultAndAnswerStepAreLeftAlone) {
    // Whether the formula calls a trigonometric primitive is read off its code.
    const struct {
        const char* linear_text;
        LimitResult code;
    } cases[] = {
        {"1/(X)", LimitResult::Infinity},
        {"1/(SIN(X))", LimitResult::None},
        {"SQR(X)", LimitResult::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linear_text);
        function(c.linear_text);
        bench.answer_step = 0.25;
        EXPECT_EQ(limit(0, LimitKind::TwoSided), c.code);
        EXPECT_EQ(result, UNTOUCHED);
        EXPECT_EQ(bench.answer_step, 0.25);
    }
}

TEST_F(FindLimitTest, TheVariableIsLeftAtTheLastPointSampled) {
    double last_point = 0;
    const numeric::Function x = [&](double point) -> std::optional<double> {
        last_point = point;
        return point;
    };
    function("X");
    const LimitSettings settings{.precision = PRECISION};
    for (const LimitKind kind :
         {LimitKind::FromTheRight, LimitKind::FromTheLeft, LimitKind::Infinity}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const Limit expected = numeric::find_limit(x, 5, kind, settings);
        EXPECT_EQ(limit(5, kind), expected.result);
        EXPECT_EQ(*x_, last_point);
    }
}

TEST_F(FindLimitTest, TheThresholdIsTwiceTheWorkbenchPrecision) {
    function("EXP(X)");
    bench.shared.precision = 0.001;
    EXPECT_EQ(limit(0, LimitKind::MinusInfinity), LimitResult::Finite);
    EXPECT_DOUBLE_EQ(result, std::exp(-7.5));
}

TEST(LimitKindOfPoint, LastTwoCharactersOfThePointsText) {
    const struct {
        const char* text;
        LimitKind kind;
    } cases[] = {
        {"0", LimitKind::TwoSided},
        {"10", LimitKind::TwoSided},  // the 0 follows a digit, not a sign
        {"2.5", LimitKind::TwoSided},
        {"-0", LimitKind::FromTheLeft},
        {"5+0", LimitKind::FromTheRight},
        {"P/(2)-0", LimitKind::FromTheLeft},
        {"~", LimitKind::Infinity},
        {"+~", LimitKind::PlusInfinity},
        {"-~", LimitKind::MinusInfinity},
        {"", LimitKind::TwoSided},
    };
    for (const auto& c : cases) EXPECT_EQ(limit_kind_of_point(c.text), c.kind) << c.text;
}

}  // namespace
}  // namespace workbench
