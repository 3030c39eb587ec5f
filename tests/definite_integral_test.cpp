// "Нахождение определенного интеграла" as a user meets it: build/workbench
// headless, the way chosen, the limits, the integrand and the accuracy or
// the table typed, the answer read back from the dumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "shell/key_codes.h"

namespace workbench {
namespace {

using namespace workbench::testing;

// Only the definite integral is offered: the eleventh flag.
const std::vector<std::string> INTEGRAL_ONLY = {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1"};

WorkbenchRun run_tool(const std::string& name, const TypedKeys& keys) {
    return run_keys(name, INTEGRAL_ONLY, {OPEN_TOOL, keys});
}

const TypedKeys TABULAR = KEY_ENTER;
const TypedKeys ANALYTIC = {KEY_DOWN, KEY_ENTER};

// The answer window and the message line.
std::string integral(const WorkbenchRun& run) { return window_text(run, "answer"); }
std::string accuracy(const WorkbenchRun& run) { return window_text(run, "accuracy"); }
std::string message(const WorkbenchRun& run) { return window_text(run, "message"); }

// The limits, the integrand, Enter for the parameters there are none of,
// and the accuracy as it stands.
TypedKeys analytic(const char* lower, const char* upper, const TypedKeys& integrand) {
    return {ANALYTIC, lower, KEY_ENTER, upper, KEY_ENTER, integrand, KEY_ENTER, KEY_ENTER};
}

TEST(DefiniteIntegral, FirstVisitAsksForTheWay) {
    const WorkbenchRun run = run_tool("integral-screen", {});
    EXPECT_EQ(cells(run.text[1], 10, 23), "СПОСОБ ЗАДАНИЯ ФУНКЦИИ:");
    // Inside its window, columns 53-69, and the frame round it.
    EXPECT_EQ(cells(run.text[1], 51, 19), "  Число интервалов:");
    EXPECT_EQ(trimmed(cells(run.text[2], 15, 13)), "Табличный");
    EXPECT_EQ(trimmed(cells(run.text[3], 15, 13)), "Аналитический");
    EXPECT_EQ(message(run), "Укажите способ задания функции");
    EXPECT_EQ(cells(run.grid[15], 36, 2), "dx");
    EXPECT_EQ(cells(run.grid[5], 44, 1), "x");
    EXPECT_EQ(cells(run.grid[5], 50, 1), "y");
}

TEST(DefiniteIntegral, TheFourthPowerOnZeroToOneAtTheUsualAccuracy) {
    // h = 0,01^0,2 gives m = 2, so Simpson takes 4 intervals: 0,2005208...
    const WorkbenchRun run = run_tool("integral-x4", analytic("0", "1", {"x", exponent(4)}));
    EXPECT_EQ(accuracy(run), "0,01");
    EXPECT_EQ(integral(run), "0,2005");
}

TEST(DefiniteIntegral, AFinerAccuracyComesCloserToTheExactValue) {
    const WorkbenchRun run = run_tool(
        "integral-x4-fine", {ANALYTIC, "0", KEY_ENTER, "1", KEY_ENTER, "x", exponent(4), KEY_ENTER,
                             repeated(KEY_BACKSPACE, 4), "0,00001", KEY_ENTER});
    EXPECT_EQ(integral(run), "0,2");
}

TEST(DefiniteIntegral, AnIntegrandThatFailsAtAGridPointHasNoAnswer) {
    // 1/x on [-1; 1] to 0,5: 4 intervals of 0,5, and 0 is one of the points.
    const WorkbenchRun run = run_tool(
        "integral-pole", {ANALYTIC, "-1", KEY_ENTER, "1", KEY_ENTER, fraction('1', 'x'), KEY_ENTER,
                          repeated(KEY_BACKSPACE, 4), "0,5", KEY_ENTER});
    EXPECT_EQ(message(run), "Вычисление невозможно!");
    EXPECT_EQ(integral(run), "");
}

TEST(DefiniteIntegral, LimitsInTheWrongOrderAreAskedAgain) {
    const WorkbenchRun run = run_tool("integral-limits", {ANALYTIC, "2", KEY_ENTER, "1", KEY_ENTER});
    // Back at the lower limit, with no integrand asked for.
    EXPECT_EQ(integral(run), "");
    EXPECT_EQ(message(run), "Напишите формулу и нажмите Enter");
}

// A table of two intervals: x0 = 0, x1 = 1 (x2 = 2 follows), y = 0, 1, 4.
const TypedKeys PARABOLA_TABLE = {"0", KEY_DOWN, "1", repeated(KEY_RIGHT, 4), "1", KEY_UP, "0",
                                  KEY_DOWN, KEY_DOWN, "4", KEY_ENTER};

TEST(DefiniteIntegral, ATableOfThreePointsOfAParabola) {
    const WorkbenchRun run = run_tool("integral-table", {TABULAR, "2", KEY_ENTER, PARABOLA_TABLE});
    EXPECT_EQ(trimmed(cells(run.grid[15], 43, 5)), "2");  // x2, filled by the editor
    EXPECT_EQ(integral(run), "2,6667");
}

TEST(DefiniteIntegral, AnOddNumberOfIntervalsIsRefused) {
    const WorkbenchRun run = run_tool("integral-odd", {TABULAR, "3", KEY_ENTER});
    EXPECT_EQ(message(run), "Число интервалов должно быть четным!");
    const WorkbenchRun too_many = run_tool("integral-fourteen", {TABULAR, "14", KEY_ENTER});
    EXPECT_EQ(message(too_many), "Напишите формулу и нажмите Enter");  // asked again silently
}

TEST(DefiniteIntegral, EscAtEachStep) {
    // At the lower limit: the question of the way again.
    const WorkbenchRun at_limit = run_tool("integral-esc-limit", {ANALYTIC, KEY_ESC});
    EXPECT_EQ(message(at_limit), "Укажите способ задания функции");
    // In the table: the question of the way again.
    const WorkbenchRun in_table = run_tool("integral-esc-table", {TABULAR, "2", KEY_ENTER, "5", KEY_ESC});
    EXPECT_EQ(message(in_table), "Укажите способ задания функции");
    // At the way: the main menu.
    const WorkbenchRun at_way = run_tool("integral-esc-way", {KEY_ESC});
    EXPECT_EQ(trimmed(cells(at_way.text[4], 13, 50)), "Выберите нужную операцию и нажмите клавишу   ENTER");
}

TEST(DefiniteIntegral, TheTableComesBackOnTheNextVisit) {
    // Solved, left, entered again: the same count keeps the table.
    const WorkbenchRun run = run_tool(
        "integral-table-kept", {TABULAR, "2", KEY_ENTER, PARABOLA_TABLE, KEY_ESC, KEY_ESC, KEY_ENTER,
                                TABULAR, KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(integral(run), "2,6667");
}

}  // namespace
}  // namespace workbench
