// The numerical derivative: the difference quotient at one step and its
// limit as the step goes to 0 on plain functions, then the derivative
// check's binding of it to slot 0 and the varied variable, alone and in the
// comparison with a derivative the user wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "shell/key_codes.h"
#include "shell/screen_description.h"
#include "tools/compare_expressions.h"
#include "tools/numeric/numerical_derivative.h"
#include "tools/numerical_derivative.h"
#include "parameter_screen.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using numeric::Approximation;
using numeric::LimitSettings;
using testing::WorkbenchFixture;

constexpr double PRECISION = 0.0001;  // the workbench's own

using Real = double (*)(double);

// f as the evaluator computes a formula: undefined where not finite.
numeric::Function where_finite(Real f) {
    return [f](double x) -> std::optional<double> {
        const double value = f(x);
        if (!std::isfinite(value)) return std::nullopt;
        return value;
    };
}

struct QuotientCase {
    const char* function;
    Real f;
    double x0;
    double step;
    std::optional<double> quotient;
};

TEST(DifferenceQuotient, AtOneStep) {
    const QuotientCase cases[] = {
        {"x^2", [](double x) { return x * x; }, 0.8, 0.5, (1.3 * 1.3 - 0.64) / 0.5},
        {"x^2", [](double x) { return x * x; }, 0.8, -0.25, (0.55 * 0.55 - 0.64) / -0.25},
        {"|x|", [](double x) { return std::fabs(x); }, 0.1, -0.5, (0.4 - 0.1) / -0.5},
        // No quotient at a zero step.
        {"x^2", [](double x) { return x * x; }, 0.8, 0, std::nullopt},
        // f undefined at x0, or at x0 + h.
        {"sqrt x", [](double x) { return std::sqrt(x); }, -0.1, 0.5, std::nullopt},
        {"sqrt x", [](double x) { return std::sqrt(x); }, 0.1, -0.5, std::nullopt},
        // f is finite at both points, the quotient is not.
        {"1/x", [](double x) { return 1 / x; }, 1e-300, 1e-300, std::nullopt},
    };
    for (const QuotientCase& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " at " + std::to_string(c.x0) + ", step " +
                     std::to_string(c.step));
        const std::optional<double> quotient =
            numeric::difference_quotient(where_finite(c.f), c.x0, c.step);
        ASSERT_EQ(quotient.has_value(), c.quotient.has_value());
        if (quotient) {
            EXPECT_DOUBLE_EQ(*quotient, *c.quotient);
        }
    }
}

TEST(DifferenceQuotient, FIsTakenAtX0FirstAndNotBeyondAFailure) {
    std::vector<double> points;
    const numeric::Function root = [&](double x) -> std::optional<double> {
        points.push_back(x);
        if (x < 0) return std::nullopt;
        return std::sqrt(x);
    };
    numeric::difference_quotient(root, 1, 0.5);
    EXPECT_EQ(points, (std::vector<double>{1, 1.5}));
    points.clear();
    numeric::difference_quotient(root, -1, 0.5);
    EXPECT_EQ(points, (std::vector<double>{-1}));
}

struct DerivativeCase {
    const char* function;
    Real f;
    bool trigonometric;
    double x0;
    std::optional<double> rounded;  // the derivative rounded to its step
};

TEST(NumericalDerivative, LimitOfTheDifferenceQuotient) {
    const DerivativeCase cases[] = {
        {"x^2", [](double x) { return x * x; }, false, 0.8, 1.6},
        {"sin x", [](double x) { return std::sin(x); }, true, 0.8, 0.7},  // cos 0.8 = 0.6967
        {"e^x", [](double x) { return std::exp(x); }, false, 0.8, 2.23},  // e^0.8 = 2.2255
        {"x^3", [](double x) { return x * x * x; }, false, -0.8, 1.92},
        {"x^3", [](double x) { return x * x * x; }, false, 1.6, 7.68},
        {"|x|", [](double x) { return std::fabs(x); }, false, -0.8, -1},
        {"sqrt(x - 5)", [](double x) { return std::sqrt(x - 5); }, false, 6, 0.5},
        {"ln x", [](double x) { return std::log(x); }, false, 2, 0.5},
        // A corner: the quotients alternate between 1 and -1.
        {"|x|", [](double x) { return std::fabs(x); }, false, 0, std::nullopt},
        // f undefined at the point itself, or on one side of it.
        {"sqrt(x - 5)", [](double x) { return std::sqrt(x - 5); }, false, 0.8, std::nullopt},
        {"1/x", [](double x) { return 1 / x; }, false, 0, std::nullopt},
        {"sqrt x", [](double x) { return std::sqrt(x); }, false, 0, std::nullopt},
    };
    for (const DerivativeCase& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " at " + std::to_string(c.x0));
        const LimitSettings settings{.precision = PRECISION, .trigonometric = c.trigonometric};
        const std::optional<Approximation> derivative =
            numeric::numerical_derivative(where_finite(c.f), c.x0, settings);
        ASSERT_EQ(derivative.has_value(), c.rounded.has_value());
        if (!derivative) continue;
        EXPECT_EQ(derivative->step, 0.01);
        double value = derivative->value;
        EXPECT_NEAR(round_to_multiple(derivative->step, value), *c.rounded, 1e-9);
    }
}

TEST(NumericalDerivative, XSquaredAtZeroEightIsTheValueAtTheLastImprovement) {
    // The quotient is 1.6 + h: the search stops at h = -0.0000303 and keeps
    // the value of the step before, h = 0.000121.
    const std::optional<Approximation> derivative = numeric::numerical_derivative(
        where_finite([](double x) { return x * x; }), 0.8, LimitSettings{.precision = PRECISION});
    ASSERT_TRUE(derivative);
    EXPECT_NEAR(derivative->value, 1.6 + 0.497 / std::pow(4.0, 6), 1e-9);
    EXPECT_GT(derivative->value, 1.60012);
    EXPECT_LT(derivative->value, 1.60013);
}

// The derivative check's left side: the function compiled into slot 0.
class NumericalDerivativeTest : public ::testing::Test, protected WorkbenchFixture {
protected:
    void SetUp() override {
        testing::show_parameter_screen(bench);
    }
    // f in slot 0, and x set to x0.
    double& function_at(const std::string& function, double x0) {
        compiled(DIFFERENTIATED_SLOT, function);
        double& x = value_of("X");
        x = x0;
        return x;
    }
};

TEST_F(NumericalDerivativeTest, TheVariedVariableIsPutBackAndAnswerStepSetOnlyOnSuccess) {
    const struct {
        const char* function;
        double x0;
        std::optional<double> rounded;  // the derivative rounded to answer_step
        double step;     // answer_step afterwards
    } cases[] = {
        {"X^(2)", 0.8, 1.6, 0.01},
        // Whether f is trigonometric is read off slot 0's code.
        {"SIN(X)", 0.8, 0.7, 0.01},
        {"ABS(X)", 0, std::nullopt, 0.3},
        {"SQR(X-5)", 0.8, std::nullopt, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " at " + std::to_string(c.x0));
        double& x = function_at(c.function, c.x0);
        bench.answer_step = 0.3;  // whatever the last search left
        std::optional<double> out = numerical_derivative(bench, DIFFERENTIATED_SLOT, x);
        ASSERT_EQ(out.has_value(), c.rounded.has_value());
        EXPECT_EQ(bench.answer_step, c.step);
        if (out) {
            EXPECT_NEAR(round_to_multiple(bench.answer_step, *out), *c.rounded, 1e-9);
        }
        EXPECT_EQ(x, c.x0);
    }
}

TEST_F(NumericalDerivativeTest, WithoutAVariedVariableTheDerivativeIsZero) {
    // y is not in f: compare_expressions varies a spare real that f does
    // not read, and f stays put.
    function_at("A*X", 0.8);
    double spare = 0.8;
    EXPECT_EQ(numerical_derivative(bench, DIFFERENTIATED_SLOT, spare), 0.0);
    EXPECT_EQ(spare, 0.8);
    EXPECT_EQ(value_of("X"), 0.8);
}

TEST_F(NumericalDerivativeTest, TheSlotArgumentIsNotRead) {
    double& x = function_at("X^(2)", 0.8);
    compiled(3, "X^(3)");
    const std::optional<double> out = numerical_derivative(bench, 3, x);
    ASSERT_TRUE(out);
    EXPECT_NEAR(*out, 1.6, 0.001);
}

struct VerdictCase {
    const char* function;
    const char* derivative;
    int index;  // of the variable of differentiation in the function's list
    Comparison verdict;
};

// The user's derivative against the numerical one at 0.8, -0.8 and 1.6.
constexpr VerdictCase VERDICT_CASES[] = {
    {"X^(2)", "2*X", 0, Comparison::EqualAtEveryPoint},
    {"SIN(X)", "COS(X)", 0, Comparison::EqualAtEveryPoint},
    {"E^(X)", "E^(X)", 0, Comparison::EqualAtEveryPoint},
    {"X^(3)", "3*X", 0, Comparison::EqualAtNoPoint},
    {"X^(3)", "3*X^(2)", 0, Comparison::EqualAtEveryPoint},
    {"ABS(X)", "1", 0, Comparison::EqualAtSomePoints},  // wrong at -0.8 only
    // a*x by y, which f does not contain: the index is the list's count.
    {"A*X", "0", 2, Comparison::EqualAtEveryPoint},
    {"A*X", "A", 2, Comparison::EqualAtNoPoint},
    {"A*X", "A", 1, Comparison::EqualAtEveryPoint},  // by x: a = 0.2
    // ln x has no derivative at -0.8, where 1/x is defined: wrong there.
    {"LOG(X)", "1/X", 0, Comparison::EqualAtSomePoints},
    // A derivative that fails there too counts as right there.
    {"LOG(X)", "1/X+LOG(X)-LOG(X)", 0, Comparison::EqualAtEveryPoint},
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
    EXPECT_EQ(compare_expressions(bench, 0, numerical_derivative), Comparison::EqualAtEveryPoint);
    EXPECT_EQ(value_of("X"), 6);
    EXPECT_EQ(platform.bells, 1);  // the question came with the bell
}

}  // namespace
}  // namespace workbench
