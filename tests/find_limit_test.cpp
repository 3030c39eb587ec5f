// find_limit on compiled formulas: limits at a point from both sides and
// from one, limits at infinity, no limit, growth without bound, the loose
// convergence, and the kind of limit a point's text asks for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/input_driver.h"
#include "tools/find_limit.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using testing::WorkbenchFixture;

constexpr double UNTOUCHED = -777.0;

class FindLimitTest : public ::testing::Test, protected WorkbenchFixture {
protected:
    // The function of x in slot 0, from its linear text.
    void function(const std::string& linear_text) {
        x_ = &variable_value_address(bench, 'x');
        bench.translator.linear_text = linear_text;
        ASSERT_EQ(compile_formula(bench, LIMIT_FUNCTION_SLOT), EngineStatus::Ok) << linear_text;
    }
    LimitResult limit(double a, LimitKind kind) {
        result = UNTOUCHED;
        return find_limit(bench, [](ToolContext& w, int s, double& r) { return evaluate_formula(w, s, r); }, a, kind, *x_, result);
    }

    double* x_ = nullptr;
    double result = UNTOUCHED;
};

struct FiniteCase {
    const char* linear_text;
    double a;
    LimitKind kind;
    double limit;      // the value at the last improvement
    double tolerance;  // how close it must be
    double step;       // answer_step afterwards
};

TEST_F(FindLimitTest, FiniteLimits) {
    const FiniteCase cases[] = {
        // The fourth difference, 0.00015, is within twice the precision; the
        // value at the last improvement is that at x = 0.031.
        {"SIN(X)/(X)", 0, LimitKind::TwoSided, std::sin(0.0310625) / 0.0310625, 1e-12, 0.01},
        // From the right the samples shrink to 0; from both sides every
        // other sample fails (below).
        {"SQR(X)", 0, LimitKind::FromTheRight, 0, 1e-4, 0.01},
        {"(1+1/(X))^(X)", 0, LimitKind::PlusInfinity, 2.71806, 1e-4, 0.01},
        {"EXP(X)", 0, LimitKind::MinusInfinity, std::exp(-25.5), 1e-15, 0.01},
        // The samples 1/3, -1/4.5, 1/25.5, ... alternate round 0.
        {"1/(X)", 0, LimitKind::Infinity, -1 / 24574.5, 1e-9, 0.01},
        // A constant: the first two samples are equal, the first one answers.
        {"3.5", 0, LimitKind::TwoSided, 3.5, 0, 0.01},
        {"3.5", 0, LimitKind::Infinity, 3.5, 0, 0.01},
        // Equal samples on one side of a jump.
        {"ABS(X-2)/(X-2)", 2, LimitKind::FromTheLeft, -1, 0, 0.01},
        {"ABS(X-2)/(X-2)", 2, LimitKind::FromTheRight, 1, 0, 0.01},
        {"X^(2)", 10, LimitKind::TwoSided, 100, 0.01, 0.01},
        // Twice the differences shrank below 0.1 before the points ran out:
        // a loose convergence.
        // sin(1/x) has none; its answer is the value at the second
        // improvement, sin(1/(4.7e-42)), which the caller rounds to 0.5.
        {"SIN(1/(X))", 0, LimitKind::TwoSided, -0.9430512304, 1e-6, 0.5},
    };
    for (const FiniteCase& c : cases) {
        SCOPED_TRACE(c.linear_text);
        function(c.linear_text);
        bench.shared.answer_step = 0.25;
        EXPECT_EQ(limit(c.a, c.kind), LimitResult::Finite);
        EXPECT_NEAR(result, c.limit, c.tolerance);
        EXPECT_EQ(bench.shared.answer_step, c.step);
    }
}

struct OtherCase {
    const char* linear_text;
    double a;
    LimitKind kind;
    LimitResult code;
};

TEST_F(FindLimitTest, NoFiniteLimit) {
    const OtherCase cases[] = {
        {"1/(X)", 0, LimitKind::FromTheRight, LimitResult::PlusInfinity},
        {"1/(X)", 0, LimitKind::FromTheLeft, LimitResult::MinusInfinity},
        // Alternating signs and growing, without a trigonometric function.
        {"1/(X)", 0, LimitKind::TwoSided, LimitResult::Infinity},
        // The same with one: an oscillation, not an infinity.
        {"1/(SIN(X))", 0, LimitKind::TwoSided, LimitResult::None},
        {"1/(X^(2))", 0, LimitKind::TwoSided, LimitResult::PlusInfinity},
        {"X", 0, LimitKind::PlusInfinity, LimitResult::PlusInfinity},
        {"X", 0, LimitKind::MinusInfinity, LimitResult::MinusInfinity},
        {"X", 0, LimitKind::Infinity, LimitResult::Infinity},
        // 1 and -1 in turn: the tail is not monotonic.
        {"ABS(X)/(X)", 0, LimitKind::TwoSided, LimitResult::None},
        // Every other sample fails; the second failure ends the search.
        {"SQR(X)", 0, LimitKind::TwoSided, LimitResult::None},
        {"SIN(X)", 0, LimitKind::PlusInfinity, LimitResult::None},
        // Never beyond 10000: the points run out, and the monotonic tail
        // of growing steps goes to -infinity.
        {"LOG(X)", 0, LimitKind::FromTheRight, LimitResult::MinusInfinity},
        // Failing everywhere: two failed samples in a row.
        {"SQR(X)", -5, LimitKind::FromTheRight, LimitResult::None},
    };
    for (const OtherCase& c : cases) {
        SCOPED_TRACE(c.linear_text);
        function(c.linear_text);
        EXPECT_EQ(limit(c.a, c.kind), c.code);
        EXPECT_EQ(result, UNTOUCHED);  // written only for a finite limit
    }
}

TEST_F(FindLimitTest, PointsApproachFromTheChosenSide) {
    // x itself: the last point sampled stays in the variable.
    function("X");
    EXPECT_EQ(limit(5, LimitKind::FromTheRight), LimitResult::Finite);
    EXPECT_GT(*x_, 5);
    EXPECT_NEAR(result, 5, 1e-3);
    EXPECT_EQ(limit(5, LimitKind::FromTheLeft), LimitResult::Finite);
    EXPECT_LT(*x_, 5);
    EXPECT_NEAR(result, 5, 1e-3);
    // The point is not read at infinity.
    EXPECT_EQ(limit(1e9, LimitKind::PlusInfinity), LimitResult::PlusInfinity);
}

TEST_F(FindLimitTest, ConvergenceThresholdIsTwiceThePrecision) {
    function("EXP(X)");
    // The differences are 0.049, then 0.00055: within 0.002, not within 0.0002.
    bench.shared.precision = 0.001;
    EXPECT_EQ(limit(0, LimitKind::MinusInfinity), LimitResult::Finite);
    EXPECT_DOUBLE_EQ(result, std::exp(-7.5));
    bench.shared.precision = 0.0001;
    EXPECT_EQ(limit(0, LimitKind::MinusInfinity), LimitResult::Finite);
    EXPECT_DOUBLE_EQ(result, std::exp(-25.5));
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
