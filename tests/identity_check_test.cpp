// "Проверка тождественности выражений" as a user meets it: build/workbench
// headless with only this tool in the menu, both sides drawn in school
// notation from a keystroke file, the verdict read from the dumps.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"
#include "shell/key_codes.h"

namespace workbench {
namespace {

using namespace workbench::testing;

// Grid rows of the sides' middle rows, where the editor starts; the
// windows' left column is 2.
constexpr int LEFT_ROW = 10;
constexpr int RIGHT_ROW = 26;
constexpr int SIDE_COLUMN = 2;

// Space for the title, Enter on the menu's only entry, the left side, the
// right side; `after` is what the user types once the check has been made.
CheckRun identity_check(const std::string& name, const TypedKeys& left, const TypedKeys& right,
                        const TypedKeys& after = {}) {
    return {run_keys(name, {"0", "0", "1"},
                     {OPEN_TOOL, left, KEY_ENTER, right, KEY_ENTER, after})};
}

TEST(IdentityCheck, SineSquaredPlusCosineSquaredIsOne) {
    const CheckRun check =
        identity_check("identity-trig", {"sin", exponent(2), "x+cos", exponent(2), "x"}, "1");
    EXPECT_EQ(check.verdict(), "ТОЖДЕСТВЕННЫ");
    // Both sides stay as drawn, and the left side is being edited again.
    EXPECT_EQ(check.grid(LEFT_ROW - 1, SIDE_COLUMN, 11), "   ²     ² ");
    EXPECT_EQ(check.grid(LEFT_ROW, SIDE_COLUMN, 11), "sin x+cos x");
    EXPECT_EQ(check.grid(RIGHT_ROW, SIDE_COLUMN, 2), "1 ");
    EXPECT_EQ(check.message(), "Напишите формулу и нажмите Enter");
}

TEST(IdentityCheck, RootOfXSquaredIsXOnlySometimes) {
    const CheckRun check =
        identity_check("identity-root", {root_over(3, true), "x", KEY_UP, small_digit(2)}, "x");
    EXPECT_EQ(check.verdict(), "РАВНЫ НЕ ВСЕГДА");
    EXPECT_EQ(check.grid(LEFT_ROW - 2, SIDE_COLUMN, 5), " ┌___");
    EXPECT_EQ(check.grid(LEFT_ROW - 1, SIDE_COLUMN, 5), " ╎ ² ");
    EXPECT_EQ(check.grid(LEFT_ROW, SIDE_COLUMN, 5), "√╵x  ");
}

TEST(IdentityCheck, XOverXIsOneAsZeroIsNoTrialValue) {
    const CheckRun check = identity_check("identity-fraction", fraction('x', 'x'), "1");
    EXPECT_EQ(check.verdict(), "ТОЖДЕСТВЕННЫ");
    EXPECT_EQ(check.grid(LEFT_ROW - 1, SIDE_COLUMN, 1), "x");
    EXPECT_EQ(check.grid(LEFT_ROW, SIDE_COLUMN, 1), "_");
    EXPECT_EQ(check.grid(LEFT_ROW + 1, SIDE_COLUMN, 1), "x");
}

TEST(IdentityCheck, LogarithmAgainstItselfFailsAlikeAtMinusZeroEight) {
    const CheckRun check = identity_check("identity-log", "ln x", "ln x");
    EXPECT_EQ(check.verdict(), "ТОЖДЕСТВЕННЫ");
}

// √(x − 5) is undefined at 0.8, -0.8 and 1.6 on both sides.
TypedKeys root_of_x_minus_5() { return {root_over(3, false), "x-5"}; }

TEST(IdentityCheck, OutsideTheDomainAValueIsAskedFor) {
    // The keys run out while the user is asked: the dumps show the question.
    const CheckRun asked =
        identity_check("identity-asked", root_of_x_minus_5(), root_of_x_minus_5());
    EXPECT_EQ(asked.message(), "Укажите значения переменных из ООФ");
    EXPECT_EQ(asked.verdict(), "");
    EXPECT_EQ(asked.grid(41, 2, 3), "x =");  // the label of the first value window

    const CheckRun check = identity_check("identity-domain", root_of_x_minus_5(),
                                          root_of_x_minus_5(), {"6", KEY_ENTER});
    EXPECT_EQ(check.verdict(), "ТОЖДЕСТВЕННЫ");
    // The value, the label and the "=" after it are cleared once the check
    // is made.
    EXPECT_EQ(check.grid(41, 2, 9), "         ");
}

TEST(IdentityCheck, EscWhenAskedGoesBackWithoutAVerdict) {
    const CheckRun check =
        identity_check("identity-domain-esc", root_of_x_minus_5(), root_of_x_minus_5(), {KEY_ESC});
    EXPECT_EQ(check.verdict(), "");
    EXPECT_EQ(check.message(), "Напишите формулу и нажмите Enter");
    EXPECT_EQ(check.grid(LEFT_ROW, SIDE_COLUMN, 5), "√╵x-5");
}

TEST(IdentityCheck, OneOverZeroAgainstItselfIsNotIdentical) {
    const CheckRun check =
        identity_check("identity-no-value", fraction('1', '0'), fraction('1', '0'));
    EXPECT_EQ(check.verdict(), "НЕТОЖДЕСТВЕННЫ");  // nothing to ask for: no variables
    EXPECT_EQ(check.message(), "Напишите формулу и нажмите Enter");
}

TEST(IdentityCheck, ValuesAreComparedToTwoDecimals) {
    EXPECT_EQ(identity_check("identity-close", "x", "x+0,001").verdict(), "ТОЖДЕСТВЕННЫ");
    const CheckRun apart = identity_check("identity-apart", "x", "x+0.006");  // "." types ","
    EXPECT_EQ(apart.verdict(), "НЕТОЖДЕСТВЕННЫ");
    EXPECT_EQ(apart.grid(RIGHT_ROW, SIDE_COLUMN, 7), "x+0,006");
}

// The varied variable is the last one named s .. z, else the first one;
// the others keep their starting values 0.2, 1.2, ... in list order.
TEST(IdentityCheck, TheLastVariableFromSToZIsVaried) {
    // a = 0.2 fixed, x varied: a·x is 0,2x. Were a varied, x would stay 0.2.
    EXPECT_EQ(identity_check("identity-vary-x", "ax", "0,2x").verdict(), "ТОЖДЕСТВЕННЫ");
    // Neither a nor b is from s .. z: a varies, b = 1.2 stays.
    EXPECT_EQ(identity_check("identity-vary-a", "ab", "1,2a").verdict(), "ТОЖДЕСТВЕННЫ");
}

TEST(IdentityCheck, NextVisitShowsBothSidesButNoVerdict) {
    // Check, leave with Esc, come back through the menu.
    const CheckRun check = identity_check("identity-revisit", "x", "x", {KEY_ESC, KEY_ENTER});
    EXPECT_EQ(check.verdict(), "");
    EXPECT_EQ(check.grid(LEFT_ROW, SIDE_COLUMN, 2), "x ");
    EXPECT_EQ(check.grid(RIGHT_ROW, SIDE_COLUMN, 2), "x ");
}

TEST(IdentityCheck, ScreenOnTheFirstVisit) {
    write_typed_keys("identity-screen.c", {' ', KEY_ENTER});
    const WorkbenchRun run =
        run_workbench("identity-screen", {"0", "0", "1", "*identity-screen.c"});
    ASSERT_EQ(run.text.size(), 25u);
    ASSERT_EQ(run.grid.size(), 49u);
    EXPECT_EQ(cells(run.text[1], 17, 11), "ЛЕВАЯ ЧАСТЬ");
    EXPECT_EQ(cells(run.text[1], 53, 17), "НАЗНАЧЕНИЕ КЛАВИШ");
    EXPECT_EQ(cells(run.text[9], 16, 12), "ПРАВАЯ ЧАСТЬ");
    EXPECT_EQ(cells(run.text[18], 4, 6), "Ответ:");
    EXPECT_EQ(cells(run.text[3], 48, 7), "Backspc");
    EXPECT_EQ(cells(run.text[22], 56, 12), "выход в меню");
    EXPECT_EQ(cells(run.grid[3], 45, 2), "N°");  // the numero sign, in two cells
    EXPECT_EQ(cells(run.grid[19], 45, 2), "N°");
    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(run.pixel(20, 60), 1);    // inside the left side's window
    EXPECT_EQ(run.pixel(14, 60), 7);    // its outline
    EXPECT_EQ(run.pixel(100, 180), 1);  // the right side's box
    EXPECT_EQ(run.pixel(350, 200), 0);  // between the boxes: the black background
    EXPECT_EQ(run.pixel(200, 258), 1);  // behind the verdict
}

}  // namespace
}  // namespace workbench
