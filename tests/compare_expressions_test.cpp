// compare_expressions: the comparison itself on plain functions (the
// verdicts, the trial values, the rounding), then its binding to compiled
// slots (the varied variable, the starting values and the question for
// values from the domain).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/input_driver.h"
#include "grid_picture.h"
#include "shell/cp866.h"
#include "shell/screen_description.h"
#include "tools/compare_expressions.h"
#include "tools/numeric/compare_expressions.h"
#include "parameter_screen.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using numeric::Approximation;
using numeric::Verdict;
using testing::WorkbenchFixture;

constexpr double ANSWER_STEP = 0.01;  // the workbench's own

using Real = double (*)(double);

// f where its value is finite, as the evaluator computes a formula.
std::optional<double> where_finite(Real f, double x) {
    const double value = f(x);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

Verdict compare(Real left, Real right, double step = ANSWER_STEP) {
    const numeric::ApproximateFunction left_side = [&](double x) -> std::optional<Approximation> {
        if (const auto value = where_finite(left, x)) return Approximation{*value, step};
        return std::nullopt;
    };
    const numeric::Function right_side = [&](double x) { return where_finite(right, x); };
    return numeric::compare_expressions(left_side, right_side, numeric::TRIAL_VALUES);
}

struct PlainCase {
    const char* sides;
    Real left;
    Real right;
    Verdict verdict;
};

TEST(CompareExpressions, VerdictsAtTheThreeTrialPoints) {
    const PlainCase cases[] = {
        {"sin^2 x + cos^2 x = 1",
         [](double x) { return std::pow(std::sin(x), 2) + std::pow(std::cos(x), 2); },
         [](double) { return 1.0; }, Verdict::EqualAtEveryPoint},
        // √(x²) = |x|: equal at 0.8 and 1.6, not at -0.8.
        {"sqrt(x^2) = x", [](double x) { return std::sqrt(x * x); }, [](double x) { return x; },
         Verdict::EqualAtSomePoints},
        {"|x| = x", [](double x) { return std::fabs(x); }, [](double x) { return x; },
         Verdict::EqualAtSomePoints},
        {"x/x = 1", [](double x) { return x / x; }, [](double) { return 1.0; },
         Verdict::EqualAtEveryPoint},  // 0 is no trial value
        // Both undefined at -0.8 counts as equal there.
        {"ln x = ln x", [](double x) { return std::log(x); }, [](double x) { return std::log(x); },
         Verdict::EqualAtEveryPoint},
        // One side undefined at -0.8, the other defined: different there.
        {"ln x^2 = 2 ln x", [](double x) { return std::log(x * x); },
         [](double x) { return 2 * std::log(x); }, Verdict::EqualAtSomePoints},
        // Values are compared rounded to the step, 0.01.
        {"x = x + 0.001", [](double x) { return x; }, [](double x) { return x + 0.001; },
         Verdict::EqualAtEveryPoint},
        {"x = x + 0.004", [](double x) { return x; }, [](double x) { return x + 0.004; },
         Verdict::EqualAtEveryPoint},
        {"x = x + 0.006", [](double x) { return x; }, [](double x) { return x + 0.006; },
         Verdict::EqualAtNoPoint},
        {"x = x + 1", [](double x) { return x; }, [](double x) { return x + 1; },
         Verdict::EqualAtNoPoint},
        // One side defined everywhere: compared, and different everywhere.
        {"ln(x - 5) = 1", [](double x) { return std::log(x - 5); }, [](double) { return 1.0; },
         Verdict::EqualAtNoPoint},
        // Neither side defined anywhere: nothing compared.
        {"1/0 = 1/0", [](double) { return 1 / 0.0; }, [](double) { return 1 / 0.0; },
         Verdict::UndefinedAtEveryPoint},
        {"sqrt(x - 5) = sqrt(x - 5)", [](double x) { return std::sqrt(x - 5); },
         [](double x) { return std::sqrt(x - 5); }, Verdict::UndefinedAtEveryPoint},
    };
    for (const PlainCase& c : cases) {
        SCOPED_TRACE(c.sides);
        EXPECT_EQ(compare(c.left, c.right), c.verdict);
    }
}

TEST(CompareExpressions, RightSideFirstAtEachTrialValueInTurn) {
    std::vector<std::string> calls;
    const numeric::ApproximateFunction left = [&](double x) -> std::optional<Approximation> {
        calls.push_back("left " + std::to_string(x));
        return Approximation{x, ANSWER_STEP};
    };
    const numeric::Function right = [&](double x) -> std::optional<double> {
        calls.push_back("right " + std::to_string(x));
        return x;
    };
    EXPECT_EQ(numeric::compare_expressions(left, right, numeric::TRIAL_VALUES),
              Verdict::EqualAtEveryPoint);
    EXPECT_EQ(calls, (std::vector<std::string>{"right 0.800000", "left 0.800000",
                                               "right -0.800000", "left -0.800000",
                                               "right 1.600000", "left 1.600000"}));
}

TEST(CompareExpressions, BothSidesAreRoundedToTheStepOfTheLeftSideAtThatPoint) {
    const Real x = [](double x) { return x; };
    const Real x_plus = [](double x) { return x + 0.04; };
    EXPECT_EQ(compare(x, x_plus, 0.01), Verdict::EqualAtNoPoint);
    EXPECT_EQ(compare(x, x_plus, 0.5), Verdict::EqualAtEveryPoint);
    // Coarse at 0.8 only, as a numerical derivative that converged loosely there.
    const numeric::ApproximateFunction left = [](double x) -> std::optional<Approximation> {
        return Approximation{x, x == 0.8 ? 0.5 : 0.01};
    };
    const numeric::Function right = [](double x) -> std::optional<double> { return x + 0.04; };
    EXPECT_EQ(numeric::compare_expressions(left, right, numeric::TRIAL_VALUES),
              Verdict::EqualAtSomePoints);
}

TEST(CompareExpressions, AtValuesOfTheCallersOwn) {
    // The user's point of the domain, when the trial values lie outside it.
    const Real root = [](double x) { return std::sqrt(x - 5); };
    const numeric::ApproximateFunction left = [&](double x) -> std::optional<Approximation> {
        if (const auto value = where_finite(root, x)) return Approximation{*value, ANSWER_STEP};
        return std::nullopt;
    };
    const numeric::Function right = [&](double x) { return where_finite(root, x); };
    const double inside[] = {6};
    const double outside[] = {1};
    EXPECT_EQ(numeric::compare_expressions(left, right, inside), Verdict::EqualAtEveryPoint);
    EXPECT_EQ(numeric::compare_expressions(left, right, outside), Verdict::UndefinedAtEveryPoint);
}

// The comparison of the identity and derivative checks: slots 0 and 1.
class CompareExpressionsTest : public ::testing::Test, protected WorkbenchFixture {
protected:
    void SetUp() override {
        testing::show_parameter_screen(bench);
    }
    void sides(const std::string& left, const std::string& right) {
        compiled(LEFT_SIDE_SLOT, left);
        compiled(RIGHT_SIDE_SLOT, right);
    }
    Comparison compare(int index = 0) { return compare_expressions(bench, index, evaluate_side); }
};

struct Case {
    const char* left;
    const char* right;
    int index;  // of the varied variable in the left side's list
    Comparison verdict;
};

// The linear texts are the translator's readings of the drawn formulas.
constexpr Case CASES[] = {
    {"SIN(X)^2+COS(X)^2", "1", 0, Comparison::EqualAtEveryPoint},
    {"SIN(X)^(2)+COS(X)^(2)", "1", 0, Comparison::EqualAtEveryPoint},
    // Rounded to answer_step, 0.01 on a fresh workbench.
    {"X", "X+0.004", 0, Comparison::EqualAtEveryPoint},
    {"X", "X+0.006", 0, Comparison::EqualAtNoPoint},
    // Undefined everywhere on both sides, and no variable to ask for.
    {"1/0", "1/0", 0, Comparison::EqualAtNoPoint},
    {"2+2", "4", 0, Comparison::EqualAtEveryPoint},
    {"2+2", "5", 0, Comparison::EqualAtNoPoint},
    // Without variables on the left the right side's variable still gets
    // its starting value 0.2 and keeps it.
    {"0.2", "X", 0, Comparison::EqualAtEveryPoint},
    // a*x + b with the list a, x, b: x varies, a = 0.2 and b = 2.2 stay;
    // the right side's x starts at 0.2 too, but is varied all the same.
    {"A*X+B", "0.2*X+2.2", 1, Comparison::EqualAtEveryPoint},
    {"A*X+B", "0.2*X+2.2", 0, Comparison::EqualAtNoPoint},  // a varies: the sides differ
    // Index = count: nothing is varied, x keeps the right side's 0.2.
    {"X", "0.2", 1, Comparison::EqualAtEveryPoint},
    {"X", "0.2", 0, Comparison::EqualAtNoPoint},
};

TEST_F(CompareExpressionsTest, VerdictsAtTheThreeTrialPoints) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(c.left) + " against " + c.right);
        sides(c.left, c.right);
        EXPECT_EQ(compare(c.index), c.verdict);
    }
    EXPECT_EQ(platform.bytes_read, 0);  // no case asked the user anything
}

// What the left evaluator was handed, point by point.
struct Handed {
    const double* cell;
    double value;
    bool operator==(const Handed&) const = default;
};
std::vector<Handed> handed;

std::optional<double> recording_left(ToolContext& workbench, int slot, double& varied) {
    handed.push_back({&varied, varied});
    return evaluate_side(workbench, slot, varied);
}

TEST_F(CompareExpressionsTest, TrialValuesAreThoseOfTheVariedVariable) {
    sides("A*X+B", "X");
    handed.clear();
    compare_expressions(bench, 1, recording_left);
    EXPECT_EQ(value_of("X"), 1.6);  // 0.8, -0.8, 1.6: the last one stays
    EXPECT_EQ(value_of("A"), 0.2);
    EXPECT_EQ(value_of("B"), 2.2);
    const double* x = &value_of("X");
    EXPECT_EQ(handed, (std::vector<Handed>{{x, 0.8}, {x, -0.8}, {x, 1.6}}));
}

TEST_F(CompareExpressionsTest, WithNoVariedVariableTheTrialValuesGoNowhereRead) {
    sides("X", "X");
    handed.clear();
    compare_expressions(bench, 1, recording_left);
    EXPECT_EQ(value_of("X"), 0.2);
    ASSERT_EQ(handed.size(), 3u);
    const double* spare = handed[0].cell;
    EXPECT_NE(spare, &value_of("X"));
    EXPECT_EQ(handed, (std::vector<Handed>{{spare, 0.8}, {spare, -0.8}, {spare, 1.6}}));
}

// A left side that computes with a tolerance of its own, as a numerical
// derivative does: the comparison rounds both sides to the step it set.
std::optional<double> left_with_coarse_step(ToolContext& workbench, int slot, double& varied) {
    workbench.answer_step = 0.5;
    return evaluate_side(workbench, slot, varied);
}

TEST_F(CompareExpressionsTest, RoundingFollowsTheStepTheLeftSideSets) {
    sides("X", "X+0.04");
    EXPECT_EQ(compare(), Comparison::EqualAtNoPoint);
    EXPECT_EQ(compare_expressions(bench, 0, left_with_coarse_step), Comparison::EqualAtEveryPoint);
}

// The left side is asked after the right side at every point: this one
// returns the right side's value at the same point, whatever that is.
std::optional<double> right_sides_last_value(ToolContext& workbench, int, double&) {
    return workbench.engine.value(workbench.engine.slot(RIGHT_SIDE_SLOT).result);
}

TEST_F(CompareExpressionsTest, RightSideIsEvaluatedFirst) {
    sides("X", "X*X+1");
    EXPECT_EQ(compare_expressions(bench, 0, right_sides_last_value), Comparison::EqualAtEveryPoint);
}

TEST_F(CompareExpressionsTest, OutsideTheDomainTheUserGivesAValue) {
    sides("SQR(X-5)", "SQR(X-5)");
    platform.type_text("6");
    platform.type({KEY_ENTER});
    EXPECT_EQ(compare(), Comparison::EqualAtEveryPoint);
    EXPECT_EQ(value_of("X"), 6);
    EXPECT_EQ(platform.bells, 1);  // the question came with the bell
    // The fields are cleared once the check is made.
    const WindowRecord& label = bench.screen.window_table[4];
    const WindowRecord& value = bench.screen.window_table[0];
    EXPECT_EQ(testing::window_picture(bench.screen, label), testing::picture({"", ""}));
    EXPECT_EQ(testing::window_picture(bench.screen, value), testing::picture({"", "", ""}));
}

TEST_F(CompareExpressionsTest, TheQuestionIsRepeatedUntilAPointOfTheDomainIsGiven) {
    sides("SQR(X-5)", "SQR(X-5)+1");
    platform.type_text("1");
    platform.type({KEY_ENTER});  // still outside: asked again
    platform.type_text("9");      // over the 1, where the cursor starts
    platform.type({KEY_ENTER});
    EXPECT_EQ(compare(), Comparison::EqualAtNoPoint);  // 2 against 3 at the one point x = 9
    EXPECT_EQ(value_of("X"), 9);
    EXPECT_EQ(platform.bells, 2);
}

TEST_F(CompareExpressionsTest, EveryVariableOfTheLeftSideIsAskedFor) {
    sides("SQR(X-A-5)", "SQR(X-A-5)");
    platform.type_text("9");  // x: the first variable in the list
    platform.type({KEY_ENTER});
    platform.type_text("2");  // a
    platform.type({KEY_ENTER});
    EXPECT_EQ(compare(), Comparison::EqualAtEveryPoint);
    EXPECT_EQ(value_of("X"), 9);
    EXPECT_EQ(value_of("A"), 2);
}

TEST_F(CompareExpressionsTest, EscWhileAskedAbandonsTheCheck) {
    sides("SQR(X-5)", "SQR(X-5)");
    platform.type({KEY_ESC});
    EXPECT_EQ(compare(), Comparison::Cancelled);
}

TEST_F(CompareExpressionsTest, QuestionIsShownOnTheMessageLine) {
    sides("LOG(X-5)", "1");
    // One side defined at the trial points (the constant): nothing to ask.
    EXPECT_EQ(compare(), Comparison::EqualAtNoPoint);
    sides("LOG(X-5)", "LOG(X-5)");
    EXPECT_THROW(compare(), ProgramEnd);  // waiting in the first value field
    EXPECT_EQ(message_line(), std::string("Укажите значения переменных из ООФ"_cp866));
}

}  // namespace
}  // namespace workbench
