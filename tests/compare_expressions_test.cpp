// compare_expressions on compiled slots: the verdicts, the trial values,
// the varied variable and the question for values from the domain.
#include <gtest/gtest.h>

#include <string>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/input_driver.h"
#include "grid_picture.h"
#include "shell/cp866.h"
#include "shell/screen_description.h"
#include "tools/compare_expressions.h"
#include "parameter_screen.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using testing::WorkbenchFixture;


class CompareExpressionsTest : public ::testing::Test, protected WorkbenchFixture {
protected:
    void SetUp() override {
        testing::show_parameter_screen(bench);
    }
    void sides(const std::string& left, const std::string& right) {
        compiled(LEFT_SIDE_SLOT, left);
        compiled(RIGHT_SIDE_SLOT, right);
    }
    int compare(int index = 0) { return compare_expressions(bench, index, [](ToolContext& w, int s, double& r) { return evaluate_formula(w, s, r); }); }
};

struct Case {
    const char* left;
    const char* right;
    int index;  // of the varied variable in the left side's list
    int verdict;
};

// The linear texts are the translator's readings of the drawn formulas.
constexpr Case CASES[] = {
    {"SIN(X)^2+COS(X)^2", "1", 0, EQUAL_AT_EVERY_POINT},
    {"SIN(X)^(2)+COS(X)^(2)", "1", 0, EQUAL_AT_EVERY_POINT},
    // √(x²) = |x|: equal at 0.8 and 1.6, not at -0.8.
    {"SQR(X^(2))", "X", 0, EQUAL_AT_SOME_POINTS},
    {"ABS(X)", "X", 0, EQUAL_AT_SOME_POINTS},
    {"(X)/(X)", "1", 0, EQUAL_AT_EVERY_POINT},  // 0 is no trial value
    // Both undefined at -0.8 counts as equal there.
    {"LOG(X)", "LOG(X)", 0, EQUAL_AT_EVERY_POINT},
    // One side undefined at -0.8, the other defined: different there.
    {"LOG(X^(2))", "2*LOG(X)", 0, EQUAL_AT_SOME_POINTS},
    // Values are compared rounded to answer_step 0.01.
    {"X", "X+0.001", 0, EQUAL_AT_EVERY_POINT},
    {"X", "X+0.004", 0, EQUAL_AT_EVERY_POINT},
    {"X", "X+0.006", 0, EQUAL_AT_NO_POINT},
    {"X", "X+1", 0, EQUAL_AT_NO_POINT},
    // Undefined everywhere on both sides, and no variable to ask for.
    {"1/0", "1/0", 0, EQUAL_AT_NO_POINT},
    {"2+2", "4", 0, EQUAL_AT_EVERY_POINT},
    {"2+2", "5", 0, EQUAL_AT_NO_POINT},
    // Without variables on the left the right side's variable still gets
    // its starting value 0.2 and keeps it.
    {"0.2", "X", 0, EQUAL_AT_EVERY_POINT},
    // a*x + b with the list a, x, b: x varies, a = 0.2 and b = 2.2 stay;
    // the right side's x starts at 0.2 too, but is varied all the same.
    {"A*X+B", "0.2*X+2.2", 1, EQUAL_AT_EVERY_POINT},
    {"A*X+B", "0.2*X+2.2", 0, EQUAL_AT_NO_POINT},  // a varies: the sides differ
    // Index = count: nothing is varied, x keeps the right side's 0.2.
    {"X", "0.2", 1, EQUAL_AT_EVERY_POINT},
    {"X", "0.2", 0, EQUAL_AT_NO_POINT},
};

TEST_F(CompareExpressionsTest, VerdictsAtTheThreeTrialPoints) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(std::string(c.left) + " against " + c.right);
        sides(c.left, c.right);
        EXPECT_EQ(compare(c.index), c.verdict);
    }
    EXPECT_EQ(platform.bytes_read, 0);  // no case asked the user anything
}

TEST_F(CompareExpressionsTest, TrialValuesAreThoseOfTheVariedVariable) {
    sides("A*X+B", "X");
    compare(1);
    EXPECT_EQ(value_of("X"), 1.6);  // 0.8, -0.8, 1.6: the last one stays
    EXPECT_EQ(value_of("A"), 0.2);
    EXPECT_EQ(value_of("B"), 2.2);
    ASSERT_TRUE(bench.varied_variable.cell);
    EXPECT_EQ(&varied_value(bench), &value_of("X"));
}

TEST_F(CompareExpressionsTest, WithNoVariedVariableTheTrialValuesGoNowhereRead) {
    sides("X", "X");
    compare(1);
    EXPECT_FALSE(bench.varied_variable.cell);
    EXPECT_EQ(value_of("X"), 0.2);
    EXPECT_EQ(bench.varied_variable.unread, 1.6);
}

// A left side that computes with a tolerance of its own, as a numerical
// derivative does: the comparison rounds both sides to the step it set.
int left_with_coarse_step(ToolContext& workbench, int slot, double& result) {
    workbench.shared.answer_step = 0.5;
    return evaluate_formula(workbench, slot, result);
}

TEST_F(CompareExpressionsTest, RoundingFollowsTheStepTheLeftSideSets) {
    sides("X", "X+0.04");
    EXPECT_EQ(compare(), EQUAL_AT_NO_POINT);
    EXPECT_EQ(compare_expressions(bench, 0, left_with_coarse_step), EQUAL_AT_EVERY_POINT);
}

// The left side is asked after the right side at every point: this one
// returns the right side's value at the same point, whatever that is.
int right_sides_last_value(ToolContext& workbench, int, double& result) {
    result = workbench.engine.value(workbench.engine.slot(RIGHT_SIDE_SLOT).result);
    return 0;
}

TEST_F(CompareExpressionsTest, RightSideIsEvaluatedFirst) {
    sides("X", "X*X+1");
    EXPECT_EQ(compare_expressions(bench, 0, right_sides_last_value), EQUAL_AT_EVERY_POINT);
}

TEST_F(CompareExpressionsTest, OutsideTheDomainTheUserGivesAValue) {
    sides("SQR(X-5)", "SQR(X-5)");
    platform.type_text("6");
    platform.type({KEY_ENTER});
    EXPECT_EQ(compare(), EQUAL_AT_EVERY_POINT);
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
    EXPECT_EQ(compare(), EQUAL_AT_NO_POINT);  // 2 against 3 at the one point x = 9
    EXPECT_EQ(value_of("X"), 9);
    EXPECT_EQ(platform.bells, 2);
}

TEST_F(CompareExpressionsTest, EveryVariableOfTheLeftSideIsAskedFor) {
    sides("SQR(X-A-5)", "SQR(X-A-5)");
    platform.type_text("9");  // x: the first variable in the list
    platform.type({KEY_ENTER});
    platform.type_text("2");  // a
    platform.type({KEY_ENTER});
    EXPECT_EQ(compare(), EQUAL_AT_EVERY_POINT);
    EXPECT_EQ(value_of("X"), 9);
    EXPECT_EQ(value_of("A"), 2);
}

TEST_F(CompareExpressionsTest, EscWhileAskedAbandonsTheCheck) {
    sides("SQR(X-5)", "SQR(X-5)");
    platform.type({KEY_ESC});
    EXPECT_EQ(compare(), COMPARISON_ABANDONED);
}

TEST_F(CompareExpressionsTest, QuestionIsShownOnTheMessageLine) {
    sides("LOG(X-5)", "1");
    // One side defined at the trial points (the constant): nothing to ask.
    EXPECT_EQ(compare(), EQUAL_AT_NO_POINT);
    sides("LOG(X-5)", "LOG(X-5)");
    EXPECT_THROW(compare(), ProgramEnd);  // waiting in the first value field
    EXPECT_EQ(message_line(), std::string("Укажите значения переменных из ООФ"_cp866));
}

}  // namespace
}  // namespace workbench
