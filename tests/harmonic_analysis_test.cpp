// "Гармонический анализ" as a user meets it: build/workbench headless, the
// way answered, a table or a formula with its interval typed, the
// coefficients read back from the dumps and the diagrams from the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "e2e_support.h"
#include "shell/key_codes.h"

namespace workbench {
namespace {

using namespace workbench::testing;

// Only harmonic analysis is offered: the thirteenth flag.
const std::vector<std::string> HARMONIC_ONLY = {"0", "0", "0", "0", "0", "0", "0",
                                                "0", "0", "0", "0", "0", "1"};

WorkbenchRun run_tool(const std::string& name, const TypedKeys& keys) {
    return run_keys(name, HARMONIC_ONLY, {OPEN_TOOL, keys});
}

// The question's default is Да on the first question of a visit, then the
// last answer.
const TypedKeys TABLE_WAY = KEY_ENTER;
const TypedKeys FORMULA_WAY = {KEY_RIGHT, KEY_ENTER};

constexpr int X_CELL_WIDTH = 4;

// The table of n intervals with x0, x1 and y0 .. yn: x0, over to y0, back to
// x0 and down to x1, over to y1 and down the y column; Enter takes it.
TypedKeys table(const char* count, const char* x0, const char* x1, const std::vector<const char*>& y) {
    const auto width = [](const char* text) { return static_cast<int>(std::strlen(text)); };
    TypedKeys keys{count, KEY_ENTER, x0, repeated(KEY_RIGHT, X_CELL_WIDTH - width(x0)), y[0],
                   repeated(KEY_LEFT, width(y[0]) + 1), KEY_DOWN, x1,
                   repeated(KEY_RIGHT, X_CELL_WIDTH - width(x1))};
    for (std::size_t i = 1; i < y.size(); ++i) keys = {keys, i > 1 ? TypedKeys(KEY_DOWN) : TypedKeys{}, y[i]};
    return {keys, KEY_ENTER};
}

// The formula, the interval and K (two digits fill the field and end it).
TypedKeys formula(const TypedKeys& f, const char* a, const char* b, const char* k) {
    return {f, KEY_ENTER, a, KEY_ENTER, b, KEY_ENTER, k};
}

TypedKeys summed(const char* m) { return {m, KEY_ENTER}; }

std::string grid_text(const WorkbenchRun& run, int row, int first, int count) {
    return trimmed(cells(run.grid[row], first, count));
}
std::string constant_term(const WorkbenchRun& run) { return window_text(run, "constant term"); }
std::string omega(const WorkbenchRun& run) { return window_text(run, "omega"); }
std::string message(const WorkbenchRun& run) { return window_text(run, "message"); }

// Line k of the lists (1 .. 10 in the first, 11 .. 20 in the second):
// "k A φ", blanks between the three windows.
std::string harmonic(const WorkbenchRun& run, int k) {
    const int list = k <= 10 ? 0 : 1;
    const int line = 2 * ((k - 1) % 10);
    const auto row = [&](const char* column) { return trimmed(window(run, column, list).rows[line]); };
    return row("harmonic") + " " + row("amplitude") + " " + row("phase");
}

constexpr const char* QUESTION = "Функция задана таблично? Да Нет";
constexpr const char* MAIN_MENU_HINT = "Выберите нужную операцию и нажмите клавишу   ENTER";
std::string main_menu_hint(const WorkbenchRun& run) { return trimmed(cells(run.text[4], 13, 50)); }

// The three plot frames, by the dump's names for them.
constexpr const char* PHASE_AREA = "phase diagram";
constexpr const char* AMPLITUDE_AREA = "amplitude diagram";
constexpr const char* SUM_AREA = "sum";
constexpr int PHASE_BARS = 11;
constexpr int AMPLITUDE_BARS = 12;
constexpr int SUM_CURVE = 12;
constexpr int SAMPLES = 14;

// Pixels of one colour inside a plot frame.
int pixels_of(const WorkbenchRun& run, const char* area, int colour) {
    return pixels_inside(run, frame(run, area), colour);
}

// The colour-c pixels of one column of an area, top to bottom.
std::vector<int> rows_of(const WorkbenchRun& run, const char* area_name, int x, int colour) {
    const DumpedFrame& area = frame(run, area_name);
    std::vector<int> rows;
    for (int y = area.y1; y <= area.y2; ++y)
        if (run.pixel(x, y) == colour) rows.push_back(y);
    return rows;
}

TEST(HarmonicAnalysis, FirstVisitShowsTheSeriesTheTableAndTheQuestion) {
    const WorkbenchRun run = run_tool("harmonic-screen", {});
    EXPECT_EQ(trimmed(cells(run.text[0], 52, 17)), "Число интервалов:");
    EXPECT_EQ(trimmed(cells(run.text[1], 1, 21)), "Гармонический анализ:");
    EXPECT_EQ(trimmed(cells(run.text[7], 1, 14)), "Фазовая диагр.");
    EXPECT_EQ(trimmed(cells(run.text[16], 1, 11)), "Сумма ряда:");
    EXPECT_EQ(message(run), QUESTION);
    EXPECT_EQ(cells(run.grid[2], 22, 24), "F(x)≈A + Σ A cos(kwx+f )");
    EXPECT_EQ(cells(run.grid[3], 28, 7), "⁰ k=¹ k");
    EXPECT_EQ(grid_text(run, 3, 47, 32), "x    y     x    y     x    y");
    EXPECT_EQ(grid_text(run, 14, 31, 13), "x∈[    ;    ]");
    EXPECT_EQ(grid_text(run, 25, 22, 24), "k A(k) f(k)  k A(k) f(k)");
    ASSERT_FALSE(run.pixels.empty());
    // The phase and amplitude diagrams grey, the sum cyan, every pixel.
    for (const auto& [area, colour] : {std::pair{PHASE_AREA, 8}, {AMPLITUDE_AREA, 8}, {SUM_AREA, 3}}) {
        const DumpedFrame& f = frame(run, area);
        EXPECT_TRUE(f.filled) << area;
        EXPECT_EQ(pixels_of(run, area, colour), (f.x2 - f.x1 + 1) * (f.y2 - f.y1 + 1)) << area;
    }
    EXPECT_EQ(run.pixel(380, 48), 1);   // the first x cell, typed: blue
    EXPECT_EQ(run.pixel(380, 111), 8);  // x2, filled by the editor: grey
}

struct FormulaCase {
    const char* name;
    TypedKeys formula;
    const char* constant;
    std::vector<std::string> harmonics;  // lines 1 .. 10
};

void PrintTo(const FormulaCase& c, std::ostream* out) { *out << c.name; }

class FormulaOnTheWholePeriod : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(FormulaOnTheWholePeriod, CoefficientsOfTwentyIntervals) {
    const FormulaCase& c = GetParam();
    const WorkbenchRun run =
        run_tool(c.name, {FORMULA_WAY, formula(c.formula, "0", "2p", "10"), summed("1")});
    EXPECT_EQ(message(run), QUESTION);
    EXPECT_EQ(omega(run), "1");
    EXPECT_EQ(constant_term(run), c.constant);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(harmonic(run, k), c.harmonics[k - 1]) << "k = " << k;
    EXPECT_EQ(harmonic(run, 11), "  ");  // H = 10: the second list stays empty
}

std::vector<std::string> zeros_after(std::vector<std::string> first) {
    while (first.size() < 10) first.push_back(std::to_string(first.size() + 1) + " 0 0");
    return first;
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, FormulaOnTheWholePeriod,
    ::testing::Values(
        // b1 = 1 > 0: sin x = cos(x − π/2), −1,5708 in four columns.
        FormulaCase{"harmonic-sine", "sin x", "0", zeros_after({"1 1 -1,6"})},
        FormulaCase{"harmonic-cosine-2x", "cos 2x", "0", zeros_after({"1 0 0", "2 1 0"})},
        FormulaCase{"harmonic-constant", "3", "3", zeros_after({})}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == '-') c = '_';
        return name;
    });

TEST(HarmonicAnalysis, TheSineIsDrawnInBothSpectraAndSummed) {
    const WorkbenchRun run = run_tool("harmonic-sine-pixels", {FORMULA_WAY, formula("sin x", "0", "2p", "10"),
                                                               summed("1")});
    ASSERT_FALSE(run.pixels.empty());
    // One phase bar (−π/2 at k = 1) and the amplitude bar of A1 = 1.
    EXPECT_GT(pixels_of(run, PHASE_AREA, PHASE_BARS), 10);
    EXPECT_GT(pixels_of(run, AMPLITUDE_AREA, AMPLITUDE_BARS), 10);
    // sin x over 159 columns: up at a quarter of the width, down at three
    // quarters; the 21 samples joined over it.
    EXPECT_GT(pixels_of(run, SUM_AREA, SUM_CURVE) + pixels_of(run, SUM_AREA, SAMPLES), 159);
    const DumpedFrame& sum = frame(run, SUM_AREA);
    const std::vector<int> rising = rows_of(run, SUM_AREA, sum.x1 + 40, SAMPLES);
    const std::vector<int> falling = rows_of(run, SUM_AREA, sum.x1 + 119, SAMPLES);
    ASSERT_FALSE(rising.empty());
    ASSERT_FALSE(falling.empty());
    EXPECT_LT(rising.front(), sum.y1 + 12);
    EXPECT_GT(falling.back(), sum.y2 - 11);
}

TEST(HarmonicAnalysis, NoHarmonicSummedDrawsTheConstantTerm) {
    // 3 with no harmonic: a flat line; the range 3 .. 4 puts it on the bottom row.
    const WorkbenchRun run =
        run_tool("harmonic-flat", {FORMULA_WAY, formula("3", "0", "1", "10"), summed("0")});
    ASSERT_FALSE(run.pixels.empty());
    const DumpedFrame& sum = frame(run, SUM_AREA);
    for (int x : {sum.x1 + 6, sum.x1 + 76, sum.x1 + 146}) {
        const std::vector<int> drawn = rows_of(run, SUM_AREA, x, SAMPLES);
        EXPECT_EQ(drawn, std::vector<int>{sum.y2 - 1}) << "x = " << x;
    }
    // Every phase is 0: the phase bars are dots on the axis.
    std::vector<int> phase_rows;
    const DumpedFrame& phase = frame(run, PHASE_AREA);
    for (int x = phase.x1; x <= phase.x2; ++x)
        for (int y : rows_of(run, PHASE_AREA, x, PHASE_BARS)) phase_rows.push_back(y);
    ASSERT_FALSE(phase_rows.empty());
    EXPECT_EQ(std::count(phase_rows.begin(), phase_rows.end(), phase_rows.front()),
              static_cast<long>(phase_rows.size()));
}

struct TableCase {
    const char* name;
    TypedKeys keys;
    const char* constant;
    const char* omega;
    std::vector<std::string> harmonics;  // then an empty line
};

void PrintTo(const TableCase& c, std::ostream* out) { *out << c.name; }

class TableOfValues : public ::testing::TestWithParam<TableCase> {};

TEST_P(TableOfValues, HarmonicsUpToHalfTheIntervals) {
    const TableCase& c = GetParam();
    const WorkbenchRun run = run_tool(c.name, {TABLE_WAY, c.keys, summed("1")});
    EXPECT_EQ(message(run), QUESTION);
    EXPECT_EQ(constant_term(run), c.constant);
    EXPECT_EQ(omega(run), c.omega);
    const int lines = static_cast<int>(c.harmonics.size());
    for (int k = 1; k <= lines; ++k) EXPECT_EQ(harmonic(run, k), c.harmonics[k - 1]) << "k = " << k;
    EXPECT_EQ(harmonic(run, lines + 1), "  ");
    // The rule under the last line, and none under the next.
    EXPECT_EQ(grid_text(run, 28 + 2 * (lines - 1), 21, 2), "──");
    EXPECT_EQ(grid_text(run, 28 + 2 * lines, 21, 2), "");
}

INSTANTIATE_TEST_SUITE_P(
    Tables, TableOfValues,
    ::testing::Values(
        // cos(2πx/3) at four points: one harmonic, A1 = 1 (no alias A2 = 1).
        TableCase{"harmonic_table_three", table("3", "0", "1", {"1", "-0,5", "-0,5", "1"}), "0", "2,09",
                  {"1 1 0"}},
        // 0,5 + 0,5·cos πx: the top harmonic of an even count, not doubled.
        TableCase{"harmonic_table_four", table("4", "0", "1", {"1", "0", "1", "0", "1"}), "0,5", "1,57",
                  {"1 0 0", "2 0,5 0"}},
        // cos x in eight steps of π/4, typed as the editor reads them.
        TableCase{"harmonic_table_cosine",
                  table("8", "0", "p/4", {"1", "0,71", "0", "-0,71", "-1", "-0,71", "0", "0,71", "1"}), "0", "1",
                  {"1 1 0", "2 0 0", "3 0 0", "4 0 0"}},
        // Decreasing arguments 4, 3, 2, 1, 0: ω = −π/2, and the series of
        // 2, 5, −1, 3, 2 at 0 .. 4 with the phase of the first turned.
        TableCase{"harmonic_table_decreasing", table("4", "4", "3", {"2", "3", "-1", "5", "2"}), "2,25", "-1,6",
                  {"1 1,8 0,59", "2 1,75 3,14"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HarmonicAnalysis, TheSumOfEveryHarmonicPassesThroughTheSamples) {
    // Three intervals of cos: summing the one harmonic goes through all four points.
    const WorkbenchRun run =
        run_tool("harmonic-table-sum", {TABLE_WAY, table("3", "0", "1", {"1", "-0,5", "-0,5", "1"}), summed("1")});
    ASSERT_FALSE(run.pixels.empty());
    // The first and the last column: the curve and the samples at the top
    // (the value 1, the range's top).
    const DumpedFrame& sum = frame(run, SUM_AREA);
    for (int x : {sum.x1, sum.x2}) {
        const std::vector<int> curve = rows_of(run, SUM_AREA, x, SUM_CURVE);
        const std::vector<int> samples = rows_of(run, SUM_AREA, x, SAMPLES);
        ASSERT_FALSE(samples.empty()) << "x = " << x;
        EXPECT_LT(samples.front(), sum.y1 + 3) << "x = " << x;
        if (!curve.empty()) {
            EXPECT_LT(curve.front(), sum.y1 + 3) << "x = " << x;
        }
    }
}

TEST(HarmonicAnalysis, CountsOutOfRangeAreAskedAgain) {
    // 42 intervals, or 2: still at the count, the table not opened.
    const std::pair<const char*, TypedKeys> counts[] = {{"harmonic-count-42", TypedKeys("42")},
                                                         {"harmonic-count-2", TypedKeys{"2", KEY_ENTER}}};
    for (const auto& [name, count] : counts) {
        const WorkbenchRun intervals = run_tool(name, {TABLE_WAY, count});
        EXPECT_EQ(message(intervals), "Напишите формулу и нажмите Enter");
        EXPECT_EQ(grid_text(intervals, 6, 47, 4), "");
    }
    // 9 and 26 harmonics: K is asked again, nothing is computed.
    const WorkbenchRun harmonics =
        run_tool("harmonic-bad-k", {FORMULA_WAY, formula("sin x", "0", "2p", "9"), KEY_ENTER, "26"});
    EXPECT_EQ(grid_text(harmonics, 18, 40, 2), "26");
    EXPECT_EQ(omega(harmonics), "");
    EXPECT_EQ(message(harmonics), "Напишите формулу и нажмите Enter");
    // Three harmonics of a table of three intervals: m is asked again.
    const WorkbenchRun summed_too_many = run_tool(
        "harmonic-bad-m", {TABLE_WAY, table("3", "0", "1", {"1", "-0,5", "-0,5", "1"}), summed("2")});
    EXPECT_EQ(message(summed_too_many), "Напишите формулу и нажмите Enter");
    EXPECT_EQ(pixels_of(summed_too_many, SUM_AREA, SAMPLES), 0);
}

TEST(HarmonicAnalysis, AnIntervalInTheWrongOrderIsAskedAgain) {
    // [2; 1] is refused; both ends are asked again (a typed digit replaces
    // the one standing in the field), and [0; 3] gives ω = 2π/3.
    const WorkbenchRun refused =
        run_tool("harmonic-interval-refused", {FORMULA_WAY, "sin x", KEY_ENTER, "2", KEY_ENTER, "1", KEY_ENTER});
    EXPECT_EQ(message(refused), "Напишите формулу и нажмите Enter");
    EXPECT_EQ(omega(refused), "");
    const WorkbenchRun run = run_tool("harmonic-interval", {FORMULA_WAY, "sin x", KEY_ENTER, "2", KEY_ENTER, "1",
                                                            KEY_ENTER, "0", KEY_ENTER, "3", KEY_ENTER, "10",
                                                            summed("1")});
    EXPECT_EQ(grid_text(run, 14, 34, 4), "0");
    EXPECT_EQ(grid_text(run, 14, 39, 4), "3");
    EXPECT_EQ(omega(run), "2,09");
}

TEST(HarmonicAnalysis, AFormulaThatFailsAtASamplePointSaysSoAtOnce) {
    // ln x on [−1; 1]: no value at −1. Back in the formula with the message.
    const WorkbenchRun run = run_tool("harmonic-ln", {FORMULA_WAY, formula("ln x", "-1", "1", "10")});
    EXPECT_EQ(message(run), "Вычисление невозможно");
    EXPECT_EQ(omega(run), "");
    EXPECT_EQ(harmonic(run, 1), "  ");
}

struct EscCase {
    const char* name;
    TypedKeys keys;
    bool main_menu;  // else back at the question
};

void PrintTo(const EscCase& c, std::ostream* out) { *out << c.name; }

class EscAtEachStep : public ::testing::TestWithParam<EscCase> {};

TEST_P(EscAtEachStep, LeavesTheStep) {
    const EscCase& c = GetParam();
    const WorkbenchRun run = run_tool(c.name, c.keys);
    if (c.main_menu) {
        EXPECT_EQ(main_menu_hint(run), MAIN_MENU_HINT);
    } else {
        EXPECT_EQ(message(run), QUESTION);
        EXPECT_EQ(pixels_of(run, SUM_AREA, SAMPLES), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, EscAtEachStep,
    ::testing::Values(
        EscCase{"harmonic_esc_way", {KEY_ESC}, true},
        EscCase{"harmonic_esc_count", {TABLE_WAY, KEY_ESC}, false},
        EscCase{"harmonic_esc_table", {TABLE_WAY, "3", KEY_ENTER, "5", KEY_ESC}, false},
        EscCase{"harmonic_esc_formula", {FORMULA_WAY, "sin", KEY_ESC}, false},
        EscCase{"harmonic_esc_lower_end", {FORMULA_WAY, "sin x", KEY_ENTER, KEY_ESC}, false},
        EscCase{"harmonic_esc_upper_end", {FORMULA_WAY, "sin x", KEY_ENTER, "0", KEY_ENTER, KEY_ESC}, false},
        EscCase{"harmonic_esc_k", {FORMULA_WAY, "sin x", KEY_ENTER, "0", KEY_ENTER, "1", KEY_ENTER, KEY_ESC},
                false},
        EscCase{"harmonic_esc_summed", {FORMULA_WAY, formula("sin x", "0", "2p", "10"), KEY_ESC}, false},
        // After an answer, Esc at the question is the main menu.
        EscCase{"harmonic_esc_after", {FORMULA_WAY, formula("sin x", "0", "2p", "10"), summed("1"), KEY_ESC},
                true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HarmonicAnalysis, EscAtTheSummedCountKeepsTheCoefficients) {
    const WorkbenchRun run = run_tool("harmonic-esc-keeps", {FORMULA_WAY, formula("sin x", "0", "2p", "10"), KEY_ESC});
    EXPECT_EQ(harmonic(run, 1), "1 1 -1,6");
    EXPECT_GT(pixels_of(run, PHASE_AREA, PHASE_BARS), 0);
}

const TypedKeys FOUR_INTERVALS = table("4", "0", "1", {"1", "0", "1", "0", "1"});
// Left and entered again: Esc at the question, Enter in the main menu.
const TypedKeys LEAVE_AND_COME_BACK = {KEY_ESC, KEY_ENTER};

TEST(HarmonicAnalysis, ALaterVisitKeepsTheTable) {
    // The same count keeps the table: Enter takes it as it stands.
    const WorkbenchRun run = run_tool(
        "harmonic-kept", {TABLE_WAY, FOUR_INTERVALS, summed("2"), LEAVE_AND_COME_BACK, TABLE_WAY, KEY_ENTER,
                          KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(message(run), QUESTION);
    EXPECT_EQ(grid_text(run, 0, 70, 2), "4");
    EXPECT_EQ(grid_text(run, 18, 47, 4), "4");  // x4, filled again by the editor
    EXPECT_EQ(constant_term(run), "0,5");
    EXPECT_EQ(harmonic(run, 2), "2 0,5 0");
}

TEST(HarmonicAnalysis, TheCoefficientsAreBlankedOnLeavingAndTheDataStays) {
    const WorkbenchRun run = run_tool("harmonic-left", {TABLE_WAY, FOUR_INTERVALS, summed("2"), LEAVE_AND_COME_BACK});
    EXPECT_EQ(message(run), QUESTION);
    EXPECT_EQ(constant_term(run), "");
    EXPECT_EQ(omega(run), "");
    EXPECT_EQ(harmonic(run, 1), "  ");
    EXPECT_EQ(grid_text(run, 28, 21, 2), "");  // the rules go with the lines
    EXPECT_EQ(grid_text(run, 6, 52, 5), "1");  // y0
    EXPECT_EQ(grid_text(run, 32, 15, 2), "2");
}

TEST(HarmonicAnalysis, TheRuleUnderATenthLineGoesWithIt) {
    // The rule of line 10 stands below the lists' windows.
    const WorkbenchRun run = run_tool(
        "harmonic-tenth-rule", {FORMULA_WAY, formula("sin x", "0", "2p", "10"), summed("1"), LEAVE_AND_COME_BACK});
    EXPECT_EQ(harmonic(run, 10), "  ");
    EXPECT_EQ(grid_text(run, 46, 21, 12), "");
    // Nor does it outlive a shorter list.
    const WorkbenchRun shorter = run_tool(
        "harmonic-tenth-rule-shorter", {FORMULA_WAY, formula("sin x", "0", "2p", "10"), summed("1"), KEY_LEFT,
                                        KEY_ENTER, FOUR_INTERVALS, summed("2")});
    EXPECT_EQ(harmonic(shorter, 2), "2 0,5 0");
    EXPECT_EQ(grid_text(shorter, 46, 21, 12), "");
}

TEST(HarmonicAnalysis, HarmonicsAboveTwentyAreDrawnButNotListed) {
    // K = 25: fifty intervals, harmonics 0 .. 25; the lists end at 20.
    const WorkbenchRun run = run_tool("harmonic-twenty-five", {FORMULA_WAY, formula("sin x", "0", "2p", "25"),
                                                               "25"});  // two digits end the field
    EXPECT_EQ(message(run), QUESTION);
    EXPECT_EQ(harmonic(run, 1), "1 1 -1,6");
    EXPECT_EQ(harmonic(run, 11), "11 0 0");
    EXPECT_EQ(harmonic(run, 20), "20 0 0");
    // Twenty-six amplitude bars, the zero ones dots on the axis.
    int columns_with_bars = 0;
    for (int x = frame(run, AMPLITUDE_AREA).x1; x <= frame(run, AMPLITUDE_AREA).x2; ++x)
        columns_with_bars += !rows_of(run, AMPLITUDE_AREA, x, AMPLITUDE_BARS).empty();
    EXPECT_EQ(columns_with_bars, 26);
}

TEST(HarmonicAnalysis, AnotherCountStartsANewTable) {
    const WorkbenchRun run =
        run_tool("harmonic-new-count", {TABLE_WAY, FOUR_INTERVALS, summed("2"), LEAVE_AND_COME_BACK, TABLE_WAY,
                                        "3", KEY_ENTER});
    EXPECT_EQ(grid_text(run, 6, 52, 5), "");  // y0 cleared
    EXPECT_EQ(grid_text(run, 6, 47, 4), "");
    EXPECT_EQ(trimmed(cells(run.text[24], 4, 39)), "Отредактируйте таблицу и нажмите Enter");
}

TEST(HarmonicAnalysis, TheFormulaWayLeavesTheTableAsTyped) {
    // The formula's samples go into the table's entries; the table way reads
    // the cells back before it goes on.
    const WorkbenchRun run = run_tool(
        "harmonic-formula-then-table",
        {TABLE_WAY, FOUR_INTERVALS, summed("2"), FORMULA_WAY, formula("sin x", "0", "2p", "10"), summed("1"),
         KEY_LEFT, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(message(run), QUESTION);
    EXPECT_EQ(omega(run), "1,57");
    EXPECT_EQ(constant_term(run), "0,5");
    EXPECT_EQ(harmonic(run, 2), "2 0,5 0");
    EXPECT_EQ(harmonic(run, 3), "  ");
}

}  // namespace
}  // namespace workbench
