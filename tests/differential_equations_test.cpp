// "Решение системы диф. уравнений" as a user meets it: build/workbench
// headless, the number of equations, the equations and their initial
// values, the interval and the accuracy typed; the table read back from the
// grid dump, the plot and the phase portrait from the screen's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "e2e_support.h"
#include "shell/key_codes.h"

namespace workbench {
namespace {

using namespace workbench::testing;

// Only the differential equations are offered: the twelfth flag.
const std::vector<std::string> EQUATIONS_ONLY = {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "1"};

WorkbenchRun run_tool(const std::string& name, const TypedKeys& keys) {
    return run_keys(name, EQUATIONS_ONLY, {OPEN_TOOL, keys});
}

// The count window has one column: its digit is the whole answer and moves on.
// Each equation is its right-hand side and its initial value.
TypedKeys equation(const TypedKeys& right_hand_side, const char* initial_value) {
    return {right_hand_side, KEY_ENTER, initial_value, KEY_ENTER};
}
// The interval and the accuracy as they stand: [0; 5] and 0,01 on a first visit.
const TypedKeys KEPT_STEP = {KEY_ENTER, KEY_ENTER, KEY_ENTER};
// Another accuracy, typed into the emptied field (F5 empties a window).
TypedKeys accuracy(const char* typed) { return {KEY_ENTER, KEY_ENTER, KEY_F5, typed, KEY_ENTER}; }

const TypedKeys GROWTH = {"1", equation("x", "1")};
const TypedKeys OSCILLATOR = {"2", equation("y", "1"), equation("-x", "0")};

std::string message(const WorkbenchRun& run) { return message_line(run); }
const std::string HINT = "Напишите формулу и нажмите Enter";

// The table: its title, then the header at grid row 6 and a row every two
// grid rows below it. One or two equations have cells t, x, y; three have
// narrower ones for t, x, y, z.
struct TableCell {
    int left, width;
};
const std::vector<TableCell> NARROW_CELLS = {{48, 8}, {57, 9}, {67, 12}};
const std::vector<TableCell> WIDE_CELLS = {{48, 6}, {55, 8}, {64, 7}, {72, 7}};
constexpr int TABLE_HEADER_ROW = 6;

std::vector<std::string> table_row(const WorkbenchRun& run, int grid_row, const std::vector<TableCell>& layout) {
    std::vector<std::string> row;
    for (const TableCell& c : layout) row.push_back(trimmed(cells(run.grid[grid_row], c.left, c.width)));
    return row;
}

// The rows under the header, down to the first without a t.
std::vector<std::vector<std::string>> table(const WorkbenchRun& run, const std::vector<TableCell>& layout) {
    std::vector<std::vector<std::string>> rows;
    for (int r = TABLE_HEADER_ROW + 2; r < 45; r += 2) {
        std::vector<std::string> row = table_row(run, r, layout);
        if (row[0].empty()) break;
        rows.push_back(row);
    }
    return rows;
}

std::string table_title(const WorkbenchRun& run) { return trimmed(cells(run.text[1], 53, 17)); }

// The plot area inside its yellow outline: cyan, with the curves in the
// colours of the boxes round x0, y0, z0 (10, 11, 12) and the axes in white.
constexpr int PLOT_BACKGROUND = 3, AXIS_COLOUR = 15, PLOT_OUTLINE = 14;

int plot_pixels(const WorkbenchRun& run, int colour) { return pixels_inside(run, frame(run, "plot area"), colour); }

const std::string MAIN_MENU_PROMPT = "Выберите нужную операцию и нажмите клавишу   ENTER";
std::string main_menu_prompt(const WorkbenchRun& run) { return trimmed(cells(run.text[4], 13, 50)); }

TEST(DifferentialEquations, FirstVisitOffersTheIntervalAndTheAccuracy) {
    const WorkbenchRun run = run_tool("ode-screen", {});
    EXPECT_EQ(cells(run.text[1], 9, 21), "Количество уравнений:");
    EXPECT_EQ(table_title(run), "НАЗНАЧЕНИЕ КЛАВИШ");
    EXPECT_EQ(cells(run.text[13], 2, 9), "Интервал:");
    EXPECT_EQ(cells(run.text[13], 28, 9), "Точность:");
    EXPECT_EQ(trimmed(cells(run.grid[26], 12, 14)), "t∈[ 0  ;  5  ]");
    EXPECT_EQ(trimmed(cells(run.grid[26], 38, 6)), "0,01");
    // dx/dt and x0 = in front of the first equation's windows; dz/dt and z0 = before the third.
    EXPECT_EQ(cells(run.grid[6], 2, 2) + cells(run.grid[7], 2, 4) + cells(run.grid[8], 2, 2), "dx__ =dt");
    EXPECT_EQ(cells(run.grid[7], 39, 3), "x =");
    EXPECT_EQ(cells(run.grid[21], 39, 3), "z =");
    EXPECT_EQ(message(run), HINT);
    ASSERT_FALSE(run.pixels.empty());
    // The boxes round x0, y0 and z0, in the curves' colours.
    for (int i = 0; i < 3; ++i) {
        const DumpedFrame& box = frame(run, "initial value box", i);
        EXPECT_EQ(box.colour, 10 + i) << i;
        EXPECT_EQ(run.pixel(box.x1, (box.y1 + box.y2) / 2), 10 + i) << i;
    }
    // The plot area's outline, and the area itself.
    const DumpedFrame& area = frame(run, "plot area");
    EXPECT_EQ(run.pixel(area.x1 - 1, (area.y1 + area.y2) / 2), PLOT_OUTLINE);
    EXPECT_EQ(plot_pixels(run, PLOT_BACKGROUND), (area.x2 - area.x1 + 1) * (area.y2 - area.y1 + 1));
}

TEST(DifferentialEquations, GrowthOnZeroToFiveListsEveryStep) {
    // h = 0,01^0,2 ≈ 0,398: 12 whole steps in [0; 5], and one more past 5.
    const WorkbenchRun run = run_tool("ode-growth", {GROWTH, KEPT_STEP});
    EXPECT_EQ(table_title(run), "ТАБЛИЦА");
    EXPECT_EQ(table_row(run, TABLE_HEADER_ROW, NARROW_CELLS), (std::vector<std::string>{"t", "x", ""}));
    const auto rows = table(run, NARROW_CELLS);
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows.front(), (std::vector<std::string>{"0,3981", "1,4889", ""}));
    // e^5,1754 = 176,87; the method's step factor to the 13th power gives 176,7285.
    EXPECT_EQ(rows.back(), (std::vector<std::string>{"5,1754", "176,7285", ""}));
    EXPECT_EQ(message(run), HINT);
    ASSERT_FALSE(run.pixels.empty());
    EXPECT_GT(plot_pixels(run, 10), 300);  // the curve of x
}

TEST(DifferentialEquations, AnEnterAfterTheCountOnlyConfirmsIt) {
    // The digit moved on by itself; the Enter typed by habit is no empty
    // first equation ("Нет формулы!"), and the system is solved as without it.
    const WorkbenchRun run = run_tool("ode-count-confirmed", {"2", KEY_ENTER, equation("y", "1"), equation("-x", "0"), KEPT_STEP});
    const WorkbenchRun without = run_tool("ode-count-alone", {OSCILLATOR, KEPT_STEP});
    EXPECT_EQ(message(run), message(without));  // the phase portrait's question
    EXPECT_EQ(table(run, NARROW_CELLS), table(without, NARROW_CELLS));
    EXPECT_FALSE(table(run, NARROW_CELLS).empty());
}

TEST(DifferentialEquations, AFinerAccuracyListsEverySecondStep) {
    // h = 0,0001^0,2 ≈ 0,158: 31 whole steps, 32 made, every second listed.
    const WorkbenchRun run = run_tool("ode-growth-fine", {GROWTH, accuracy("0,0001")});
    const auto rows = table(run, NARROW_CELLS);
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows.front(), (std::vector<std::string>{"0,317", "1,373", ""}));
    EXPECT_EQ(rows.back(), (std::vector<std::string>{"5,0717", "159,4348", ""}));  // e^5,0717 = 159,44
}

TEST(DifferentialEquations, ThreeEquationsInTimeAndEachOther) {
    // x' = 1, y' = x, z' = t from 0: x = t and y = z = t²/2, exact for the method.
    const WorkbenchRun run =
        run_tool("ode-three", {"3", equation("1", "0"), equation("x", "0"), equation("t", "0"), KEPT_STEP});
    EXPECT_EQ(table_row(run, TABLE_HEADER_ROW, WIDE_CELLS), (std::vector<std::string>{"t", "x", "y", "z"}));
    const auto rows = table(run, WIDE_CELLS);
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows.back(), (std::vector<std::string>{"5,1754", "5,1754", "13,3923", "13,3923"}));
    ASSERT_FALSE(run.pixels.empty());
    EXPECT_GT(plot_pixels(run, 10), 100);  // x, and z over y
    EXPECT_GT(plot_pixels(run, 12), 100);
}

struct RefusedStep {
    const char* name;
    TypedKeys step;
    std::string message;
};

TEST(DifferentialEquations, StepsThatCannotBeTakenAreRefused) {
    const std::vector<RefusedStep> cases = {
        // h = 100^0,2 ≈ 2,51: 1,99 steps in [0; 5].
        {"ode-accuracy-100", accuracy("100"), "Слишком маленький промежуток!"},
        // 10^0,2 ≈ 1,585: 3 whole steps are enough.
        {"ode-accuracy-10", accuracy("10"), HINT},
        // No step at all would never end.
        {"ode-accuracy-0", accuracy("0"), "Слишком большой промежуток!"},
        // 0,158 into 9999: 63 089 steps, more than 60 000.
        {"ode-interval-long", {KEY_ENTER, KEY_F5, "9999", KEY_ENTER, KEY_F5, "0,0001", KEY_ENTER},
         "Слишком большой промежуток!"},
    };
    for (const RefusedStep& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkbenchRun run = run_tool(c.name, {GROWTH, c.step});
        EXPECT_EQ(message(run), c.message);
        if (c.message == HINT) continue;
        // Asked again from the interval on: nothing was solved.
        EXPECT_EQ(table_title(run), "НАЗНАЧЕНИЕ КЛАВИШ");
        EXPECT_EQ(table(run, NARROW_CELLS).size(), 0u);
    }
}

TEST(DifferentialEquations, AnIntervalTheWrongWayRoundIsAskedAgain) {
    const WorkbenchRun run =
        run_tool("ode-interval-reversed", {GROWTH, KEY_F5, "5", KEY_ENTER, KEY_F5, "0", KEY_ENTER});
    EXPECT_EQ(message(run), HINT);
    EXPECT_EQ(table_title(run), "НАЗНАЧЕНИЕ КЛАВИШ");  // no accuracy asked, nothing solved
}

struct ForeignVariables {
    const char* name;
    TypedKeys system;
};

TEST(DifferentialEquations, OnlyTimeAndTheSystemsOwnUnknownsMayBeUsed) {
    const std::vector<ForeignVariables> cases = {
        {"ode-parameter", {"1", "ax", KEY_ENTER}},                          // a parameter a
        {"ode-unknown-without-equation", {"1", "x+y", KEY_ENTER}},          // y has no equation
        {"ode-z-in-two", {"2", equation("y", "1"), "z", KEY_ENTER}},        // nor z in a system of two
    };
    for (const ForeignVariables& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkbenchRun run = run_tool(c.name, c.system);
        EXPECT_EQ(message(run), "Лишние переменные");
        EXPECT_EQ(trimmed(cells(run.grid[2], 31, 1)), c.system.codes[0] == '1' ? "1" : "2");  // back at the count
    }
    // t, x, y and z are all a system of three's own.
    const WorkbenchRun own = run_tool(
        "ode-own-variables", {"3", equation("t+x+y+z", "0"), equation("0", "0"), equation("0", "0"), KEPT_STEP});
    EXPECT_EQ(table(own, WIDE_CELLS).size(), 13u);
}

TEST(DifferentialEquations, AnEquationThatFailsKeepsTheRowsBeforeIt) {
    // x' = ln(2 - t): the sixth step's middle stands at t ≈ 2,19.
    const WorkbenchRun run = run_tool("ode-failure", {"1", equation("ln(2-t)", "0"), KEPT_STEP});
    EXPECT_EQ(message(run), "Вычисление невозможно");
    const auto rows = table(run, NARROW_CELLS);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows.back()[0], "1,9905");
    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(plot_pixels(run, 10), 0);  // nothing plotted
}

// The angles (in whole degrees, 0 .. 359) at which the curve in `colour`
// passes round the crossing of the axes, each axis scaled to the curve's
// extent on its side so that an ellipse drawn by the plot reads as a circle.
std::vector<bool> angles_round_the_origin(const WorkbenchRun& run, int colour) {
    const DumpedFrame& area = frame(run, "plot area");
    // The axes: the column and the row of the plot with the most white.
    int axis_x = 0, axis_y = 0, best_column = 0, best_row = 0;
    for (int x = area.x1; x <= area.x2; ++x) {
        int n = 0;
        for (int y = area.y1; y <= area.y2; ++y) n += run.pixel(x, y) == AXIS_COLOUR;
        if (n > best_column) best_column = n, axis_x = x;
    }
    for (int y = area.y1; y <= area.y2; ++y) {
        int n = 0;
        for (int x = area.x1; x <= area.x2; ++x) n += run.pixel(x, y) == AXIS_COLOUR;
        if (n > best_row) best_row = n, axis_y = y;
    }
    int left = axis_x, right = axis_x, top = axis_y, bottom = axis_y;
    std::vector<std::pair<int, int>> curve;
    for (int y = area.y1; y <= area.y2; ++y)
        for (int x = area.x1; x <= area.x2; ++x)
            if (run.pixel(x, y) == colour) {
                curve.emplace_back(x, y);
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    std::vector<bool> seen(360, false);
    for (const auto& [x, y] : curve) {
        const double u = x >= axis_x ? double(x - axis_x) / std::max(1, right - axis_x)
                                     : double(x - axis_x) / std::max(1, axis_x - left);
        const double v = y <= axis_y ? double(axis_y - y) / std::max(1, axis_y - top)
                                     : double(axis_y - y) / std::max(1, bottom - axis_y);
        const int degrees = static_cast<int>(std::floor(std::atan2(v, u) * 180 / std::numbers::pi + 360)) % 360;
        seen[degrees] = true;
    }
    return seen;
}

TEST(DifferentialEquations, ThePhasePortraitOfTheOscillatorIsAnArcRoundTheOrigin) {
    // x = cos t, y = -sin t from t ≈ 0,4 to 5,18: clockwise from -23° round
    // to 63°, some 275° of the circle, with the gap on the right.
    const WorkbenchRun run = run_tool("ode-phase", {OSCILLATOR, KEPT_STEP, KEY_ENTER});
    const auto rows = table(run, NARROW_CELLS);
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows.back(), (std::vector<std::string>{"5,1754", "0,4456", "0,8949"}));
    EXPECT_EQ(message(run), HINT);
    ASSERT_FALSE(run.pixels.empty());
    // y against x takes the colour of y; x's curve against t is gone.
    EXPECT_EQ(plot_pixels(run, 10), 0);
    const std::vector<bool> seen = angles_round_the_origin(run, 11);
    int covered = 0;
    for (bool s : seen) covered += s;
    EXPECT_GT(covered, 250);
    EXPECT_LT(covered, 310);
    for (int degrees = -15; degrees <= 55; ++degrees) {
        SCOPED_TRACE(degrees);
        EXPECT_FALSE(seen[(degrees + 360) % 360]);
    }
    for (const int degrees : {90, 180, 270}) EXPECT_TRUE(seen[degrees]) << degrees;
}

TEST(DifferentialEquations, NoPhasePortraitLeavesTheCurvesAgainstTime) {
    const std::vector<std::pair<const char*, TypedKeys>> answers = {
        {"ode-phase-no", {KEY_RIGHT, KEY_ENTER}},
        {"ode-phase-esc", KEY_ESC},
    };
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        const WorkbenchRun run = run_tool(name, {OSCILLATOR, KEPT_STEP, answer});
        EXPECT_EQ(message(run), HINT);
        ASSERT_FALSE(run.pixels.empty());
        EXPECT_GT(plot_pixels(run, 10), 100);  // x = cos t
        EXPECT_GT(plot_pixels(run, 11), 100);  // y = -sin t
    }
    // One equation is never asked about.
    const WorkbenchRun one = run_tool("ode-phase-one", {GROWTH, KEPT_STEP});
    EXPECT_EQ(message(one), HINT);
}

// Keys 10 ms apart, then Esc at once: it is waiting when the first step is
// made, as a key pressed during the integration.
WorkbenchRun run_with_esc_during_integration(const std::string& name, const TypedKeys& keys) {
    std::vector<std::string> records;
    for (int key : TypedKeys{OPEN_TOOL, keys}.codes)
        records.push_back(key > 255 ? "0," + std::to_string(key >> 8) + ",10,0," : std::to_string(key) + ",10,0,");
    records.push_back("27,0,0,");
    records.push_back("255,10,0,");
    write_keystroke_file(name + ".c", records);
    std::vector<std::string> arguments = EQUATIONS_ONLY;
    arguments.push_back("*" + name + ".c");
    WorkbenchRun run = run_workbench(name, arguments);
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    return run;
}

struct EscCase {
    const char* name;
    TypedKeys keys;
};

TEST(DifferentialEquations, EscAtEachStep) {
    // At the count, in an equation or in an initial value: the main menu.
    const std::vector<EscCase> leaving = {
        {"ode-esc-count", KEY_ESC},
        {"ode-esc-equation", {"2", "y", KEY_ESC}},
        {"ode-esc-initial", {"2", equation("y", "1"), "-x", KEY_ENTER, KEY_ESC}},
    };
    for (const EscCase& c : leaving) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(main_menu_prompt(run_tool(c.name, c.keys)), MAIN_MENU_PROMPT);
    }
    // In the interval or the accuracy: the count again, where a new digit
    // makes a new system (the equations are cleared).
    const std::vector<EscCase> back_to_count = {
        {"ode-esc-start", {GROWTH, KEY_ESC, "2"}},
        {"ode-esc-end", {GROWTH, KEY_ENTER, KEY_ESC, "2"}},
        {"ode-esc-accuracy", {GROWTH, KEY_ENTER, KEY_ENTER, KEY_ESC, "2"}},
    };
    for (const EscCase& c : back_to_count) {
        SCOPED_TRACE(c.name);
        const WorkbenchRun run = run_tool(c.name, c.keys);
        EXPECT_EQ(trimmed(cells(run.grid[2], 31, 1)), "2");
        EXPECT_EQ(trimmed(cells(run.grid[7], 6, 32)), "");
        EXPECT_EQ(message(run), HINT);
    }
    // During the integration: the rows so far stay, nothing is plotted.
    const WorkbenchRun stopped = run_with_esc_during_integration("ode-esc-integration", {GROWTH, KEPT_STEP});
    ASSERT_EQ(stopped.grid.size(), 49u);
    EXPECT_EQ(table(stopped, NARROW_CELLS), (std::vector<std::vector<std::string>>{{"0,3981", "1,4889", ""}}));
    EXPECT_EQ(message(stopped), HINT);
    ASSERT_FALSE(stopped.pixels.empty());
    EXPECT_EQ(plot_pixels(stopped, 10), 0);
}

TEST(DifferentialEquations, TheSystemComesBackOnTheNextVisit) {
    // Solved, left, entered again: Enter keeps the count, the equation, its
    // initial value, the interval and the accuracy; the table was blanked.
    const TypedKeys again = {KEY_ESC, KEY_ENTER};
    const WorkbenchRun back = run_tool("ode-visit-back", {GROWTH, KEPT_STEP, again});
    EXPECT_EQ(table(back, NARROW_CELLS).size(), 0u);
    EXPECT_EQ(trimmed(cells(back.grid[7], 6, 32)), "x");
    EXPECT_EQ(trimmed(cells(back.grid[26], 38, 6)), "0,01");
    const WorkbenchRun solved = run_tool(
        "ode-visit-solved", {GROWTH, KEPT_STEP, again, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEPT_STEP});
    const auto rows = table(solved, NARROW_CELLS);
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows.back()[1], "176,7285");
}

}  // namespace
}  // namespace workbench
