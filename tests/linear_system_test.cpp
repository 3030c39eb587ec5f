// "Решение системы лин. уравнений" as a user meets it: build/workbench
// headless, the count typed, the cells filled as the cursor moves through
// them, the determinant and the unknowns read back from the dumps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "shell/key_codes.h"

namespace workbench {
namespace {

using namespace workbench::testing;

// Only the linear systems are offered: the fourth flag.
const std::vector<std::string> SYSTEMS_ONLY = {"0", "0", "0", "1"};

constexpr int CELL_WIDTH = 5;

WorkbenchRun run_tool(const std::string& name, const TypedKeys& keys) {
    return run_keys(name, SYSTEMS_ONLY, {OPEN_TOOL, keys});
}

// A cell's text, then out of its window to the next cell on the right, or
// back to the one on the left (the cursor stands after the text).
TypedKeys then_right(const char* text) {
    return {text, repeated(KEY_RIGHT, CELL_WIDTH - static_cast<int>(std::strlen(text)))};
}
TypedKeys then_left(const char* text) { return {text, repeated(KEY_LEFT, static_cast<int>(std::strlen(text)) + 1)}; }

// a x1 + b x2 = c, d x1 + e x2 = f, typed along the first equation, down to
// the second's right-hand side and back along it; Enter solves. The count
// window has one column: the digit typed is the whole answer.
TypedKeys system_of_two(const char* a, const char* b, const char* c, const char* d, const char* e,
                        const char* f) {
    return {"2", then_right(a), then_right(b), c, KEY_DOWN, then_left(f), then_left(e), d, KEY_ENTER};
}

// The determinant's window and the six result windows in the grid dump.
std::string determinant(const WorkbenchRun& run) {
    const DumpedWindow& w = window(run, "determinant");
    return trimmed(w.rows[0]) + trimmed(w.rows[1]);
}
// Blanks run together, so that a centred value reads as it is written.
std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ') out += c;
    return out;
}

std::string message(const WorkbenchRun& run) { return window_text(run, "message"); }

// Result window i: its three rows, trimmed, joined by "|", blanks squeezed.
std::string result(const WorkbenchRun& run, int i) {
    const DumpedWindow& w = window(run, "result", i);
    std::string out;
    for (std::size_t row = 0; row < w.rows.size(); ++row) {
        if (row) out += "|";
        out += squeezed(trimmed(w.rows[row]));
    }
    return out;
}

TEST(LinearSystem, FirstVisitShowsTheSystemToFill) {
    const WorkbenchRun run = run_tool("systems-screen", {});
    EXPECT_EQ(cells(run.text[1], 20, 23), "Количество неизвестных:");
    EXPECT_EQ(cells(run.text[13], 26, 13), "Определитель:");
    EXPECT_EQ(cells(run.grid[6], 1, 10), "╎      ×x ");
    EXPECT_EQ(cells(run.grid[7], 10, 1), "¹");
    EXPECT_EQ(cells(run.grid[6], 57, 1), "=");
    EXPECT_EQ(cells(run.grid[5], 1, 1), "⎧");
    EXPECT_EQ(cells(run.grid[22], 1, 1), "⎩");
}

TEST(LinearSystem, WholeUnknownsAreShownAsDecimals) {
    const WorkbenchRun run = run_tool("systems-integers", system_of_two("2", "3", "7", "1", "-1", "1"));
    EXPECT_EQ(determinant(run), "-5");
    EXPECT_EQ(result(run, 0), "|x = 2|¹");
    EXPECT_EQ(result(run, 1), "|x = 1|²");
    EXPECT_EQ(result(run, 2), "||");
}

TEST(LinearSystem, FractionsAreShownReducedWithTheirDecimal) {
    const WorkbenchRun run = run_tool("systems-halves", system_of_two("1", "1", "1", "1", "-1", "0"));
    EXPECT_EQ(determinant(run), "-2");
    EXPECT_EQ(result(run, 0), "1|x = + ___ = 0,5|¹ 2");
    EXPECT_EQ(result(run, 1), "1|x = + ___ = 0,5|² 2");
}

TEST(LinearSystem, AZeroPivotIsTakenFromTheNextRow) {
    const WorkbenchRun run = run_tool("systems-interchange", system_of_two("0", "1", "1", "1", "1", "2"));
    EXPECT_EQ(determinant(run), "-1");
    EXPECT_EQ(result(run, 0), "|x = 1|¹");
    EXPECT_EQ(result(run, 1), "|x = 1|²");
}

TEST(LinearSystem, ProportionalEquationsAreSingular) {
    const WorkbenchRun run = run_tool("systems-singular", system_of_two("1", "1", "1", "2", "2", "3"));
    EXPECT_EQ(message(run), "Система вырождена");
    EXPECT_EQ(determinant(run), "");
    EXPECT_EQ(result(run, 0), "||");
}

TEST(LinearSystem, AFractionTooWideForItsWindowsIsShownAsADecimal) {
    // 7 x1 = 1234: 1234/7 would not fit three columns, and is not cut to 123/7.
    const WorkbenchRun run = run_tool("systems-wide-fraction", system_of_two("7", "0", "1234", "0", "1", "1"));
    EXPECT_EQ(determinant(run), "7");
    EXPECT_EQ(result(run, 0), "|x = 176,29|¹");
    EXPECT_EQ(result(run, 1), "|x = 1|²");
}

TEST(LinearSystem, LargeNumbersStillGiveEveryAnswer) {
    // The determinant 90000 is beyond the exact form; both unknowns are shown.
    const WorkbenchRun run = run_tool("systems-large", system_of_two("300", "0", "300", "0", "300", "300"));
    EXPECT_EQ(determinant(run), "90000");
    EXPECT_EQ(result(run, 0), "|x = 1|¹");
    EXPECT_EQ(result(run, 1), "|x = 1|²");
}

TEST(LinearSystem, ASmallDeterminantOfAUniqueSolutionIsNotShownAsZero) {
    // 0,001 x1 = 1, 0,001 x2 = 1: both pivots pass, the determinant is 10⁻⁶.
    const WorkbenchRun run = run_tool("systems-small-determinant",
                                      system_of_two("0,001", "0", "1", "0", "0,001", "1"));
    EXPECT_EQ(determinant(run), "0,000001");
    EXPECT_EQ(result(run, 0), "|x = 1000|¹");
    EXPECT_EQ(result(run, 1), "|x = 1000|²");
}

TEST(LinearSystem, ThreeUnknownsAreTypedRowByRow) {
    // x1 + x2 + x3 = 6, 2 x2 + 5 x3 = -4, 2 x1 + 5 x2 - x3 = 27: along the
    // first equation, back along the second, along the third.
    const TypedKeys keys = {"3", then_right("1"), then_right("1"), then_right("1"), "6", KEY_DOWN,
                            then_left("-4"), then_left("5"), then_left("2"), "0", KEY_DOWN,
                            then_right("2"), then_right("5"), then_right("-1"), "27", KEY_ENTER};
    const WorkbenchRun run = run_tool("systems-three", keys);
    EXPECT_EQ(determinant(run), "-21");
    EXPECT_EQ(result(run, 0), "|x = 5|¹");
    EXPECT_EQ(result(run, 1), "|x = 3|²");
    EXPECT_EQ(result(run, 2), "|x = -2|³");
}

TEST(LinearSystem, SixWholeUnknownsKeepTheirExactFractions) {
    // The elimination gives this determinant as 5.000000000000052; the
    // coefficients are whole, so it is 5, and the unknowns with the
    // denominator 5 are fractions.
    const std::vector<std::vector<const char*>> rows = {
        {"3", "3", "-2", "4", "-1", "-3", "3"},   {"2", "-3", "3", "-2", "3", "-2", "-4"},
        {"4", "1", "-1", "1", "0", "2", "-4"},    {"-3", "3", "-4", "4", "-2", "3", "-4"},
        {"-1", "-4", "2", "-4", "3", "-2", "-1"}, {"2", "-1", "3", "-2", "0", "3", "-1"},
    };
    TypedKeys keys = {"6"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Along the even equations, back along the odd ones.
        if (i % 2 == 0) {
            for (int j = 0; j < 6; ++j) keys = {keys, then_right(rows[i][j])};
            keys = {keys, rows[i][6]};
        } else {
            for (int j = 6; j > 0; --j) keys = {keys, then_left(rows[i][j])};
            keys = {keys, rows[i][0]};
        }
        keys = {keys, i + 1 < rows.size() ? KEY_DOWN : KEY_ENTER};
    }
    const WorkbenchRun run = run_tool("systems-six-fractions", keys);
    EXPECT_EQ(determinant(run), "5");
    EXPECT_EQ(result(run, 0), "|x = -22|¹");
    EXPECT_EQ(result(run, 1), "|x = 162|²");
    EXPECT_EQ(result(run, 2), "119|x = + ___ = 23,8|³ 5");
    EXPECT_EQ(result(run, 3), "307|x = - ___ = -61,4|⁴ 5");
    EXPECT_EQ(result(run, 4), "|x = 113|⁵");
    EXPECT_EQ(result(run, 5), "18|x = + ___ = 3,6|⁶ 5");
}

TEST(LinearSystem, AnEnterAfterTheCountOnlyConfirmsIt) {
    // "3" moves on to the table by itself; the Enter after it does not
    // solve the empty table ("Система вырождена"), and the cells follow.
    const TypedKeys keys = {"3", KEY_ENTER, then_right("1"), then_right("1"), then_right("1"), "6", KEY_DOWN,
                            then_left("-4"), then_left("5"), then_left("2"), "0", KEY_DOWN,
                            then_right("2"), then_right("5"), then_right("-1"), "27", KEY_ENTER};
    const WorkbenchRun run = run_tool("systems-count-confirmed", keys);
    EXPECT_EQ(determinant(run), "-21");
    EXPECT_EQ(result(run, 0), "|x = 5|¹");
    // A second Enter is the pupil's own: it solves (here the empty table).
    const WorkbenchRun twice = run_tool("systems-count-enter-twice", {"3", KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(message(twice), "Система вырождена");
}

TEST(LinearSystem, ACountOutsideTwoToSixIsAskedAgain) {
    const WorkbenchRun run = run_tool("systems-bad-count", {"7", "1", "2", "2", KEY_ENTER});
    // 7 and 1 are refused; 2 opens the table, whose first cell got the last 2.
    EXPECT_EQ(trimmed(cells(run.grid[2], 44, 1)), "2");
    EXPECT_EQ(message(run), "Система вырождена");
}

TEST(LinearSystem, EscInTheTableGoesBackToTheCountAndEscThereLeaves) {
    const WorkbenchRun in_table = run_tool("systems-esc-table", {"2", "5", KEY_ESC});
    EXPECT_EQ(determinant(in_table), "");
    // Esc at the count question is the main menu again.
    const WorkbenchRun left = run_tool("systems-esc-count", {KEY_ESC});
    EXPECT_EQ(trimmed(cells(left.text[4], 13, 50)), "Выберите нужную операцию и нажмите клавишу   ENTER");
}

TEST(LinearSystem, TheSameCountOnTheNextVisitKeepsTheCoefficients) {
    // Solved, left, entered again: the count typed again keeps the table;
    // the Enter after it confirms the count, the next one solves again.
    const TypedKeys keys = {system_of_two("2", "3", "7", "1", "-1", "1"), KEY_ESC, KEY_ENTER, "2", KEY_ENTER, KEY_ENTER};
    const WorkbenchRun run = run_tool("systems-kept", keys);
    EXPECT_EQ(cells(run.grid[6], 3, 1), "2");
    EXPECT_EQ(determinant(run), "-5");
    EXPECT_EQ(result(run, 0), "|x = 2|¹");
}

}  // namespace
}  // namespace workbench
