// The numerical derivative on compiled slots: the difference quotient at one
// step, its limit as the step goes to 0, and both in the comparison with a
// derivative the user wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "shell/key_codes.h"
#include "shell/screen_description.h"
#include "tools/compare_expressions.h"
#include "tools/numerical_derivative.h"
#include "parameter_screen.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using testing::WorkbenchFixture;


class NumericalDerivativeTest : public ::testing::Test, protected WorkbenchFixture {
protected:
    void SetUp() override {
        testing::show_parameter_screen(bench);
    }
    // f in slot 0, differentiated by x at x0.
    void function_at(const std::string& function, double x0) {
        compiled(DIFFERENTIATED_SLOT, function);
        const auto x = find_variable(bench.engine.variables, "X");
        ASSERT_TRUE(x);
        bench.varied_variable.cell = variable_cell(*x);
        value_of("X") = x0;
    }
};

struct QuotientCase {
    const char* function;
    double x0;
    double step;
    int status;
    double quotient;  // NO_VALUE when the status is 1
};

constexpr QuotientCase QUOTIENT_CASES[] = {
    {"X^(2)", 0.8, 0.5, 0, (1.3 * 1.3 - 0.64) / 0.5},
    {"X^(2)", 0.8, -0.25, 0, (0.55 * 0.55 - 0.64) / -0.25},
    {"ABS(X)", 0.1, -0.5, 0, (0.4 - 0.1) / -0.5},
    {"X^(2)", 0.8, 0, 1, NO_VALUE},       // no quotient at a zero step
    {"SQR(X)", -0.1, 0.5, 1, NO_VALUE},   // f undefined at x0
    {"SQR(X)", 0.1, -0.5, 1, NO_VALUE},   // f undefined at x0 + h
    // f is finite at both points, the quotient is not.
    {"1/X", 1e-300, 1e-300, 1, NO_VALUE},
};

TEST_F(NumericalDerivativeTest, DifferenceQuotientAtOneStep) {
    for (const QuotientCase& c : QUOTIENT_CASES) {
        SCOPED_TRACE(std::string(c.function) + " at " + std::to_string(c.x0) + ", step " +
                     std::to_string(c.step));
        function_at(c.function, c.x0);
        bench.derivative_step = c.step;
        double out = 0;
        EXPECT_EQ(difference_quotient(bench, DIFFERENTIATED_SLOT, out), c.status);
        EXPECT_EQ(static_cast<int>(bench.engine.engine_status), c.status);
        EXPECT_DOUBLE_EQ(out, c.quotient);
        EXPECT_EQ(value_of("X"), c.x0);  // the varied variable is put back
    }
}

TEST_F(NumericalDerivativeTest, WithoutAVariedVariableTheQuotientIsZero) {
    // y is not in f: compare_expressions varies nothing, f stays put.
    function_at("A*X", 0.8);
    bench.varied_variable.cell.reset();
    bench.derivative_step = 0.5;
    double out = NO_VALUE;
    EXPECT_EQ(difference_quotient(bench, DIFFERENTIATED_SLOT, out), 0);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(numerical_derivative(bench, DIFFERENTIATED_SLOT, out), 0);
    EXPECT_EQ(out, 0);
}

struct DerivativeCase {
    const char* function;
    double x0;
    int status;
    double rounded;  // the derivative rounded to answer_step
    double step;     // answer_step afterwards
};

constexpr DerivativeCase DERIVATIVE_CASES[] = {
    {"X^(2)", 0.8, 0, 1.6, 0.01},
    {"SIN(X)", 0.8, 0, 0.7, 0.01},      // cos 0.8 = 0.6967
    {"E^(X)", 0.8, 0, 2.23, 0.01},      // e^0.8 = 2.2255
    {"X^(3)", -0.8, 0, 1.92, 0.01},
    {"X^(3)", 1.6, 0, 7.68, 0.01},
    {"ABS(X)", -0.8, 0, -1, 0.01},
    {"SQR(X-5)", 6, 0, 0.5, 0.01},
    {"LOG(X)", 2, 0, 0.5, 0.01},
    // A corner: the quotients alternate between 1 and -1.
    {"ABS(X)", 0, 1, NO_VALUE, 0.3},
    // f undefined at the point itself, or on one side of it.
    {"SQR(X-5)", 0.8, 1, NO_VALUE, 0.3},
    {"1/X", 0, 1, NO_VALUE, 0.3},
    {"SQR(X)", 0, 1, NO_VALUE, 0.3},
};

TEST_F(NumericalDerivativeTest, LimitOfTheDifferenceQuotient) {
    for (const DerivativeCase& c : DERIVATIVE_CASES) {
        SCOPED_TRACE(std::string(c.function) + " at " + std::to_string(c.x0));
        function_at(c.function, c.x0);
        bench.shared.answer_step = 0.3;  // whatever the last search left
        double out = 0;
        ASSERT_EQ(numerical_derivative(bench, DIFFERENTIATED_SLOT, out), c.status);
        EXPECT_EQ(bench.shared.answer_step, c.step);
        if (c.status == 0) round_to_multiple(bench.shared.answer_step, out);
        EXPECT_NEAR(out, c.rounded, 1e-9);
        EXPECT_EQ(value_of("X"), c.x0);
    }
}

TEST_F(NumericalDerivativeTest, XSquaredAtZeroEightIsTheValueAtTheLastImprovement) {
    // The quotient is 1.6 + h: the search stops at h = -0.0000303 and keeps
    // the value of the step before, h = 0.000121.
    function_at("X^(2)", 0.8);
    double out = 0;
    ASSERT_EQ(numerical_derivative(bench, DIFFERENTIATED_SLOT, out), 0);
    EXPECT_NEAR(out, 1.6 + 0.497 / std::pow(4.0, 6), 1e-9);
    EXPECT_GT(out, 1.60012);
    EXPECT_LT(out, 1.60013);
}

TEST_F(NumericalDerivativeTest, TheSlotArgumentIsNotRead) {
    function_at("X^(2)", 0.8);
    compiled(3, "X^(3)");
    double out = 0;
    ASSERT_EQ(numerical_derivative(bench, 3, out), 0);
    EXPECT_NEAR(out, 1.6, 0.001);
}

struct VerdictCase {
    const char* function;
    const char* derivative;
    int index;  // of the variable of differentiation in the function's list
    int verdict;
};

// The user's derivative against the numerical one at 0.8, -0.8 and 1.6.
constexpr VerdictCase VERDICT_CASES[] = {
    {"X^(2)", "2*X", 0, EQUAL_AT_EVERY_POINT},
    {"SIN(X)", "COS(X)", 0, EQUAL_AT_EVERY_POINT},
    {"E^(X)", "E^(X)", 0, EQUAL_AT_EVERY_POINT},
    {"X^(3)", "3*X", 0, EQUAL_AT_NO_POINT},
    {"X^(3)", "3*X^(2)", 0, EQUAL_AT_EVERY_POINT},
    {"ABS(X)", "1", 0, EQUAL_AT_SOME_POINTS},  // wrong at -0.8 only
    // a*x by y, which f does not contain: the index is the list's count.
    {"A*X", "0", 2, EQUAL_AT_EVERY_POINT},
    {"A*X", "A", 2, EQUAL_AT_NO_POINT},
    {"A*X", "A", 1, EQUAL_AT_EVERY_POINT},  // by x: a = 0.2
    // ln x has no derivative at -0.8, where 1/x is defined: wrong there.
    {"LOG(X)", "1/X", 0, EQUAL_AT_SOME_POINTS},
    // A derivative that fails there too counts as right there.
    {"LOG(X)", "1/X+LOG(X)-LOG(X)", 0, EQUAL_AT_EVERY_POINT},
};

TEST_F(NumericalDerivativeTest, VerdictsAgainstTheUsersDerivative) {
    for (const VerdictCase& c : VERDICT_CASES) {
        SCOPED_TRACE(std::string(c.function) + " against " + c.derivative);
        compiled(DIFFERENTIATED_SLOT, c.function);
        compiled(RIGHT_SIDE_SLOT, c.derivative);
        EXPECT_EQ(compare_expressions(bench, c.index, numerical_derivative), c.verdict);
    }
    EXPECT_EQ(platform.bytes_read, 0);  // no case asked the user anything
}

TEST_F(NumericalDerivativeTest, OutsideTheDomainTheUserGivesAValue) {
    // Both sides fail at 0.8, -0.8 and 1.6; the check is made at x = 6.
    compiled(DIFFERENTIATED_SLOT, "SQR(X-5)");
    compiled(RIGHT_SIDE_SLOT, "(1)/(2*SQR(X-5))");
    platform.type_text("6");
    platform.type({KEY_ENTER});
    EXPECT_EQ(compare_expressions(bench, 0, numerical_derivative), EQUAL_AT_EVERY_POINT);
    EXPECT_EQ(value_of("X"), 6);
    EXPECT_EQ(platform.bells, 1);  // the question came with the bell
}

}  // namespace
}  // namespace workbench
