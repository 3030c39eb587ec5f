#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/formula_engine.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using testing::WorkbenchFixture;

constexpr double SQRT_PI = 1.7724538509055160273;  // Γ(1/2)
constexpr double HALF_PI = 1.5707963267949;        // the arccotangent's pi/2

class EvaluatorTest : public ::testing::Test, protected WorkbenchFixture {
protected:
    // Compiles `text` into `slot`; the test stops if it does not compile.
    void compile(std::string_view text, int slot = 0) {
        bench.linear_text = std::string(text);
        ASSERT_EQ(compile_formula(bench, slot), STATUS_OK) << text;
    }
    void set(std::string_view name, double value) {
        const std::optional<int> index = find_variable(bench.engine.variables, name);
        ASSERT_TRUE(index.has_value()) << name;
        variable_value(bench.engine, *index) = value;
    }
    int evaluate(int slot = 0) { return evaluate_formula(bench, slot, result); }

    double result = 0.0;
};

// Checks the outcome of an evaluation: a value, or the failure.
void expect_outcome(int returned, double result, std::uint8_t status,
                    std::optional<double> expected, const std::string& what) {
    if (!expected) {
        EXPECT_EQ(returned, 1) << what;
        EXPECT_EQ(result, NO_VALUE) << what;
        EXPECT_EQ(status, STATUS_EVALUATION_FAILED) << what;
        return;
    }
    EXPECT_EQ(returned, 0) << what;
    EXPECT_EQ(status, STATUS_OK) << what;
    // A few units in the last place, relative to the value.
    EXPECT_NEAR(result, *expected, 4e-15 * std::max(1.0, std::fabs(*expected))) << what;
}

// --- The table of formulas ------------------------------------------------

constexpr std::optional<double> FAILS = std::nullopt;

struct Case {
    std::string_view text;  // as the translator writes it
    std::vector<std::pair<std::string_view, double>> variables;
    std::optional<double> value;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        // No code at all: the value is the cell's own.
        {"5", {}, 5.0},
        {"X", {{"X", -2.5}}, -2.5},
        {"P", {}, 3.1415926535898},
        {"E", {}, 2.7182818284588},
        // Arithmetic, precedence and association.
        {"1+2*3", {}, 7.0},
        {"2^3^2", {}, 64.0},
        {"-2^2", {}, -4.0},
        {"(-2)^2", {}, 4.0},
        {"X^(2)+1", {{"X", 3.0}}, 10.0},
        {"(A)/(B)", {{"A", 1.0}, {"B", 8.0}}, 0.125},
        {"ABS(X-5)", {{"X", 2.0}}, 3.0},
        {"(SIN(X))/(X)", {{"X", 0.5}}, std::sin(0.5) / 0.5},
        {"(1)/(S*SQR(2*P))*EXP(-((X-M)^(2))/(2*S^(2)))",
         {{"S", 2.0}, {"X", 1.0}, {"M", 0.0}},
         1.0 / (2.0 * std::sqrt(2.0 * 3.1415926535898)) * std::exp(-1.0 / 8.0)},
        // The divisions and logarithms that have no value.
        {"1/0", {}, FAILS},
        {"0/0", {}, FAILS},
        {"1/(X-X)", {{"X", 7.0}}, FAILS},
        {"LOG(0)", {}, FAILS},
        {"LOG(-1)", {}, FAILS},
        {"LOG(E)", {}, std::log(2.7182818284588)},
        {"(2)&(8)", {}, 3.0},
        {"(10)&(X)", {{"X", 0.001}}, std::log(0.001) / std::log(10.0)},
        {"(1)&(5)", {}, FAILS},   // log to the base 1
        {"(0)&(5)", {}, FAILS},   // ln 5 / ln 0 would be a finite 0
        {"(-2)&(4)", {}, FAILS},
        {"(2)&(0)", {}, FAILS},
        {"(2)&(-4)", {}, FAILS},
        // Roots and powers.
        {"SQR(-1)", {}, FAILS},
        {"SQR(2)", {}, std::sqrt(2.0)},
        {"(3)$(-8)", {}, -2.0},   // the cube root keeps the sign
        {"(3)$(8)", {}, 2.0},
        {"(5)$(-32)", {}, -2.0},
        {"(0)$(8)", {}, FAILS},
        {"(-16)^(1/4)", {}, FAILS},  // an even root of a negative number
        {"(16)^(1/4)", {}, 2.0},
        {"(-8)^(1/3)", {}, FAILS},   // only the odd root takes a negative radicand
        {"(-2)^3", {}, -8.0},
        {"2^(-3)", {}, 0.125},
        {"(-2)^(-3)", {}, -0.125},
        {"X^(17)", {{"X", -1.5}}, std::pow(-1.5, 17.0)},
        {"X^(2.5)", {{"X", -4.0}}, FAILS},
        {"0^(-1)", {}, FAILS},
        {"0^(-2)", {}, FAILS},
        {"0^0", {}, 1.0},
        {"0^2", {}, 0.0},
        // Trigonometry and the inverse functions.
        {"SIN(P/2)", {}, 1.0},
        {"CTG(0)", {}, FAILS},
        {"CTG(X)", {{"X", 0.5}}, 1.0 / std::tan(0.5)},
        {"TAN(X)", {{"X", 1.0}}, std::tan(1.0)},
        {"ASN(2)", {}, FAILS},
        {"ASN(1)", {}, std::asin(1.0)},
        {"ACS(-1.5)", {}, FAILS},
        {"ACS(-1)", {}, std::acos(-1.0)},
        {"ATN(1)", {}, std::atan(1.0)},
        {"ACT(0)", {}, HALF_PI},
        {"ACT(1)", {}, HALF_PI - std::atan(1.0)},
        // Overflow fails; an exponential that underflows is 0.
        {"1E99*1E99*1E99*1E99", {}, FAILS},
        {"EXP(1000)", {}, FAILS},
        {"EXP(-1000)", {}, 0.0},
        {"10^(400)", {}, FAILS},
        // The gamma function, exact where it is an integer.
        {"GAM(5)", {}, 24.0},
        {"GAM(1)", {}, 1.0},
        {"GAM(0.5)", {}, SQRT_PI},
        {"GAM(-0.5)", {}, -2.0 * SQRT_PI},
        {"GAM(X)", {{"X", 4.5}}, 3.5 * 2.5 * 1.5 * 0.5 * SQRT_PI},
        {"GAM(0)", {}, FAILS},
        {"GAM(-1)", {}, FAILS},
        {"GAM(-20)", {}, FAILS},
        {"GAM(143)", {}, std::tgamma(143.0)},
        {"GAM(171)", {}, std::tgamma(171.0)},
        {"GAM(172)", {}, FAILS},
        {"GAM(200)", {}, FAILS},
        // A failure anywhere in the code fails the whole formula.
        {"1+SQR(X)*0", {{"X", -4.0}}, FAILS},
        {"ABS(GAM(X))+1", {{"X", -3.0}}, FAILS},
    };
    return table;
}

TEST_F(EvaluatorTest, EvaluatesTheTableOfFormulas) {
    for (const Case& c : cases()) {
        compile(c.text);
        for (const auto& [name, value] : c.variables) set(name, value);
        const int returned = evaluate();
        expect_outcome(returned, result, bench.engine.engine_status, c.value, std::string(c.text));
    }
}

// Small whole exponents are multiplied out rather than left to pow; the
// results must still agree with pow to a few units in the last place.
TEST_F(EvaluatorTest, WholePowersAgreeWithPow) {
    const double bases[] = {-3.7, -1.1, -0.5, 0.3, 0.9, 1.0001, 2.5, 7.0, 1e10};
    for (int n = -16; n <= 16; ++n) {
        compile("X^(" + std::to_string(n) + ")");
        for (double x : bases) {
            set("X", x);
            const double expected = std::pow(x, n);
            if (!std::isfinite(expected)) {
                EXPECT_EQ(evaluate(), 1) << x << "^" << n;
                continue;
            }
            ASSERT_EQ(evaluate(), 0) << x << "^" << n;
            EXPECT_NEAR(result, expected, 8e-15 * std::fabs(expected)) << x << "^" << n;
        }
    }
}

// The arccotangent's pi/2 is the stored 1.5707963267949, not the nearest
// double to pi/2, which lies closer than the table's tolerance.
TEST_F(EvaluatorTest, ArccotangentUsesTheStoredHalfPi) {
    compile("ACT(X)");
    set("X", 0.0);
    ASSERT_EQ(evaluate(), 0);
    EXPECT_EQ(result, 1.5707963267949);
    EXPECT_NE(result, std::acos(0.0));
}

TEST_F(EvaluatorTest, GammaAtAnIntegerShowsAsThatInteger) {
    compile("GAM(5)");
    ASSERT_EQ(evaluate(), 0);
    EXPECT_EQ(round_to_precision(bench, result), 24.0);
}

// --- The gamma cache ------------------------------------------------------

TEST_F(EvaluatorTest, GammaCacheAnswersAnUnchangedArgument) {
    compile("GAM(X)+1");
    set("X", 5.0);
    ASSERT_EQ(evaluate(), 0);
    EXPECT_TRUE(bench.evaluator.gamma_cached);
    EXPECT_EQ(bench.evaluator.gamma_argument, 5.0);
    EXPECT_EQ(bench.evaluator.gamma_value, 24.0);

    // A cached value that gamma would not give shows that it was not recomputed.
    bench.evaluator.gamma_value = 100.0;
    ASSERT_EQ(evaluate(), 0);
    EXPECT_EQ(result, 101.0);

    set("X", 4.0);
    ASSERT_EQ(evaluate(), 0);
    EXPECT_EQ(result, 7.0);
    EXPECT_EQ(bench.evaluator.gamma_argument, 4.0);
    EXPECT_EQ(bench.evaluator.gamma_value, 6.0);
}

TEST_F(EvaluatorTest, GammaCacheIsSharedByAllSlots) {
    compile("GAM(X)", 0);
    compile("2*GAM(3)", 1);
    set("X", 3.0);
    ASSERT_EQ(evaluate(0), 0);
    bench.evaluator.gamma_value = 10.0;
    ASSERT_EQ(evaluate(1), 0);
    EXPECT_EQ(result, 20.0);
}

TEST_F(EvaluatorTest, GammaCacheKeepsItsValueOverAFailure) {
    compile("GAM(X)");
    set("X", 5.0);
    ASSERT_EQ(evaluate(), 0);
    set("X", -2.0);
    EXPECT_EQ(evaluate(), 1);
    EXPECT_EQ(bench.evaluator.gamma_argument, 5.0);
    EXPECT_EQ(bench.evaluator.gamma_value, 24.0);
    // The failing argument is tried afresh, and fails again.
    EXPECT_EQ(evaluate(), 1);
}

TEST_F(EvaluatorTest, GammaCacheStartsEmpty) {
    // An argument equal to the zero-initialised fields must still be a pole.
    compile("GAM(0)");
    EXPECT_FALSE(bench.evaluator.gamma_cached);
    EXPECT_EQ(evaluate(), 1);
}

// --- Around a failure -----------------------------------------------------

TEST_F(EvaluatorTest, GoodEvaluationRightAfterAFailedOne) {
    compile("1/X");
    set("X", 0.0);
    EXPECT_EQ(evaluate(), 1);
    EXPECT_EQ(result, NO_VALUE);
    EXPECT_EQ(bench.engine.engine_status, STATUS_EVALUATION_FAILED);

    set("X", 4.0);
    EXPECT_EQ(evaluate(), 0);
    EXPECT_EQ(result, 0.25);
    EXPECT_EQ(bench.engine.engine_status, STATUS_OK);
}

TEST_F(EvaluatorTest, FailureChangesOnlyTemporaryCells) {
    compile("X+Y*2+SQR(X)");
    set("X", -1.0);
    set("Y", 3.0);
    const auto before = bench.engine.cells;
    EXPECT_EQ(evaluate(), 1);
    for (int cell = 0; cell < FIRST_TEMPORARY_CELL; ++cell)
        ASSERT_EQ(bench.engine.cells[cell], before[cell]) << "cell " << cell;
}

TEST_F(EvaluatorTest, SlotsSharingTemporariesEvaluateInTurn) {
    compile("X*X+1", 0);
    compile("(X+2)*(X+3)", 1);
    set("X", 2.0);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(evaluate(0), 0);
        EXPECT_EQ(result, 5.0);
        ASSERT_EQ(evaluate(1), 0);
        EXPECT_EQ(result, 20.0);
    }
}

TEST_F(EvaluatorTest, SlotThatDidNotCompileFails) {
    compile("X+1");
    bench.linear_text = "(X+1";
    ASSERT_EQ(compile_formula(bench, 0), STATUS_PARENTHESES);
    EXPECT_EQ(evaluate(), 1);
    EXPECT_EQ(result, NO_VALUE);
    EXPECT_EQ(bench.engine.engine_status, STATUS_EVALUATION_FAILED);
}

// --- Rounding -------------------------------------------------------------

TEST_F(EvaluatorTest, RoundsToThePrecision) {
    const std::vector<std::pair<double, double>> table = {
        {2.00004, 2.0},   {2.00006, 2.0001},   {-2.00004, -2.0},
        {-2.00006, -2.0001}, {0.00004, 0.0}, {-0.00016, -0.0002},
        {1234.56789, 1234.5679},
    };
    for (const auto& [x, rounded] : table) {
        double value = x;
        double& returned = round_to_precision(bench, value);
        EXPECT_EQ(&returned, &value);
        EXPECT_DOUBLE_EQ(value, rounded) << x;
    }
    bench.precision = 0.01;
    double value = 3.14159;
    EXPECT_DOUBLE_EQ(round_to_precision(bench, value), 3.14);
}

TEST(RoundToMultiple, RoundsHalfwayUp) {
    struct Row {
        double step, x, rounded;
    };
    const std::vector<Row> table = {
        {0.5, 1.26, 1.5}, {0.5, 1.24, 1.0}, {10.0, 14.9, 10.0}, {10.0, 15.0, 20.0},
        {10.0, -15.0, -10.0}, {10.0, -15.1, -20.0}, {0.01, 2.718281828, 2.72},
    };
    for (const Row& row : table) {
        double value = row.x;
        double& returned = round_to_multiple(row.step, value);
        EXPECT_EQ(&returned, &value);
        EXPECT_DOUBLE_EQ(value, row.rounded) << row.step << " " << row.x;
    }
}

// --- Trigonometric formulas -----------------------------------------------

TEST_F(EvaluatorTest, TellsFormulasWithTrigonometricFunctions) {
    const std::vector<std::pair<std::string_view, int>> table = {
        {"SIN(X)", 1}, {"X+COS(X)", 1}, {"2*TAN(X)", 1}, {"CTG(X)", 1},
        {"SIN(X)+1+2+3", 1},  // the first entry of several
        {"ASN(X)+ACS(X)", 0}, {"ATN(X)*ACT(X)", 0}, {"X^(2)+1", 0}, {"X", 0}, {"5", 0},
    };
    for (const auto& [text, trig] : table) {
        compile(text);
        EXPECT_EQ(formula_has_trig(bench, 0), trig) << text;
    }
}

}  // namespace
}  // namespace workbench
