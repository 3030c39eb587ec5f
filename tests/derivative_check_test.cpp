// "Проверка нахождения производной" as a user meets it: build/workbench
// headless with this tool in the menu, the variable, the function and the
// derivative typed from a keystroke file, the verdict read from the dumps.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"
#include "shell/key_codes.h"

namespace workbench {
namespace {

using namespace workbench::testing;

// Grid rows of the windows' middle rows, where the editor starts, and their
// left columns.
constexpr int FUNCTION_ROW = 10;
constexpr int FUNCTION_COLUMN = 5;
constexpr int DERIVATIVE_ROW = 26;
constexpr int DERIVATIVE_COLUMN = 2;
constexpr int VARIABLE_ROW = 11;
constexpr int VARIABLE_COLUMN = 4;

// The variable's one-cell window.
std::string variable_cell(const CheckRun& check) {
    return check.grid(VARIABLE_ROW, VARIABLE_COLUMN, 1);
}

// Only this tool in the menu.
const std::vector<std::string> DERIVATIVE_CHECK_ONLY = {"0", "0", "0", "0", "0", "0", "1"};

// Space for the title, Enter on the menu's only entry, the variable
// (Enter keeps the x; a letter typed into the one-cell field replaces it
// and moves on), the function, the derivative; `after` is what the user
// types once the check has been made.
CheckRun derivative_check(const std::string& name, const TypedKeys& function,
                          const TypedKeys& derivative, const TypedKeys& variable = KEY_ENTER,
                          const TypedKeys& after = {}) {
    return {run_keys(name, DERIVATIVE_CHECK_ONLY,
                     {OPEN_TOOL, variable, function, KEY_ENTER, derivative, KEY_ENTER, after})};
}

struct VerdictCase {
    const char* name;
    TypedKeys function;
    TypedKeys derivative;
    TypedKeys variable;
    const char* verdict;
};

TEST(DerivativeCheck, Verdicts) {
    const VerdictCase cases[] = {
        {"derivative-square", {"x", exponent(2)}, "2x", KEY_ENTER, "ПРАВИЛЬНО"},
        {"derivative-sine", "sin x", "cos x", KEY_ENTER, "ПРАВИЛЬНО"},
        {"derivative-exp", {"e", KEY_UP, "x", KEY_DOWN}, {"e", KEY_UP, "x", KEY_DOWN}, KEY_ENTER,
         "ПРАВИЛЬНО"},
        {"derivative-cube-wrong", {"x", exponent(3)}, "3x", KEY_ENTER, "НЕПРАВИЛЬНО"},
        {"derivative-cube", {"x", exponent(3)}, {"3x", exponent(2)}, KEY_ENTER, "ПРАВИЛЬНО"},
        // Right at 0.8 and 1.6, wrong at -0.8.
        {"derivative-modulus", "|x|", "1", KEY_ENTER, "ВЕРНО НЕ ВСЕГДА"},
        // f does not contain y: nothing is varied, the derivative is 0.
        {"derivative-by-y", "ax", "0", "y", "ПРАВИЛЬНО"},
        {"derivative-by-y-not-a", "ax", "a", "y", "НЕПРАВИЛЬНО"},
        // By a: x keeps its starting value 1.2.
        {"derivative-by-a", "ax", "1,2", "a", "ПРАВИЛЬНО"},
        // At -0.8 the exact 1,835008 and the numerical 1,83496 round apart
        // (1,84 and 1,83) but differ by far less than half the step.
        {"derivative-seventh", {"x", exponent(7)}, {"7x", exponent(6)}, KEY_ENTER, "ПРАВИЛЬНО"},
        {"derivative-seventh-wrong", {"x", exponent(7)}, {"7x", exponent(5)}, KEY_ENTER, "НЕПРАВИЛЬНО"},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CheckRun check = derivative_check(c.name, c.function, c.derivative, c.variable);
        EXPECT_EQ(check.verdict(), c.verdict);
        // The tool waits at the variable again.
        EXPECT_EQ(check.message(), "Напишите формулу и нажмите Enter");
    }
}

TEST(DerivativeCheck, FormulasStayAsDrawn) {
    const CheckRun check = derivative_check("derivative-drawn", {"x", exponent(2)}, "2x", "t");
    EXPECT_EQ(check.verdict(), "НЕПРАВИЛЬНО");  // by t: 0 against 2x
    EXPECT_EQ(check.grid(9, 4, 1), "d");
    EXPECT_EQ(check.grid(10, 3, 2), "__");
    EXPECT_EQ(check.grid(11, 3, 2), "dt");
    EXPECT_EQ(check.grid(FUNCTION_ROW - 1, FUNCTION_COLUMN, 2), " ²");
    EXPECT_EQ(check.grid(FUNCTION_ROW, FUNCTION_COLUMN, 2), "x ");
    EXPECT_EQ(check.grid(DERIVATIVE_ROW, DERIVATIVE_COLUMN, 3), "2x ");
}

// √(x − 5) and its derivative 1/(2√(x − 5)), the fraction drawn over a
// bar of six cells: both sides are undefined at 0.8, -0.8 and 1.6.
TypedKeys root_of_x_minus_5() { return {root_over(3), "x-5"}; }
TypedKeys its_derivative() {
    return {KEY_UP, '1', KEY_DOWN, KEY_LEFT, repeated('_', 6), KEY_DOWN, KEY_DOWN,
            repeated(KEY_LEFT, 6), '2', root_over(3), "x-5"};
}

TEST(DerivativeCheck, OutsideTheDomainAValueIsAskedFor) {
    // The keys run out while the user is asked: the dumps show the question.
    const CheckRun asked =
        derivative_check("derivative-asked", root_of_x_minus_5(), its_derivative());
    EXPECT_EQ(asked.message(), "Укажите значения переменных из ООФ");
    EXPECT_EQ(asked.verdict(), "");
    EXPECT_EQ(asked.grid(41, 2, 3), "x =");  // the label of the first value window
    EXPECT_EQ(asked.grid(DERIVATIVE_ROW - 1, DERIVATIVE_COLUMN, 6), "1     ");
    EXPECT_EQ(asked.grid(DERIVATIVE_ROW, DERIVATIVE_COLUMN, 6), "______");
    EXPECT_EQ(asked.grid(DERIVATIVE_ROW + 1, DERIVATIVE_COLUMN, 6), "  ┌___");
    EXPECT_EQ(asked.grid(DERIVATIVE_ROW + 2, DERIVATIVE_COLUMN, 6), "2√╵x-5");

    const CheckRun check = derivative_check("derivative-domain", root_of_x_minus_5(),
                                            its_derivative(), KEY_ENTER, {"6", KEY_ENTER});
    EXPECT_EQ(check.verdict(), "ПРАВИЛЬНО");
    // The value and the label are cleared once the check is made.
    EXPECT_EQ(check.grid(41, 2, 2), "  ");
    EXPECT_EQ(check.grid(41, 5, 6), "      ");
}

TEST(DerivativeCheck, EscWhenAskedGoesBackWithoutAVerdict) {
    const CheckRun check = derivative_check("derivative-domain-esc", root_of_x_minus_5(),
                                            its_derivative(), KEY_ENTER, {KEY_ESC});
    EXPECT_EQ(check.verdict(), "");
    EXPECT_EQ(check.message(), "Напишите формулу и нажмите Enter");
    EXPECT_EQ(variable_cell(check), "x");
    EXPECT_EQ(check.grid(FUNCTION_ROW, FUNCTION_COLUMN, 5), "√╵x-5");
}

TEST(DerivativeCheck, TheVerdictGoesOnceTheVariableIsAccepted) {
    const CheckRun kept = derivative_check("derivative-verdict-kept", "x", "1");
    EXPECT_EQ(kept.verdict(), "ПРАВИЛЬНО");
    const CheckRun gone =
        derivative_check("derivative-verdict-gone", "x", "1", KEY_ENTER, {KEY_ENTER});
    EXPECT_EQ(gone.verdict(), "");
}

TEST(DerivativeCheck, NextVisitShowsTheFormulasButNeitherVerdictNorVariable) {
    // Check by y, leave with Esc, come back through the menu.
    const CheckRun check =
        derivative_check("derivative-revisit", "ax", "0", "y", {KEY_ESC, KEY_ENTER});
    EXPECT_EQ(check.verdict(), "");
    EXPECT_EQ(variable_cell(check), "x");  // the screen's own x again
    EXPECT_EQ(check.grid(FUNCTION_ROW, FUNCTION_COLUMN, 3), "ax ");
    EXPECT_EQ(check.grid(DERIVATIVE_ROW, DERIVATIVE_COLUMN, 2), "0 ");
}

TEST(DerivativeCheck, AnotherToolsFormulasInBetweenAreNotChecked) {
    // The identity check and the derivative check share formula slots 0
    // and 1. Derivative of x² checked, then sin x against sin x in the
    // identity check, then back: Enter on everything checks x² and 2x as
    // shown, not the identity check's sides.
    const std::vector<std::string> two_tools = {"0", "0", "1", "0", "0", "0", "1"};
    const CheckRun check{run_keys(
        "derivative-after-identity", two_tools,
        {' ', KEY_DOWN, KEY_ENTER,                                     // the derivative check
         KEY_ENTER, "x", exponent(2), KEY_ENTER, "2x", KEY_ENTER, KEY_ESC,
         KEY_UP, KEY_ENTER, "sin x", KEY_ENTER, "sin x", KEY_ENTER, KEY_ESC,  // identity check
         KEY_DOWN, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER})};      // back, Enter thrice
    EXPECT_EQ(check.verdict(), "ПРАВИЛЬНО");
    EXPECT_EQ(check.grid(FUNCTION_ROW, FUNCTION_COLUMN, 2), "x ");
    EXPECT_EQ(check.grid(DERIVATIVE_ROW, DERIVATIVE_COLUMN, 3), "2x ");
}

TEST(DerivativeCheck, ScreenOnTheFirstVisit) {
    const WorkbenchRun run = run_keys("derivative-screen", DERIVATIVE_CHECK_ONLY, OPEN_TOOL);
    EXPECT_EQ(cells(run.text[1], 19, 7), "ФУНКЦИЯ");
    EXPECT_EQ(cells(run.text[1], 53, 17), "НАЗНАЧЕНИЕ КЛАВИШ");
    EXPECT_EQ(cells(run.text[9], 17, 11), "ПРОИЗВОДНАЯ");
    EXPECT_EQ(cells(run.text[18], 4, 6), "Ответ:");
    EXPECT_EQ(cells(run.text[3], 48, 7), "Backspc");
    EXPECT_EQ(cells(run.grid[3], 45, 2), "N°");  // the numero sign, in two cells
    EXPECT_EQ(cells(run.grid[19], 45, 2), "N°");
    // d/dx in front of the function, the x in the variable's window.
    EXPECT_EQ(cells(run.grid[9], 3, 2), " d");
    EXPECT_EQ(cells(run.grid[10], 3, 2), "__");
    EXPECT_EQ(cells(run.grid[11], 3, 2), "dx");
    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(run.pixel(100, 60), 1);   // inside the function's window
    EXPECT_EQ(run.pixel(14, 60), 7);    // its outline
    EXPECT_EQ(run.pixel(100, 180), 1);  // the derivative's box
    EXPECT_EQ(run.pixel(350, 200), 0);  // between the boxes: the black background
    EXPECT_EQ(run.pixel(200, 258), 0);  // behind the verdict: black, unlike the identity check
    EXPECT_EQ(run.pixel(26, 258), 7);   // the verdict box's outline
}

}  // namespace
}  // namespace workbench
