#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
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
        ASSERT_EQ(compile_formula(bench, text, slot), EngineStatus::Ok) << text;
    }
    void set(std::string_view name, double value) {
        const std::optional<int> index = find_variable(bench.engine.variables, name);
        ASSERT_TRUE(index.has_value()) << name;
        variable_value(bench.engine, *index) = value;
    }
    // 0 with the value in `result`, or 1 with NO_VALUE there.
    int evaluate(int slot = 0) {
        const std::optional<double> value = evaluate_formula(bench, slot);
        result = value.value_or(NO_VALUE);
        return value ? 0 : 1;
    }
    const FormulaRecord& record(int slot = 0) { return bench.engine.slot(slot); }

    double result = 0.0;
};

// Checks the outcome of an evaluation: a value, or the failure.
void expect_outcome(int returned, double result, EngineStatus status,
                    std::optional<double> expected, const std::string& what) {
    if (!expected) {
        EXPECT_EQ(returned, 1) << what;
        EXPECT_EQ(result, NO_VALUE) << what;
        EXPECT_EQ(status, EngineStatus::EvaluationFailed) << what;
        return;
    }
    EXPECT_EQ(returned, 0) << what;
    EXPECT_EQ(status, EngineStatus::Ok) << what;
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
    EXPECT_EQ(bench.engine.engine_status, EngineStatus::EvaluationFailed);

    set("X", 4.0);
    EXPECT_EQ(evaluate(), 0);
    EXPECT_EQ(result, 0.25);
    EXPECT_EQ(bench.engine.engine_status, EngineStatus::Ok);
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
    ASSERT_EQ(compile_formula(bench, "(X+1", 0), EngineStatus::Parentheses);
    EXPECT_EQ(evaluate(), 1);
    EXPECT_EQ(result, NO_VALUE);
    EXPECT_EQ(bench.engine.engine_status, EngineStatus::EvaluationFailed);
}

// --- The prepared code -------------------------------------------------------

// The value, or NO_VALUE, and the returned code, of one evaluation.
struct Outcome {
    int returned;
    double value;
    EngineStatus status;
};

class PreparedCodeTest : public EvaluatorTest {
protected:
    Outcome outcome(int slot = 0) {
        const int returned = evaluate(slot);
        return {returned, result, bench.engine.engine_status};
    }
    // The same evaluation with the code entries run as they are.
    Outcome outcome_of_code_entries(int slot = 0) {
        PreparedCode& prepared = bench.engine.slot(slot).prepared;
        const PreparedCode kept = prepared;
        prepared = PreparedCode{};
        const Outcome plain = outcome(slot);
        prepared = kept;
        return plain;
    }
    const PreparedCode& prepared(int slot = 0) { return bench.engine.slot(slot).prepared; }
    // The steps the runs written out step by step run otherwise than the rest.
    int steps_taking_the_value_two_before() {
        int count = 0;
        for (int k = 0; k < prepared().count; ++k)
            count += prepared().steps[k].written_out != prepared().steps[k].operation;
        return count;
    }
    void set_if_named(std::string_view name, double value) {
        if (find_variable(bench.engine.variables, name)) set(name, value);
    }
};

void expect_same(const Outcome& prepared, const Outcome& plain, const std::string& what) {
    EXPECT_EQ(prepared.returned, plain.returned) << what;
    EXPECT_EQ(prepared.status, plain.status) << what;
    // To the last bit, the sign of 0 included.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(prepared.value), std::bit_cast<std::uint64_t>(plain.value))
        << what << ": " << prepared.value << " against " << plain.value;
}

// Formulas with constant parts and chains of steps, at arguments inside and
// outside their domains: the prepared code gives what the code entries give.
TEST_F(PreparedCodeTest, GivesWhatTheCodeEntriesGive) {
    const std::vector<std::string_view> formulas = {
        "X^(2)+1", "(SIN(X))/(X)", "(1)/(S*SQR(2*P))*EXP(-((X-M)^(2))/(2*S^(2)))",
        "2*X^(10)-3*X^(9)+X^(8)+4*X^(7)-5*X^(6)+2*X^(5)+7*X^(4)-X^(3)+6*X^(2)-8*X+9",
        "(((((((((2*X-3)*X+1)*X+4)*X-5)*X+2)*X+7)*X-1)*X+6)*X-8)*X+9",
        "(SQR(1+SQR(X^(2)+1)))/(1+(1)/(1+X))",
        "X^(-3)", "X^(0)", "X^(16)", "X^(17)", "X^(1/2)", "X^(2.5)", "(X-1)^(2*3)", "2^X", "X^X",
        "(2)^(1/X)", "(3)$(X-8)", "(X)$(8)", "(2)&(X)", "(X)&(2)", "SIN(P/6)*X", "X-(2-2)",
        "X*(0*(-1))", "(1)/(X*(0*(-1)))", "1-X/(3-3)", "E^(X)", "EXP(X)*LOG(X)", "TAN(X)+CTG(X)",
        "ASN(X)+ACS(X)+ATN(X)+ACT(X)", "ABS(-X)*(-X)", "GAM(X)+GAM(2+1)", "X^(2)^(3)",
        "(X+1)*(X+2)*(X+3)-(X+4)/(X+5)",
    };
    const double arguments[] = {-3.0, -1.0, -0.5, -0.0, 0.0, 0.25, 1.0, 2.0, 7.5, 1e10, 1e300};
    for (const std::string_view text : formulas) {
        compile(text);
        ASSERT_TRUE(prepared().ready) << text;
        set_if_named("S", 1.5);
        set_if_named("M", 0.3);
        for (const double x : arguments) {
            set_if_named("X", x);
            const std::string what = std::string(text) + " at " + std::to_string(x);
            expect_same(outcome(), outcome_of_code_entries(), what);
        }
    }
}

TEST_F(PreparedCodeTest, ConstantPartsAreWorkedOutOnce) {
    compile("(1)/(S*SQR(2*P))*EXP(-((X-M)^(2))/(2*S^(2)))");
    // 2*P and its root go (12 entries, 10 steps), and -(X-M)^2 and 2*S^2
    // run as one step each; the code entries stay as compiled.
    EXPECT_EQ(record().code_count, 12);
    EXPECT_EQ(prepared().count, 7);
    compile("X*(2*3+1)");
    EXPECT_EQ(prepared().count, 1);
    set("X", 2.0);
    ASSERT_EQ(evaluate(), 0);
    EXPECT_EQ(result, 14.0);
    // A formula that is all constant has no steps left.
    compile("(1+2)*P");
    EXPECT_EQ(prepared().count, 0);
    ASSERT_EQ(evaluate(), 0);
    EXPECT_EQ(result, 3.0 * 3.1415926535898);
}

// A constant part with no value is left to the evaluation, which fails as
// it always did; the compilation itself succeeds.
TEST_F(PreparedCodeTest, ConstantPartsWithoutValueStillFail) {
    for (const std::string_view text : {"1/0", "LOG(0)", "X+1/0", "X*LOG(0)", "SQR(-1)*X",
                                        "(1)&(5)+X", "0^(-1)", "1E99*1E99*1E99*1E99+X"}) {
        compile(text);
        set_if_named("X", 1.0);
        const Outcome got = outcome();
        EXPECT_EQ(got.returned, 1) << text;
        EXPECT_EQ(got.value, NO_VALUE) << text;
        EXPECT_EQ(got.status, EngineStatus::EvaluationFailed) << text;
    }
}

// The gamma function runs at evaluation only: its cache shows what the
// evaluations asked for, not what the compiler saw.
TEST_F(PreparedCodeTest, GammaIsNotWorkedOutAtCompilation) {
    compile("GAM(2*2)+X");
    EXPECT_FALSE(bench.evaluator.gamma_cached);
    EXPECT_EQ(prepared().count, 2);  // 2*2 goes, the gamma function stays
    set("X", 1.0);
    ASSERT_EQ(evaluate(), 0);
    EXPECT_EQ(result, 7.0);
    EXPECT_TRUE(bench.evaluator.gamma_cached);
    EXPECT_EQ(bench.evaluator.gamma_argument, 4.0);
    bench.evaluator.gamma_value = 100.0;  // answered from the cache from now on
    ASSERT_EQ(evaluate(), 0);
    EXPECT_EQ(result, 101.0);
}

// A tool that steps "P" or "E" as its own argument changes them; values
// worked out from them are then not used.
TEST_F(PreparedCodeTest, SteppedBuiltInConstantsAreReadAfresh) {
    compile("X*(2*P)");
    set("X", 3.0);
    ASSERT_EQ(evaluate(), 0);
    EXPECT_EQ(result, 3.0 * (2.0 * 3.1415926535898));
    variable_value(bench.engine, VARIABLE_PI) = 0.5;
    ASSERT_EQ(evaluate(), 0);
    EXPECT_EQ(result, 3.0);
    variable_value(bench.engine, VARIABLE_PI) = BUILT_IN_PI;
    ASSERT_EQ(evaluate(), 0);
    EXPECT_EQ(result, 3.0 * (2.0 * 3.1415926535898));
}

// The same for short code and for a built-in stepped as the argument handed
// on (evaluate_slot_at): whatever the run, the value is that of the code
// entries at the stepped value, and the folded values again once it is back.
TEST_F(PreparedCodeTest, SteppedBuiltInsAreReadAfreshByEveryRun) {
    const std::string_view texts[] = {"X*(2*P)", "(SIN(X))/(X)*(2*P)", "SIN(X)*(2*P)+E^(2)*X", "X*E^(2)+X"};
    for (const std::string_view text : texts) {
        compile(text);
        ASSERT_TRUE(prepared().uses_built_ins) << text;
        set("X", 0.75);
        for (const int built_in : {VARIABLE_PI, VARIABLE_E})
            for (const double value : {0.5, -0.0, 2.0, built_in == VARIABLE_PI ? BUILT_IN_PI : BUILT_IN_E}) {
                const std::string what = std::string(text) + " at " + std::to_string(value);
                double& cell = variable_value(bench.engine, built_in);
                const Evaluation at = evaluate_slot_at(bench, 0, cell, value);
                const Outcome stepped{at.failed, at.value, bench.engine.engine_status};
                expect_same(stepped, outcome_of_code_entries(), what + ", handed on");
                expect_same(outcome(), outcome_of_code_entries(), what);
            }
    }
}

// More folded values than a slot has cells for: the code entries run.
TEST_F(PreparedCodeTest, TooManyFoldedValuesRunTheCodeEntries) {
    std::string text = "X*(1+1)";
    for (int k = 2; k <= FOLDED_CELLS_PER_SLOT + 1; ++k) text += "+X*(1+" + std::to_string(k) + ")";
    compile(text);
    EXPECT_FALSE(prepared().ready);
    set("X", 2.0);
    ASSERT_EQ(evaluate(), 0);
    const int n = FOLDED_CELLS_PER_SLOT + 1;
    EXPECT_EQ(result, 2.0 * (n * (n + 1) / 2 + n));
}

// Each slot keeps its own folded values.
TEST_F(PreparedCodeTest, SlotsKeepTheirOwnFoldedValues) {
    compile("X+(1+1)", 0);
    compile("X+(1+2)", 1);
    set("X", 10.0);
    ASSERT_EQ(evaluate(0), 0);
    EXPECT_EQ(result, 12.0);
    ASSERT_EQ(evaluate(1), 0);
    EXPECT_EQ(result, 13.0);
}

// --- Pairs of steps run as one ---------------------------------------------

// Every pair the prepared code joins: a first operation (on the previous
// step's value, here SIN(X) or SIN(X)*Y, and Y, or on two cells) and a second
// one (with Z, or alone). `steps` is what the prepared code must come to.
struct PairFormula {
    std::string text;
    int steps;
};

std::vector<PairFormula> pair_formulas() {
    const std::vector<std::pair<std::string, int>> firsts = {
        {"SIN(X)*Y", 2}, {"Y*SIN(X)", 2}, {"SIN(X)+Y", 2}, {"Y+SIN(X)", 2},
        {"SIN(X)-Y", 2}, {"Y-SIN(X)", 2}, {"Y^(2)", 1},    {"(SIN(X)*Y)^(2)", 3},
    };
    const std::vector<std::pair<std::string, std::string>> seconds = {
        {"(", ")+Z"}, {"Z+(", ")"}, {"(", ")-Z"}, {"Z-(", ")"}, {"(", ")*Z"}, {"Z*(", ")"}, {"SQR(", ")"},
    };
    std::vector<PairFormula> formulas;
    for (const auto& [first, steps] : firsts)
        for (const auto& [before, after] : seconds) formulas.push_back({before + first + after, steps});
    for (const std::string cells : {"X+Y", "X-Y", "X*Y"})
        for (const std::string& text : {"(" + cells + ")^(2)", "SQR(" + cells + ")", "-(" + cells + ")",
                                        "-((" + cells + ")^(2))", "-((" + cells + ")^(2))*Z"})
            formulas.push_back({text, text.back() == 'Z' ? 2 : 1});
    return formulas;
}

// The values the pairs meet: signs, zeros, and magnitudes whose squares,
// sums and products overflow, so that either operation of a pair fails.
constexpr double PAIR_VALUES[] = {-1e308, -1e200, -3.0, -0.0, 0.0, 0.5, 2.0, 1e154, 1e200, 1e308};

// Each pair against its code entries, run one after the other: the value,
// the failure and every cell to the last bit, from the same state.
TEST_F(PreparedCodeTest, PairsGiveWhatTheCodeEntriesGiveFailuresIncluded) {
    for (const PairFormula& formula : pair_formulas()) {
        compile(formula.text);
        ASSERT_TRUE(prepared().ready) << formula.text;
        EXPECT_EQ(prepared().count, formula.steps) << formula.text;
        int failures = 0;
        for (const double x : PAIR_VALUES)
            for (const double y : PAIR_VALUES)
                for (const double z : PAIR_VALUES) {
                    set_if_named("X", x);
                    set_if_named("Y", y);
                    set_if_named("Z", z);
                    const FormulaEngineState start = bench.engine;
                    const Outcome joined = outcome();
                    const FormulaEngineState after_joined = bench.engine;
                    bench.engine = start;
                    const Outcome plain = outcome_of_code_entries();
                    const std::string what = formula.text + " at X = " + std::to_string(x) +
                                             ", Y = " + std::to_string(y) + ", Z = " + std::to_string(z);
                    expect_same(joined, plain, what);
                    failures += plain.returned;
                    for (int c = 0; c < ENGINE_CELL_COUNT; ++c)
                        ASSERT_EQ(std::bit_cast<std::uint64_t>(after_joined.cells[c]),
                                  std::bit_cast<std::uint64_t>(bench.engine.cells[c]))
                            << what << ": cell " << c;
                }
        EXPECT_GT(failures, 0) << formula.text;  // the values do reach the failures
    }
}

// A value three steps before, or one the step in between overwrote, is read
// from its cell as ever: only the runs written out step by step have steps
// of their own for the value two steps before.
TEST_F(PreparedCodeTest, OnlyTheValueTwoStepsBeforeIsTakenAsItIs) {
    const std::pair<std::string_view, int> cases[] = {
        {"(1)/(S*SQR(2*P))*EXP(-((X-M)^(2))/(2*S^(2)))", 1}, {"(X+Y)+SIN(X)*Y", 0}, {"(SIN(X))/(X)", 0},
        {"SQR(1+SQR(X^(2)+1))/(1+(1)/(1+X))", 0}, {"(X+Y)*(X+Y)", 1}, {"(X+Y)*(X+1)*(X+2)", 2},
    };
    for (const auto& [text, steps] : cases) {
        compile(text);
        EXPECT_EQ(steps_taking_the_value_two_before(), steps) << text;
    }
}

// A step a op b whose a is the value two steps before and whose b is the
// previous one, each operation, first or after others, in short code and in
// long: against the code entries, the argument passed on or not, the value,
// the failure and every cell to the last bit, from the same state.
TEST_F(PreparedCodeTest, StepsTakingTheValueTwoBeforeGiveWhatTheCodeEntriesGive) {
    const std::pair<std::string_view, int> cases[] = {
        {"(X+Y)+(X*Y)", 1}, {"(SIN(X))-(Y*Y)", 1}, {"(X-Y)*(X+Y)*(X*Y)", 2}, {"(X+Y)/(X-Y)", 1},
        {"(1)/(X-Y)-(X+Y)", 1}, {"-((X-Y)^(2))/(2*Y^(2))", 1}, {"(X+Y)/(X-Y)+(X+1)/(Y-1)+(X+2)/(Y-2)", 3},
    };
    for (const auto& [text, steps] : cases) {
        compile(text);
        ASSERT_TRUE(prepared().ready) << text;
        EXPECT_EQ(steps_taking_the_value_two_before(), steps) << text;
        int failures = 0;
        for (const double x : PAIR_VALUES)
            for (const double y : PAIR_VALUES) {
                set("X", x);
                set("Y", y);
                const std::string what = std::string(text) + " at X = " + std::to_string(x) + ", Y = " + std::to_string(y);
                const FormulaEngineState start = bench.engine;
                const Outcome prepared_run = outcome();
                const FormulaEngineState after_prepared = bench.engine;
                bench.engine = start;
                const Evaluation at = evaluate_slot_at(bench, 0, value_of("X"), x);
                const Outcome passed{at.failed, at.value, bench.engine.engine_status};
                const FormulaEngineState after_passed = bench.engine;
                bench.engine = start;
                const Outcome plain = outcome_of_code_entries();
                expect_same(prepared_run, plain, what);
                expect_same(passed, plain, what + ", X passed");
                failures += plain.returned;
                for (int c = 0; c < ENGINE_CELL_COUNT; ++c) {
                    const std::uint64_t expected = std::bit_cast<std::uint64_t>(bench.engine.cells[c]);
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(after_prepared.cells[c]), expected) << what << ": cell " << c;
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(after_passed.cells[c]), expected)
                        << what << ", X passed: cell " << c;
                }
            }
        EXPECT_GT(failures, 0) << text;  // the values do reach the failures
    }
}

// Short code runs in a function made for its shape (one step: for its
// operation; a few: written out; with "P" or "E" folded in: checked first).
// Each gives what the general loop over the same prepared steps gives: the
// value, the failure, the status and every cell to the last bit, from the
// same state, inside and outside the domains; and so does each with X passed
// as the argument (evaluate_slot_at).
TEST_F(PreparedCodeTest, ShapedRunsGiveWhatTheGeneralLoopGives) {
    struct Shape {
        std::string_view text;
        bool shaped;  // runs other than in the general way
    };
    const std::vector<Shape> shapes = {
        // One step of each kind.
        {"X+Y", true}, {"X-Y", true}, {"X*Y", true}, {"X/Y", true}, {"-X", true}, {"ABS(X)", true},
        {"X^(Y)", true}, {"SQR(X)", true}, {"EXP(X)", true}, {"LOG(X)", true}, {"(X)&(Y)", true},
        {"(3)$(X)", true}, {"SIN(X)", true}, {"COS(X)", true}, {"TAN(X)", true}, {"CTG(X)", true},
        {"ASN(X)", true}, {"ACS(X)", true}, {"ATN(X)", true}, {"ACT(X)", true}, {"X^(2)", true},
        {"X^(-3)", true}, {"X^(2)+Y", true}, {"Y-(X*Y)^(2)", true}, {"SQR(X-Y)", true},
        {"Y+X^(2)", true}, {"X^(2)-Y", true}, {"Y-X^(2)", true}, {"X^(2)*Y", true}, {"Y*X^(2)", true},
        {"X*X", true}, {"X-X", true},
        {"GAM(X)", false},
        // Two to eight steps, and more.
        {"(SIN(X))/(X)", true}, {"(X+1)*(X+2)*Y", true}, {"SQR(1+SQR(X^(2)+1))/(1+(1)/(1+X))", true},
        {"GAM(X)+Y", true}, {"(1)/(S*SQR(2*P))*EXP(-((X-M)^(2))/(2*S^(2)))", true},
        // A pair after the first step whose second operation fails (X = 1, Y = -1e308):
        // the first's value is kept, worked out from the step before.
        {"(SIN(X)*Y+Y)/X", true},
        {"X/(Y-1)+X/(Y-2)+X/(Y-3)", true}, {"X/(Y-1)+X/(Y-2)+X/(Y-3)+X/(Y-4)", false},
        {"2*X^(10)-3*X^(9)+X^(8)+4*X^(7)-5*X^(6)+2*X^(5)+7*X^(4)-X^(3)+6*X^(2)-8*X+9", false},
        // Built-in constants folded in.
        {"X*(2*P)", true}, {"SIN(X)*(2*P)+E^(2)*Y", true},
        // A step taking the value two steps before as it is (and, in long code, from its cell).
        {"(SIN(X))/(Y*Y)", true}, {"(X+1)-Y*Y", true}, {"(X-Y)*(X+Y)*(X*Y)", true}, {"(1)/(X-Y)-(X+Y)", true},
        {"(X+Y)/(X-Y)+(X+1)/(Y-1)+(X+2)/(Y-2)", false},
    };
    const double values[] = {-1e308, -2.0, -0.5, -0.0, 0.0, 1.0, 3.0, 1e200};
    for (const Shape& shape : shapes) {
        compile(shape.text);
        ASSERT_TRUE(prepared().ready) << shape.text;
        EXPECT_EQ(prepared().run != evaluator_runs::general, shape.shaped) << shape.text;
        EXPECT_EQ(prepared().run_passed != evaluator_runs::general, shape.shaped) << shape.text;
        set_if_named("S", 1.5);
        set_if_named("M", 0.3);
        for (const double x : values)
            for (const double y : values) {
                set_if_named("X", x);
                set_if_named("Y", y);
                const std::string what = std::string(shape.text) + " at X = " + std::to_string(x) +
                                         ", Y = " + std::to_string(y);
                const FormulaEngineState start = bench.engine;
                const EvaluatorState gamma = bench.evaluator;
                const Outcome shaped = outcome();
                const FormulaEngineState after_shaped = bench.engine;
                // With X passed as the argument, as a tool's function of X evaluates.
                bench.engine = start;
                bench.evaluator = gamma;
                double& x_cell = value_of("X");
                const Evaluation at = evaluate_slot_at(bench, 0, x_cell, x);
                const Outcome passed{at.failed, at.value, bench.engine.engine_status};
                const FormulaEngineState after_passed = bench.engine;
                bench.engine = start;
                bench.evaluator = gamma;
                bench.engine.slot(0).prepared.run_in_general();  // the general loop
                const Outcome general = outcome();
                expect_same(shaped, general, what);
                expect_same(passed, general, what + ", X passed");
                for (int c = 0; c < ENGINE_CELL_COUNT; ++c) {
                    const std::uint64_t expected = std::bit_cast<std::uint64_t>(bench.engine.cells[c]);
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(after_shaped.cells[c]), expected) << what << ": cell " << c;
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(after_passed.cells[c]), expected)
                        << what << ", X passed: cell " << c;
                }
                bench.engine = after_shaped;
            }
    }
}

// A formula of one step of plain arithmetic is worked out by the caller's
// inline code (whose results ShapedRunsGiveWhatTheGeneralLoopGives
// compares); everything else is called.
TEST_F(PreparedCodeTest, OneStepOfPlainArithmeticIsWorkedOutInPlace) {
    const std::pair<std::string_view, InlineStep> cases[] = {
        {"X+Y", InlineStep::Sum}, {"X-Y", InlineStep::Difference}, {"X*Y", InlineStep::Product},
        {"X^(2)", InlineStep::Square}, {"X^(2)+1", InlineStep::SquarePlus}, {"1+X^(2)", InlineStep::SquarePlus},
        {"X^(2)-Y", InlineStep::SquareMinus}, {"Y-X^(2)", InlineStep::MinusSquare},
        {"X^(2)*Y", InlineStep::SquareTimes}, {"3*X^(2)", InlineStep::SquareTimes},
        // Not plain arithmetic, more than one step, or a value folded from "P".
        {"X/Y", InlineStep::None}, {"-X", InlineStep::None}, {"SIN(X)", InlineStep::None},
        {"X^(3)", InlineStep::None}, {"SQR(X-Y)", InlineStep::None}, {"2*X+1", InlineStep::None},
        {"X*(2*P)", InlineStep::None}, {"X", InlineStep::None}, {"GAM(X)", InlineStep::None},
    };
    for (const auto& [text, shape] : cases) {
        compile(text);
        EXPECT_EQ(prepared().inline_step, shape) << text;
    }
}

// A compilation that fails after a good one leaves a slot that fails at
// every evaluation, the argument passed on or not, whatever run the good
// one had chosen.
TEST_F(PreparedCodeTest, ASlotWhoseCompilationFailedFailsWhateverRanBefore) {
    const std::string_view goods[] = {"X+1", "X^(2)+1", "(SIN(X))/(X)", "X*(2*P)", "GAM(X)"};
    const std::string_view bads[] = {"X+", "(X+1", "X+~"};
    for (const std::string_view good : goods)
        for (const std::string_view bad : bads) {
            const std::string what = std::string(good) + " then " + std::string(bad);
            compile(good);
            ASSERT_NE(compile_formula(bench, bad, 0), EngineStatus::Ok) << what;
            ASSERT_FALSE(record().compiled) << what;
            EXPECT_EQ(outcome().returned, 1) << what;
            EXPECT_EQ(bench.engine.engine_status, EngineStatus::EvaluationFailed) << what;
            double& x = value_of("X");
            const Evaluation at = evaluate_slot_at(bench, 0, x, 2.0);
            EXPECT_EQ(at.failed, 1) << what;
            EXPECT_EQ(at.value, NO_VALUE) << what;
            EXPECT_EQ(bench.engine.engine_status, EngineStatus::EvaluationFailed) << what;
        }
}

// When the second operation of a pair fails, its cell holds the first's
// value, as when the two ran one after the other.
TEST_F(PreparedCodeTest, APairWhoseSecondFailsLeavesTheFirstsValue) {
    compile("Y^(2)+Z");
    ASSERT_EQ(prepared().count, 1);
    set("Y", 1e154);
    set("Z", 1e308);
    const Outcome got = outcome();
    EXPECT_EQ(got.returned, 1);
    EXPECT_EQ(got.value, NO_VALUE);
    EXPECT_EQ(got.status, EngineStatus::EvaluationFailed);
    EXPECT_EQ(bench.engine.cells[prepared().result], 1e154 * 1e154);
    // A first operation that fails stores nothing.
    set("Y", 1e200);
    set("Z", 1.0);
    bench.engine.cells[prepared().result] = 5.0;
    EXPECT_EQ(outcome().returned, 1);
    EXPECT_EQ(bench.engine.cells[prepared().result], 5.0);
}

// A step that reads the first's cell itself, not its value passed on, is not
// joined with it: the joined step does not store the first's value.
TEST_F(PreparedCodeTest, AStepReadingTheFirstsCellIsNotJoined) {
    compile("(X+1)*(X+1)*Y");
    ASSERT_TRUE(prepared().ready);
    for (const double x : {-2.0, 0.5, 3.0, 1e200}) {
        set("X", x);
        set("Y", 1.5);
        expect_same(outcome(), outcome_of_code_entries(), "(X+1)*(X+1)*Y at " + std::to_string(x));
    }
}

// --- Many arguments at once ------------------------------------------------

// evaluate_many against one evaluate_formula after another, from the same
// state: every value and failure to the last bit, and the cells, the status
// and the gamma cache as they are left.
class ManyArgumentsTest : public PreparedCodeTest {
protected:
    void expect_as_one_by_one(std::string_view text, std::string_view variable_name,
                              const std::vector<double>& arguments) {
        const std::optional<int> index = find_variable(bench.engine.variables, variable_name);
        ASSERT_TRUE(index.has_value()) << variable_name;
        double& variable = variable_value(bench.engine, *index);
        const FormulaEngineState engine_before = bench.engine;
        const EvaluatorState evaluator_before = bench.evaluator;
        const int n = static_cast<int>(arguments.size());

        std::vector<double> single(arguments.size());
        std::vector<unsigned char> single_failed(arguments.size());
        int single_failures = 0;
        for (int i = 0; i < n; ++i) {
            variable = arguments[i];
            const std::optional<double> value = evaluate_formula(bench, 0);
            single[i] = value.value_or(NO_VALUE);
            single_failed[i] = value ? 0 : 1;
            single_failures += single_failed[i];
        }
        const FormulaEngineState engine_after = bench.engine;
        const EvaluatorState evaluator_after = bench.evaluator;

        bench.engine = engine_before;
        bench.evaluator = evaluator_before;
        std::vector<double> many(arguments.size(), -1.0);
        std::vector<unsigned char> many_failed(arguments.size(), 7);
        const int failures = evaluate_many(bench, 0, variable_value(bench.engine, *index), arguments.data(),
                                           many.data(), many_failed.data(), n);
        EXPECT_EQ(failures, single_failures) << text;
        for (int i = 0; i < n; ++i) {
            ASSERT_EQ(many_failed[i], single_failed[i]) << text << " at " << arguments[i];
            ASSERT_EQ(std::bit_cast<std::uint64_t>(many[i]), std::bit_cast<std::uint64_t>(single[i]))
                << text << " at " << arguments[i] << ": " << many[i] << " against " << single[i];
        }
        EXPECT_EQ(bench.engine.engine_status, engine_after.engine_status) << text;
        for (int c = 0; c < ENGINE_CELL_COUNT; ++c)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(bench.engine.cells[c]),
                      std::bit_cast<std::uint64_t>(engine_after.cells[c]))
                << text << ": cell " << c;
        EXPECT_EQ(bench.evaluator.gamma_cached, evaluator_after.gamma_cached) << text;
        EXPECT_EQ(bench.evaluator.gamma_argument, evaluator_after.gamma_argument) << text;
    }

    // Arguments across several blocks and a part block: a sweep with the
    // awkward points among them (0 and -0, poles, domain edges, huge values).
    static std::vector<double> sweep() {
        std::vector<double> x;
        for (int k = -400; k <= 400; k += 3) x.push_back(k / 37.0);
        for (double special : {0.0, -0.0, 1.0, -1.0, 2.0, 8.0, -5.0, 0.5, 1e-300, 1e10, 1e300, -1e300,
                               3.1415926535898, 1.5707963267949, 171.0, 172.0})
            x.push_back(special);
        return x;
    }
};

TEST_F(ManyArgumentsTest, GiveWhatOneEvaluationAfterAnotherGives) {
    const std::vector<std::string_view> formulas = {
        "X^(2)+1", "(SIN(X))/(X)", "(1)/(S*SQR(2*P))*EXP(-((X-M)^(2))/(2*S^(2)))",
        "2*X^(10)-3*X^(9)+X^(8)+4*X^(7)-5*X^(6)+2*X^(5)+7*X^(4)-X^(3)+6*X^(2)-8*X+9",
        "(((((((((2*X-3)*X+1)*X+4)*X-5)*X+2)*X+7)*X-1)*X+6)*X-8)*X+9",
        "(SQR(1+SQR(X^(2)+1)))/(1+(1)/(1+X))",
        "X^(-3)", "X^(0)", "X^(16)", "X^(17)", "X^(1/2)", "X^(2.5)", "(X-1)^(2*3)", "2^X", "X^X",
        "(2)^(1/X)", "(3)$(X-8)", "(X)$(8)", "(2)&(X)", "(X)&(2)", "SIN(P/6)*X", "X-(2-2)",
        "X*(0*(-1))", "(1)/(X*(0*(-1)))", "1-X/(3-3)", "E^(X)", "EXP(X)*LOG(X)", "TAN(X)+CTG(X)",
        "ASN(X)+ACS(X)+ATN(X)+ACT(X)", "ABS(-X)*(-X)", "GAM(X)+GAM(2+1)", "X^(2)^(3)",
        "(X+1)*(X+2)*(X+3)-(X+4)/(X+5)", "X", "X+0*S", "1/X+1/(X-1)", "EXP(X*X*X)",
        "X*(2*P)", "SQR(X)+SQR(-X)",
    };
    for (const std::string_view text : formulas) {
        compile(text);
        set_if_named("S", 1.5);
        set_if_named("M", 0.3);
        expect_as_one_by_one(text, "X", sweep());
    }
}

// The pairs over blocks of arguments, with the other operands at values
// that make either operation of a pair fail somewhere in the sweep.
TEST_F(ManyArgumentsTest, PairsGiveWhatOneEvaluationAfterAnotherGives) {
    for (const PairFormula& formula : pair_formulas()) {
        compile(formula.text);
        for (const double other : {-3.0, 0.5, 1e154, 1e308}) {
            set_if_named("Y", other);
            set_if_named("Z", -other);
            expect_as_one_by_one(formula.text + " with " + std::to_string(other), "X", sweep());
        }
    }
}

// The ways that run one argument at a time, and the edges of the blocks.
TEST_F(ManyArgumentsTest, FallBacksAndOddCounts) {
    // Too many folded values for the prepared code.
    std::string text = "X*(1+1)";
    for (int k = 2; k <= FOLDED_CELLS_PER_SLOT + 1; ++k) text += "+X*(1+" + std::to_string(k) + ")";
    compile(text);
    ASSERT_FALSE(prepared().ready);
    expect_as_one_by_one("many folded values", "X", sweep());
    // "P" stepped as the argument of a formula worked out from it.
    compile("X*(2*P)+P");
    expect_as_one_by_one("X*(2*P)+P over P", "P", {0.5, 1.0, BUILT_IN_PI, 2.0});
    // No steps at all, and a formula without the argument.
    compile("5");
    set("X", 0.0);
    expect_as_one_by_one("5", "X", sweep());
    compile("Y+1/0");
    set("X", 0.0);
    expect_as_one_by_one("Y+1/0", "X", {1.0, 2.0});
    compile("X*X+1");
    for (const int n : {1, 63, 64, 65, 127, 128, 129, 255, 256, 257}) {
        std::vector<double> x;
        for (int i = 0; i < n; ++i) x.push_back(i - 30.5);
        expect_as_one_by_one("X*X+1", "X", x);
    }
    double variable = 0.0;
    EXPECT_EQ(evaluate_many(bench, 0, variable, nullptr, nullptr, nullptr, 0), 0);
}

// A slot that is not compiled fails at every argument.
TEST_F(ManyArgumentsTest, SlotThatDidNotCompileFailsEverywhere) {
    compile("X+1");
    ASSERT_EQ(compile_formula(bench, "(X+1", 0), EngineStatus::Parentheses);
    expect_as_one_by_one("(X+1", "X", {1.0, 2.0, 3.0});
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
    bench.shared.precision = 0.01;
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
    const std::vector<std::pair<std::string_view, bool>> table = {
        {"SIN(X)", true}, {"X+COS(X)", true}, {"2*TAN(X)", true}, {"CTG(X)", true},
        {"SIN(X)+1+2+3", true},  // the first entry of several
        {"ASN(X)+ACS(X)", false}, {"ATN(X)*ACT(X)", false}, {"X^(2)+1", false}, {"X", false}, {"5", false},
    };
    for (const auto& [text, trig] : table) {
        compile(text);
        EXPECT_EQ(formula_has_trig(bench, 0), trig) << text;
    }
}

}  // namespace
}  // namespace workbench
