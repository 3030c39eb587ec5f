// "Интерполяция" as a user meets it: build/workbench headless, the number
// of points and the points typed, the coefficients, the terms at an argument
// and the value of as many terms as asked read back from the dumps.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "e2e_support.h"
#include "shell/key_codes.h"

namespace workbench {
namespace {

using namespace workbench::testing;

// Only the interpolation is offered: the ninth flag.
const std::vector<std::string> INTERPOLATION_ONLY = {"0", "0", "0", "0", "0", "0", "0", "0", "1"};

WorkbenchRun run_tool(const std::string& name, const TypedKeys& keys) {
    return run_keys(name, INTERPOLATION_ONLY, {OPEN_TOOL, keys});
}

const std::string FORMULA_HINT = "Напишите формулу и нажмите Enter";
const std::string TABLE_HINT = "Отредактируйте таблицу и нажмите Enter";
const std::string MAIN_MENU_PROMPT = "Выберите нужную операцию и нажмите клавишу   ENTER";

// The tool's windows, read by their names.
std::string message(const WorkbenchRun& run) { return window_text(run, "message"); }
std::string count(const WorkbenchRun& run) { return window_text(run, "count"); }
std::string value(const WorkbenchRun& run) { return window_text(run, "value"); }
std::string argument(const WorkbenchRun& run) { return window_text(run, "argument"); }
bool in_main_menu(const WorkbenchRun& run) { return trimmed(cells(run.text[4], 13, 50)) == MAIN_MENU_PROMPT; }

// Line i of the coefficient table: "index|δ|term", each trimmed. Its lines
// stand on every other row of the columns.
std::string line(const WorkbenchRun& run, int i) {
    const auto row = [&](const char* column) { return trimmed(window(run, column).rows[2 * i]); };
    return row("index") + "|" + row("coefficient") + "|" + row("term");
}

// Cell (row, column) of the points: x y x y x y in each row.
std::string point_cell(const WorkbenchRun& run, int row, int column) {
    return window_text(run, "cell", 6 * row + column);
}

constexpr int CELL_WIDTH = 6;

// Three points, x = 0, 1 (2 follows) and y = 1, 3, 7: x0, down to x1, right
// to y1, up to y0, down twice to y2, Enter.
const TypedKeys THREE_POINTS = {"3", KEY_ENTER, "0", KEY_DOWN, "1", repeated(KEY_RIGHT, CELL_WIDTH - 1), "3",
                                KEY_UP, "1", KEY_DOWN, KEY_DOWN, "7", KEY_ENTER};

TEST(Interpolation, FirstVisitShowsTheFormulaTheTablesAndTheCountQuestion) {
    const WorkbenchRun run = run_tool("interpolation-screen", {});
    EXPECT_EQ(cells(run.text[1], 6, 13), "Интерполяция:");
    EXPECT_EQ(cells(run.text[1], 53, 21), "Таблица коэффициентов");
    EXPECT_EQ(cells(run.text[3], 11, 17), "Количество точек:");
    EXPECT_EQ(cells(run.text[17], 8, 19), "Значение аргумента:");
    EXPECT_EQ(cells(run.text[19], 5, 26), "Сколько членов ряда взять?");
    EXPECT_EQ(cells(run.text[21], 6, 22), "Приближенное значение:");
    EXPECT_EQ(message(run), FORMULA_HINT);
    // F(x) ≈ Σ δ × Π (x - x ), the sum from i = 0 to n, the product from k = 0
    // to i - 1.
    EXPECT_EQ(cells(run.grid[0], 26, 8), "n    i-¹");
    EXPECT_EQ(cells(run.grid[2], 20, 20), "F(x)≈ Σ δ × Π (x-x )");
    EXPECT_EQ(cells(run.grid[3], 25, 14), "i=⁰ i k=⁰    k");
    EXPECT_EQ(cells(run.grid[5], 52, 25), "i       δ       Слагаемые");
    EXPECT_EQ(cells(run.grid[6], 61, 1), "i");
    EXPECT_EQ(cells(run.grid[9], 4, 36), "x      y      x      y      x      y");
    EXPECT_EQ(cells(run.grid[10], 5, 36), "i      i      i      i      i      i");
    EXPECT_EQ(cells(run.grid[34], 28, 2), "x=");
    EXPECT_EQ(cells(run.grid[42], 29, 5), "F(x)≈");

    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(run.pixel(41, 20), 7);    // around the formula
    EXPECT_EQ(run.pixel(85, 50), 7);    // around the count
    EXPECT_EQ(run.pixel(11, 150), 11);  // the points' outline
    EXPECT_EQ(run.pixel(123, 150), 7);  // a rule between two column pairs
    EXPECT_EQ(run.pixel(394, 200), 7);  // the coefficient table
    EXPECT_EQ(run.pixel(444, 200), 7);  // its column rules
    EXPECT_EQ(run.pixel(531, 200), 7);
    EXPECT_EQ(run.pixel(31, 330), 7);   // around the message line
    // The typed cells are blue; the x the editor fills by itself grey.
    EXPECT_EQ(run.pixel(20, 7 * 13 + 3), 1);  // x0
    EXPECT_EQ(run.pixel(20, 7 * 16 + 3), 1);  // x1
    EXPECT_EQ(run.pixel(20, 7 * 19 + 3), 8);  // x2
    EXPECT_EQ(run.pixel(76, 7 * 19 + 3), 1);  // y2
    EXPECT_EQ(run.pixel(132, 7 * 13 + 3), 8);  // x7
}

TEST(Interpolation, ThreePointsAtThreeWithOneTwoAndThreeTerms) {
    struct Case {
        const char* terms;
        const char* value;
    };
    // 1 + 2·3 + 1·3·2: the sums of the leading terms 1, 6, 6.
    for (const Case c : {Case{"1", "1"}, Case{"2", "7"}, Case{"3", "13"}}) {
        SCOPED_TRACE(c.terms);
        const WorkbenchRun run = run_tool(std::string("interpolation-137-") + c.terms,
                                          {THREE_POINTS, "3", KEY_ENTER, c.terms, KEY_ENTER});
        EXPECT_EQ(point_cell(run, 2, 0), "2");  // x2, filled by the editor
        EXPECT_EQ(line(run, 0), "0|1|1");
        EXPECT_EQ(line(run, 1), "1|2|6");
        EXPECT_EQ(line(run, 2), "2|1|6");
        EXPECT_EQ(line(run, 3), "||");
        EXPECT_EQ(cells(run.grid[10], 50, 27), "───── ────────── ──────────");
        EXPECT_EQ(value(run), c.value);
        // Back at the count question.
        EXPECT_EQ(message(run), FORMULA_HINT);
    }
}

TEST(Interpolation, NumbersOfTermsOutsideOneToTheCountAreAskedAgain) {
    // 0 and 4 (more than the three points) are refused; 2 is taken.
    const WorkbenchRun run = run_tool("interpolation-terms-refused",
                                      {THREE_POINTS, "3", KEY_ENTER, "0", KEY_ENTER, "4", KEY_ENTER});
    EXPECT_EQ(value(run), "");
    EXPECT_EQ(cells(run.grid[38], 32, 2), "4 ");
    const WorkbenchRun taken = run_tool("interpolation-terms-taken", {THREE_POINTS, "3", KEY_ENTER, "0", KEY_ENTER,
                                                                      "4", KEY_ENTER, "2", KEY_ENTER});
    EXPECT_EQ(value(taken), "7");
}

TEST(Interpolation, CountsOutsideThreeToNineteenAreAskedAgain) {
    struct Case {
        const char* name;
        TypedKeys keys;
        const char* shown;
    };
    // A count of two digits fills the window and is taken without Enter.
    const std::vector<Case> refused = {
        {"none", {"0", KEY_ENTER}, "0"},
        {"two", {"2", KEY_ENTER}, "2"},
        {"twenty", "20", "20"},
        {"twenty-one", "21", "21"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        const WorkbenchRun run = run_tool(std::string("interpolation-count-") + c.name, c.keys);
        EXPECT_EQ(count(run), c.shown);
        EXPECT_EQ(message(run), FORMULA_HINT);  // no table opened, no message
    }
    // Asked again, the question takes 19 and 3: the table opens.
    const WorkbenchRun nineteen = run_tool("interpolation-count-19", {"20", "19"});
    EXPECT_EQ(count(nineteen), "19");
    EXPECT_EQ(message(nineteen), TABLE_HINT);
    const WorkbenchRun three = run_tool("interpolation-count-3", {"2", KEY_ENTER, "3", KEY_ENTER});
    EXPECT_EQ(message(three), TABLE_HINT);
}

TEST(Interpolation, NineteenPointsOfTheSquareFillTheCoefficientTable) {
    // y = x² at x = 0 .. 18: the y column of each pair from top to bottom,
    // Down from the bottom of one pair going on at the top of the next.
    TypedKeys keys = {"19", "0", KEY_DOWN, "1", repeated(KEY_RIGHT, CELL_WIDTH - 1), "1", KEY_UP, "0", KEY_DOWN};
    for (int k = 2; k <= 18; ++k) keys = {keys, KEY_DOWN, std::string_view(std::to_string(k * k))};
    keys = {keys, KEY_ENTER, "2,5", KEY_ENTER, "19"};
    const WorkbenchRun run = run_tool("interpolation-nineteen", keys);
    EXPECT_EQ(point_cell(run, 6, 3), "169");  // y13
    EXPECT_EQ(point_cell(run, 4, 4), "18");   // x18, filled by the editor
    EXPECT_EQ(point_cell(run, 4, 5), "324");
    EXPECT_EQ(line(run, 0), "0|0|0");
    EXPECT_EQ(line(run, 1), "1|1|2,5");
    EXPECT_EQ(line(run, 2), "2|1|3,75");
    EXPECT_EQ(line(run, 3), "3|0|0");
    EXPECT_EQ(line(run, 18), "18|0|0");  // the last line on grid row 45
    EXPECT_EQ(cells(run.grid[46], 50, 27), "───── ────────── ──────────");
    EXPECT_EQ(trimmed(cells(run.grid[47], 50, 27)), "");
    EXPECT_EQ(value(run), "6,25");
}

TEST(Interpolation, EscAtEachStep) {
    // At the count: the main menu.
    EXPECT_TRUE(in_main_menu(run_tool("interpolation-esc-count", KEY_ESC)));

    // Each later Esc goes back to the count question: Enter there keeps the
    // three points and opens their table again.
    const WorkbenchRun in_table = run_tool("interpolation-esc-table", {"3", KEY_ENTER, "5", KEY_ESC, KEY_ENTER});
    EXPECT_EQ(message(in_table), TABLE_HINT);
    EXPECT_EQ(point_cell(in_table, 0, 0), "5");
    EXPECT_EQ(line(in_table, 0), "||");

    const WorkbenchRun at_argument = run_tool("interpolation-esc-argument", {THREE_POINTS, KEY_ESC, KEY_ENTER});
    EXPECT_EQ(message(at_argument), TABLE_HINT);
    EXPECT_EQ(line(at_argument, 2), "2|1|");

    const WorkbenchRun at_terms =
        run_tool("interpolation-esc-terms", {THREE_POINTS, "3", KEY_ENTER, KEY_ESC, KEY_ENTER});
    EXPECT_EQ(message(at_terms), TABLE_HINT);
    EXPECT_EQ(line(at_terms, 2), "2|1|6");
    EXPECT_EQ(value(at_terms), "");
}

TEST(Interpolation, TheTableIsNotTakenWhileItsFirstTwoArgumentsAreEqual) {
    const WorkbenchRun run = run_tool("interpolation-no-step", {"3", KEY_ENTER, "1", KEY_DOWN, "1", KEY_ENTER});
    EXPECT_EQ(message(run), TABLE_HINT);
    EXPECT_EQ(line(run, 0), "||");
}

TEST(Interpolation, EnterTwiceLeadsBackToTheResults) {
    // The count and the table kept, the argument and the number of terms
    // standing in their windows.
    const WorkbenchRun run = run_tool("interpolation-again", {THREE_POINTS, "3", KEY_ENTER, "2", KEY_ENTER,
                                                              KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(value(run), "7");
    EXPECT_EQ(message(run), FORMULA_HINT);
}

TEST(Interpolation, ALaterVisitKeepsThePoints) {
    // Worked out, left, entered again: the argument, the number of terms and
    // the value are blanked, the points and the count stand; the same count
    // keeps the table.
    const TypedKeys first_visit = {THREE_POINTS, "3", KEY_ENTER, "3", KEY_ENTER, KEY_ESC, KEY_ENTER};
    const WorkbenchRun back = run_tool("interpolation-back", first_visit);
    EXPECT_EQ(count(back), "3");
    EXPECT_EQ(point_cell(back, 2, 1), "7");
    EXPECT_EQ(argument(back), "");
    EXPECT_EQ(value(back), "");

    const WorkbenchRun run =
        run_tool("interpolation-kept", {first_visit, KEY_ENTER, KEY_ENTER, "3", KEY_ENTER, "2", KEY_ENTER});
    EXPECT_EQ(line(run, 1), "1|2|6");
    EXPECT_EQ(value(run), "7");

    // Another count starts a new table.
    const WorkbenchRun other = run_tool("interpolation-new-count", {first_visit, "4", KEY_ENTER});
    EXPECT_EQ(message(other), TABLE_HINT);
    EXPECT_EQ(point_cell(other, 0, 1), "");
    EXPECT_EQ(point_cell(other, 2, 1), "");
}

TEST(Interpolation, AFirstVisitLeavesNoTableToKeep) {
    // The visited byte is 1 after a first visit: 1 is no count of points.
    const WorkbenchRun run = run_tool("interpolation-first-byte", {KEY_ESC, KEY_ENTER, "1", KEY_ENTER});
    EXPECT_EQ(count(run), "1");
    EXPECT_EQ(message(run), FORMULA_HINT);
}

}  // namespace
}  // namespace workbench
