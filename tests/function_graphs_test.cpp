// "Построение графиков функций" as a user meets it: build/workbench headless,
// the kind chosen, the formulas typed, the scale taken, and the curves read
// back from the screen's pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "shell/key_codes.h"

namespace workbench {
namespace {

using namespace workbench::testing;

// Only the graphs are offered: the fifth flag.
const std::vector<std::string> GRAPHS_ONLY = {"0", "0", "0", "0", "1"};

// Where the axes cross, and the room on each side of it.
constexpr int OX = 451;
constexpr int OY = 186;
constexpr int W = 182;
constexpr int H = 152;
// The unit mark left where it starts: 53 pixels a unit.
constexpr double R = 182.0 / 53;

constexpr int AREA_COLOUR = 3;
constexpr int FIRST_CURVE = 10;
constexpr int SECOND_CURVE = 11;

WorkbenchRun run_tool(const std::string& name, const TypedKeys& keys) {
    return run_keys(name, GRAPHS_ONLY, {OPEN_TOOL, keys});
}

// The kind menu's entries, as reached from its first line.
const TypedKeys EXPLICIT = KEY_ENTER;
const TypedKeys POLAR = {KEY_DOWN, KEY_ENTER};
const TypedKeys PARAMETRIC = {KEY_DOWN, KEY_DOWN, KEY_ENTER};
// The argument's letter as the label shows it, and the interval 0 .. 2π.
const TypedKeys KEEP = KEY_ENTER;
const TypedKeys WHOLE_TURN = {KEY_ENTER, KEY_ENTER};
const TypedKeys SCALE = KEY_ENTER;

int pixel_at(const WorkbenchRun& run, int p, int q) { return run.pixel(OX + p, OY + q); }

// The pixel of the line y = x in column p of the area.
int diagonal_y(int p) { return static_cast<int>(std::floor(-p * static_cast<double>(H) / W + 0.5)); }

TEST(FunctionGraphs, FirstVisitAsksHowTheFunctionIsGiven) {
    const WorkbenchRun run = run_tool("graphs-screen", {});
    EXPECT_EQ(cells(run.text[1], 14, 7), "ФУНКЦИЯ");
    EXPECT_EQ(cells(run.text[1], 52, 7), "ГРАФИКИ");
    EXPECT_EQ(trimmed(cells(run.text[4], 6, 25)), "Уравнение вида y=F(x)");
    EXPECT_EQ(trimmed(cells(run.text[6], 6, 25)), "Параметрические уравнения");
    EXPECT_EQ(trimmed(cells(run.text[23], 1, 32)), "Укажите способ задания функции");
    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(pixel_at(run, 20, -20), AREA_COLOUR);
    EXPECT_EQ(pixel_at(run, 0, -20), 15);   // the y-axis
    EXPECT_EQ(pixel_at(run, -20, 0), 15);   // the x-axis
}

TEST(FunctionGraphs, YEqualsXRunsAlongTheDiagonalInTheFirstColour) {
    const WorkbenchRun run = run_tool("graphs-diagonal", {EXPLICIT, KEEP, "x", KEY_ENTER, SCALE});
    ASSERT_FALSE(run.pixels.empty());
    for (int p : {-170, -100, -37, 12, 64, 150, W}) EXPECT_EQ(pixel_at(run, p, diagonal_y(p)), FIRST_CURVE) << p;
    EXPECT_EQ(pixel_at(run, 50, 20), AREA_COLOUR);  // off the line
    // The scale, R rounded to 0,1, at the ends of the axes.
    EXPECT_EQ(trimmed(cells(run.grid[27], 75, 4)), "3,4");
    EXPECT_EQ(trimmed(cells(run.grid[27], 34, 5)), "-3,4");
    EXPECT_EQ(trimmed(cells(run.grid[5], 57, 4)), "3,4");
    EXPECT_EQ(trimmed(cells(run.grid[46], 57, 5)), "-3,4");
    // Unit ticks on the x-axis, one pixel above and below it.
    EXPECT_EQ(pixel_at(run, 53, -1), 15);
    EXPECT_EQ(pixel_at(run, -106, 1), 15);
    // Back at the question of the kind, for the next curve.
    EXPECT_EQ(trimmed(cells(run.text[23], 1, 32)), "Укажите способ задания функции");
}

TEST(FunctionGraphs, AMarkMovedRightGivesASmallerRange) {
    // Ten columns right: 133 pixels a unit, R = 182/133.
    const WorkbenchRun run =
        run_tool("graphs-scale", {EXPLICIT, KEEP, "x", KEY_ENTER, repeated(KEY_RIGHT, 10), SCALE});
    EXPECT_EQ(trimmed(cells(run.grid[27], 75, 4)), "1,4");
    EXPECT_EQ(pixel_at(run, 133, -1), 15);
    EXPECT_EQ(pixel_at(run, 100, diagonal_y(100)), FIRST_CURVE);
}

TEST(FunctionGraphs, APolarRadiusOfOneIsTheUnitCircle) {
    const WorkbenchRun run = run_tool("graphs-polar", {POLAR, KEEP, "1", KEY_ENTER, WHOLE_TURN, SCALE});
    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(trimmed(cells(run.grid[10], 1, 4)), "r(f)");
    EXPECT_EQ(cells(run.grid[42], 14, 16), "  f∈ [ 0  , 2π ]");
    const int rx = static_cast<int>(std::lround(W / R));
    const int ry = static_cast<int>(std::lround(H / R));
    EXPECT_EQ(pixel_at(run, rx, 0), FIRST_CURVE);
    EXPECT_EQ(pixel_at(run, -rx, 0), FIRST_CURVE);
    EXPECT_EQ(pixel_at(run, 0, -ry), FIRST_CURVE);
    EXPECT_EQ(pixel_at(run, 0, ry), FIRST_CURVE);
    EXPECT_EQ(pixel_at(run, rx / 2, 0), 15);  // inside: the axis as it was
}

TEST(FunctionGraphs, AParametricCosineAndSineDrawTheSameCircle) {
    const WorkbenchRun run = run_tool(
        "graphs-parametric", {PARAMETRIC, KEEP, "cost", KEY_ENTER, "sint", KEY_ENTER, WHOLE_TURN, SCALE});
    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(trimmed(cells(run.grid[24], 1, 4)), "y(t)");
    const int rx = static_cast<int>(std::lround(W / R));
    const int ry = static_cast<int>(std::lround(H / R));
    EXPECT_EQ(pixel_at(run, rx, 0), FIRST_CURVE);
    EXPECT_EQ(pixel_at(run, 0, -ry), FIRST_CURVE);
    EXPECT_EQ(pixel_at(run, -rx, 0), FIRST_CURVE);
}

TEST(FunctionGraphs, ACombinedCurveTakesTheNextColourOnTheSameScale) {
    // y = x, then a polar circle into the same picture (Enter: yes).
    const WorkbenchRun run = run_tool(
        "graphs-combined", {EXPLICIT, KEEP, "x", KEY_ENTER, SCALE, POLAR, KEEP, "1", KEY_ENTER,
                            WHOLE_TURN, KEY_ENTER});
    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(pixel_at(run, -150, diagonal_y(-150)), FIRST_CURVE);
    EXPECT_EQ(pixel_at(run, 0, static_cast<int>(std::lround(H / R))), SECOND_CURVE);
    EXPECT_EQ(pixel_at(run, static_cast<int>(std::lround(W / R)), 0), SECOND_CURVE);
}

TEST(FunctionGraphs, NotCombiningClearsThePictureAndAsksForTheScaleAgain) {
    const WorkbenchRun run = run_tool(
        "graphs-not-combined", {EXPLICIT, KEEP, "x", KEY_ENTER, SCALE, POLAR, KEEP, "1", KEY_ENTER,
                                WHOLE_TURN, KEY_RIGHT, KEY_ENTER, SCALE});
    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(pixel_at(run, -150, diagonal_y(-150)), AREA_COLOUR);  // the line is gone
    EXPECT_EQ(pixel_at(run, static_cast<int>(std::lround(W / R)), 0), FIRST_CURVE);
}

TEST(FunctionGraphs, EscWhileChoosingTheScaleLeavesTheAreaClearedAndAsksTheKindAgain) {
    const WorkbenchRun run = run_tool("graphs-scale-esc", {EXPLICIT, KEEP, "x", KEY_ENTER, KEY_ESC});
    ASSERT_FALSE(run.pixels.empty());
    for (int p : {-100, 50, 150}) EXPECT_EQ(pixel_at(run, p, diagonal_y(p)), AREA_COLOUR) << p;
    EXPECT_EQ(trimmed(cells(run.text[23], 1, 32)), "Укажите способ задания функции");
    // The mark is gone from its cell.
    EXPECT_EQ(trimmed(cells(run.grid[24], 63, 1)), "");
}

TEST(FunctionGraphs, TooManyParametersInTheTwoFormulasAreRefused) {
    const WorkbenchRun run = run_tool(
        "graphs-too-many", {PARAMETRIC, KEEP, "a+b+t", KEY_ENTER, "c+d", KEY_ENTER});
    EXPECT_EQ(trimmed(cells(run.text[23], 1, 32)), "Слишком много параметров!");
}

TEST(FunctionGraphs, ParametersOfBothFormulasAreAskedFor) {
    // x = a cos t, y = b sin t with a = 1, b = 2: an upright ellipse.
    const WorkbenchRun run = run_tool(
        "graphs-parameters", {PARAMETRIC, KEEP, "acost", KEY_ENTER, "bsint", KEY_ENTER, "1", KEY_ENTER,
                              "2", KEY_ENTER, WHOLE_TURN, SCALE});
    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(pixel_at(run, static_cast<int>(std::lround(W / R)), 0), FIRST_CURVE);
    EXPECT_EQ(pixel_at(run, 0, -static_cast<int>(std::lround(2 * H / R))), FIRST_CURVE);
}

TEST(FunctionGraphs, TheKindAndItsIntervalComeBackOnTheNextVisit) {
    // A polar circle, the tool left, the tool again: the polar kind is kept,
    // and its interval can be given at once.
    const WorkbenchRun run = run_tool(
        "graphs-kept-kind", {POLAR, KEEP, "1", KEY_ENTER, WHOLE_TURN, SCALE, KEY_ESC, KEY_ENTER,
                             KEY_ENTER, KEEP, KEY_ENTER, WHOLE_TURN, SCALE});
    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(trimmed(cells(run.grid[10], 1, 4)), "r(f)");
    EXPECT_EQ(cells(run.grid[42], 14, 16), "  f∈ [ 0  , 2π ]");
    EXPECT_EQ(pixel_at(run, static_cast<int>(std::lround(W / R)), 0), FIRST_CURVE);
}

TEST(FunctionGraphs, AVisitLeftBeforeChoosingAKindStillLabelsTheFirstOne) {
    const WorkbenchRun run = run_tool("graphs-left-at-once", {KEY_ESC, KEY_ENTER, EXPLICIT});
    EXPECT_EQ(trimmed(cells(run.grid[10], 1, 4)), "F(x)");
}

}  // namespace
}  // namespace workbench
