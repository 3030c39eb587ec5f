// "Вычисление значения выражения" as a user meets it: build/workbench
// headless, the tool chosen in the main menu, formulas and values typed in
// school notation, the answer read back from the dumps.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"
#include "shell/key_codes.h"

namespace workbench {
namespace {

using namespace workbench::testing;

constexpr int FORMULA_ROW = 13;  // the formula window's middle row, where typing starts
constexpr int ROOT_TICK_BYTE = 11;

// The tool is the first entry of the menu and the only one offered.
WorkbenchRun run_tool(const std::string& name, const TypedKeys& keys) {
    return run_keys(name, {"1"}, {OPEN_TOOL, keys});
}

// A value window's first cells on its middle row, where typing starts.
std::string value_cells(const WorkbenchRun& run, int row, int left) { return cells(run.grid[row], left, 4); }
// A name window's label: the name, "=" two columns on, and the index below right.
std::string label(const WorkbenchRun& run, int top, int left) {
    return cells(run.grid[top], left, 3) + cells(run.grid[top + 1], left + 1, 1);
}

TEST(ExpressionValue, FirstVisitShowsTheToolsScreen) {
    const WorkbenchRun run = run_tool("value-screen", {});
    EXPECT_EQ(cells(run.text[1], 7, 29), "ВЫЧИСЛЕНИЕ ЗНАЧЕНИЯ ВЫРАЖЕНИЯ");
    EXPECT_EQ(cells(run.text[1], 53, 17), "НАЗНАЧЕНИЕ КЛАВИШ");
    EXPECT_EQ(cells(run.text[12], 12, 19), "ЗНАЧЕНИЯ ПАРАМЕТРОВ");
    EXPECT_EQ(cells(run.text[21], 8, 6), "Ответ:");
    // The editor's key help beside the formula, and the numero sign over the
    // formula-number column.
    EXPECT_EQ(trimmed(cells(run.text[3], 48, 8)), "Backspc");
    EXPECT_EQ(trimmed(cells(run.text[3], 56, 23)), "удалить предыд. символ");
    EXPECT_EQ(trimmed(cells(run.text[22], 48, 8)), "Esc");
    EXPECT_EQ(trimmed(cells(run.text[22], 56, 23)), "выход в меню");
    EXPECT_EQ(cells(run.grid[3], 45, 2), "N°");
    EXPECT_EQ(message_line(run), "Напишите формулу и нажмите Enter");
    EXPECT_EQ(answer(run), "|");

    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(run.pixel(0, 0), 7);       // the screen border
    EXPECT_EQ(run.pixel(3, 200), 0);     // black inside it
    EXPECT_EQ(run.pixel(51, 20), 7);     // the title's box
    EXPECT_EQ(run.pixel(60, 12), 1);
    EXPECT_EQ(run.pixel(6, 100), 7);     // the formula's double outline
    EXPECT_EQ(run.pixel(7, 100), 7);
    EXPECT_EQ(run.pixel(100, 100), 1);   // the formula window's blue
    EXPECT_EQ(run.pixel(380, 200), 11);  // the key help's light-cyan outline
    EXPECT_EQ(run.pixel(11, 210), 7);    // the first parameter area
    EXPECT_EQ(run.pixel(200, 286), 7);   // the answer's outline
    EXPECT_EQ(run.pixel(5, 330), 7);     // the message line's box
}

struct ConstantCase {
    const char* name;
    TypedKeys formula;
    const char* shown;
};

// A formula without variables is evaluated at once after Enter; no
// parameter window is used.
TEST(ExpressionValue, FormulaWithoutVariablesIsEvaluatedAtOnce) {
    const ConstantCase cases[] = {
        {"value-third", "1/3", "0,3333"},
        {"value-two-thirds", "2/3", "0,6667"},
        {"value-product", "2+3*4", "14"},
        {"value-negative", "-1/4", "-0,25"},
        {"value-pi", "p", "3,1416"},
        {"value-decimal", "2,5*2", "5"},
        // An exponent stands half a line up; on the base line the small
        // digits would just continue the number.
        {"value-power", {"2", KEY_UP, small_digit(1), small_digit(0)}, "1024"},
        {"value-digits", {"2", small_digit(1), small_digit(0)}, "210"},
        // Numerator on the row above the bar, denominator on the row below.
        {"value-fraction",
         {KEY_UP, "1", KEY_DOWN, KEY_LEFT, "_", KEY_DOWN, KEY_LEFT, "8"},
         "0,125"},
    };
    for (const ConstantCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkbenchRun run = run_tool(c.name, {c.formula, KEY_ENTER});
        EXPECT_EQ(answer(run), std::string("|") + c.shown);
        EXPECT_EQ(message_line(run), "Напишите формулу и нажмите Enter");
        // No name window was labelled, no value window written.
        EXPECT_EQ(label(run, 29, 2), "    ");
        EXPECT_EQ(label(run, 29, 22), "    ");
        EXPECT_EQ(label(run, 36, 2), "    ");
        EXPECT_EQ(label(run, 36, 22), "    ");
    }
}

TEST(ExpressionValue, ARecordedRootTickByteTypesTheBareTick) {
    // A lesson's byte 11 is the tick alone, in the cursor's column, and Tab
    // stacks the stroke over it there; the byte 3 after the 4 types nothing.
    const WorkbenchRun run = run_tool("value-typed-root-tick", {ROOT_TICK_BYTE, KEY_TAB, "4", KEY_CTRL_C, KEY_ENTER});
    EXPECT_EQ(cells(run.grid[FORMULA_ROW - 2], 1, 2), "┌ ");
    EXPECT_EQ(cells(run.grid[FORMULA_ROW - 1], 1, 2), "╎ ");
    EXPECT_EQ(cells(run.grid[FORMULA_ROW], 1, 3), "√4 ");
}

TEST(ExpressionValue, FourVariablesUseAllFourParameterWindows) {
    // x₁ − x₂ / y + z with x₁ = 10, x₂ = 3, y = 4, z = 0,5: the indices are
    // small digits one row below their letters.
    const TypedKeys formula = {"x", KEY_DOWN, small_digit(1), KEY_UP, "-x", KEY_DOWN, small_digit(2), KEY_UP,
                               "/y+z"};
    const WorkbenchRun run =
        run_tool("value-four", {formula, KEY_ENTER, "10", KEY_ENTER, "3", KEY_ENTER, "4", KEY_ENTER,
                                "0,5", KEY_ENTER});
    EXPECT_EQ(cells(run.grid[FORMULA_ROW], 1, 9), "x -x /y+z");
    EXPECT_EQ(cells(run.grid[FORMULA_ROW + 1], 1, 5), " ¹  ²");
    // The fields are labelled in the order the variables first occur.
    EXPECT_EQ(label(run, 29, 2), "x =¹");
    EXPECT_EQ(label(run, 29, 22), "x =²");
    EXPECT_EQ(label(run, 36, 2), "y = ");
    EXPECT_EQ(label(run, 36, 22), "z = ");
    EXPECT_EQ(value_cells(run, 29, 5), "10  ");
    EXPECT_EQ(value_cells(run, 29, 25), "3   ");
    EXPECT_EQ(value_cells(run, 36, 5), "4   ");
    EXPECT_EQ(value_cells(run, 36, 25), "0,5 ");
    EXPECT_EQ(answer(run), "|9,75");
}

TEST(ExpressionValue, FifthVariableKeepsTheUserInTheFormulaWindow) {
    const WorkbenchRun run = run_tool("value-five", {"a+b+c+d+f", KEY_ENTER});
    EXPECT_EQ(message_line(run), "Много переменных");
    EXPECT_EQ(label(run, 29, 2), "    ");  // no parameter was asked for
    EXPECT_EQ(answer(run), "|");

    // Taking the fifth variable out lets the formula through.
    const WorkbenchRun fixed = run_tool(
        "value-five-fixed", {"a+b+c+d+f", KEY_ENTER, "a+b+c+d  ", KEY_ENTER, "1", KEY_ENTER, "2",
                             KEY_ENTER, "3", KEY_ENTER, "4", KEY_ENTER});
    EXPECT_EQ(cells(fixed.grid[FORMULA_ROW], 1, 10), "a+b+c+d   ");
    EXPECT_EQ(answer(fixed), "|10");
}

TEST(ExpressionValue, EvaluationFailureIsShownInTheAnswerWindow) {
    const ConstantCase cases[] = {
        {"value-fail-division", "1/0", ""},
        {"value-fail-log", "ln0", ""},
        {"value-fail-variable", {"1/x", KEY_ENTER, "0"}, ""},
    };
    for (const ConstantCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkbenchRun run = run_tool(c.name, {c.formula, KEY_ENTER});
        EXPECT_EQ(answer(run), "|ВЫЧИСЛЕНИЕ НЕВОЗМОЖНО");
        // The loop goes on in the formula window with the standing hint.
        EXPECT_EQ(message_line(run), "Напишите формулу и нажмите Enter");
    }
}

TEST(ExpressionValue, AfterAFailureTheNextFormulaIsEvaluated) {
    // The cursor comes back to the formula's first cell: two steps right and
    // the 0 is overwritten.
    const WorkbenchRun run =
        run_tool("value-fail-then-good", {"1/0", KEY_ENTER, KEY_RIGHT, KEY_RIGHT, "4", KEY_ENTER});
    EXPECT_EQ(answer(run), "|0,25");
}

TEST(ExpressionValue, ChangedParameterValueGivesANewAnswer) {
    // The formula is not edited; Enter keeps it, the field keeps its old
    // value for x, and y's 3 is overwritten with 5.
    const WorkbenchRun run = run_tool(
        "value-again", {"x*y", KEY_ENTER, "2", KEY_ENTER, "3", KEY_ENTER, KEY_ENTER, KEY_ENTER, "5",
                        KEY_ENTER});
    EXPECT_EQ(value_cells(run, 29, 5), "2   ");
    EXPECT_EQ(value_cells(run, 29, 25), "5   ");
    EXPECT_EQ(answer(run), "|10");
}

TEST(ExpressionValue, ComingBackShowsFormulaAndParametersButNoAnswer) {
    const TypedKeys first_visit = {"x*y", KEY_ENTER, "2", KEY_ENTER, "3", KEY_ENTER};
    const WorkbenchRun before = run_tool("value-before-leaving", first_visit);
    ASSERT_EQ(answer(before), "|6");

    // Esc in the formula window back to the menu, Enter into the tool again.
    const WorkbenchRun back = run_tool("value-back", {first_visit, KEY_ESC, KEY_ENTER});
    EXPECT_EQ(cells(back.text[1], 7, 29), "ВЫЧИСЛЕНИЕ ЗНАЧЕНИЯ ВЫРАЖЕНИЯ");
    EXPECT_EQ(cells(back.grid[FORMULA_ROW], 1, 4), "x×y ");  // "*" is drawn as a small cross
    EXPECT_EQ(label(back, 29, 2), "x = ");
    EXPECT_EQ(label(back, 29, 22), "y = ");
    EXPECT_EQ(value_cells(back, 29, 5), "2   ");
    EXPECT_EQ(value_cells(back, 29, 25), "3   ");
    EXPECT_EQ(answer(back), "|");
    EXPECT_EQ(message_line(back), "Напишите формулу и нажмите Enter");
    // Apart from the answer the grid is as it was when the user left.
    const DumpedWindow& answer_window = window(back, "answer");
    for (int row = 0; row < 49; ++row) {
        if (answer_window.top <= row && row <= answer_window.bottom) continue;
        EXPECT_EQ(back.grid[row], before.grid[row]) << "grid row " << row;
    }

    // The old values stand ready: three Enters give the answer again.
    const WorkbenchRun again =
        run_tool("value-back-again", {first_visit, KEY_ESC, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(answer(again), "|6");
}

}  // namespace
}  // namespace workbench
