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

constexpr int AREA_COLOUR = 3;
constexpr int FIRST_CURVE = 10;
constexpr int SECOND_CURVE = 11;
constexpr int AXIS_COLOUR = 15;
constexpr int GRID_CELL_WIDTH = 8;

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

// The picture as the dump names it: where the axes cross, the room on each
// side of that, and how many pixels a unit takes with the mark moved
// `mark_moved` cells right of where it starts.
struct Picture {
    const WorkbenchRun& run;
    int ox, oy;  // the origin
    int w, h;    // right of it and above it
    int unit;

    Picture(const WorkbenchRun& r, int mark_moved = 0)
        : run(r), ox(frame(r, "y-axis").x1), oy(frame(r, "x-axis").y1), w(frame(r, "graph area").x2 - ox),
          h(oy - frame(r, "graph area").y1),
          unit(GRID_CELL_WIDTH * (window(r, "unit mark").left + mark_moved) - ox) {}

    // The pixel p right of the origin and q below it.
    int at(int p, int q) const { return run.pixel(ox + p, oy + q); }
    // The row of the line y = x in column p.
    int diagonal_y(int p) const { return static_cast<int>(std::floor(-p * static_cast<double>(h) / w + 0.5)); }
    // The scale: the units from the origin to the area's right edge.
    double range() const { return static_cast<double>(w) / unit; }
    // How far a radius of r units reaches right and up.
    int reach_x(double r) const { return static_cast<int>(std::lround(r * w / range())); }
    int reach_y(double r) const { return static_cast<int>(std::lround(r * h / range())); }
};

std::vector<std::string> kind_menu(const WorkbenchRun& run) {
    std::vector<std::string> items;
    for (const std::string& row : window(run, "kind").rows)
        if (!trimmed(row).empty()) items.push_back(trimmed(row));
    return items;
}

TEST(FunctionGraphs, FirstVisitAsksHowTheFunctionIsGiven) {
    const WorkbenchRun run = run_tool("graphs-screen", {});
    EXPECT_EQ(window_text(run, "caption", 0), "ФУНКЦИЯ");
    EXPECT_EQ(window_text(run, "caption", 1), "ГРАФИКИ");
    EXPECT_EQ(kind_menu(run), (std::vector<std::string>{"Уравнение вида y=F(x)", "Полярные уравнения",
                                                        "Параметрические уравнения"}));
    EXPECT_EQ(window_text(run, "message"), "Укажите способ задания функции");
    ASSERT_FALSE(run.pixels.empty());
    const Picture picture(run);
    // Where the tool's own arithmetic puts the origin and the room.
    EXPECT_EQ(std::vector<int>({picture.ox, picture.oy, picture.w, picture.h}),
              std::vector<int>({451, 186, 182, 152}));
    EXPECT_EQ(picture.unit, 53);
    EXPECT_TRUE(frame(run, "graph area").filled);
    EXPECT_EQ(frame(run, "graph area").colour, AREA_COLOUR);
    EXPECT_EQ(picture.at(20, -20), AREA_COLOUR);
    EXPECT_EQ(picture.at(0, -20), AXIS_COLOUR);   // the y-axis
    EXPECT_EQ(picture.at(-20, 0), AXIS_COLOUR);   // the x-axis
}

TEST(FunctionGraphs, YEqualsXRunsAlongTheDiagonalInTheFirstColour) {
    const WorkbenchRun run = run_tool("graphs-diagonal", {EXPLICIT, KEEP, "x", KEY_ENTER, SCALE});
    ASSERT_FALSE(run.pixels.empty());
    const Picture picture(run);
    for (int p : {-170, -100, -37, 12, 64, 150, picture.w})
        EXPECT_EQ(picture.at(p, picture.diagonal_y(p)), FIRST_CURVE) << p;
    EXPECT_EQ(picture.at(50, 20), AREA_COLOUR);  // off the line
    // The scale, rounded to 0,1, at the ends of the axes.
    EXPECT_EQ(window_text(run, "right scale"), "3,4");
    EXPECT_EQ(window_text(run, "left scale"), "-3,4");
    EXPECT_EQ(window_text(run, "top scale"), "3,4");
    EXPECT_EQ(window_text(run, "bottom scale"), "-3,4");
    // Unit ticks on the x-axis, one pixel above and below it.
    EXPECT_EQ(picture.at(picture.unit, -1), AXIS_COLOUR);
    EXPECT_EQ(picture.at(-2 * picture.unit, 1), AXIS_COLOUR);
    // Back at the question of the kind, for the next curve.
    EXPECT_EQ(window_text(run, "message"), "Укажите способ задания функции");
}

TEST(FunctionGraphs, AMarkMovedRightGivesASmallerRange) {
    // Ten cells right: 133 pixels a unit, 182/133 units to the right edge.
    const WorkbenchRun run =
        run_tool("graphs-scale", {EXPLICIT, KEEP, "x", KEY_ENTER, repeated(KEY_RIGHT, 10), SCALE});
    const Picture picture(run, 10);
    EXPECT_EQ(picture.unit, 133);
    EXPECT_EQ(window_text(run, "right scale"), "1,4");
    EXPECT_EQ(picture.at(picture.unit, -1), AXIS_COLOUR);
    EXPECT_EQ(picture.at(100, picture.diagonal_y(100)), FIRST_CURVE);
}

TEST(FunctionGraphs, APolarRadiusOfOneIsTheUnitCircle) {
    const WorkbenchRun run = run_tool("graphs-polar", {POLAR, KEEP, "1", KEY_ENTER, WHOLE_TURN, SCALE});
    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(window_text(run, "label", 0), "r(f)");
    EXPECT_EQ(window_text(run, "interval"), "f∈ [ 0  , 2π ]");
    const Picture picture(run);
    const int rx = picture.reach_x(1), ry = picture.reach_y(1);
    EXPECT_EQ(picture.at(rx, 0), FIRST_CURVE);
    EXPECT_EQ(picture.at(-rx, 0), FIRST_CURVE);
    EXPECT_EQ(picture.at(0, -ry), FIRST_CURVE);
    EXPECT_EQ(picture.at(0, ry), FIRST_CURVE);
    EXPECT_EQ(picture.at(rx / 2, 0), AXIS_COLOUR);  // inside: the axis as it was
}

TEST(FunctionGraphs, AParametricCosineAndSineDrawTheSameCircle) {
    const WorkbenchRun run = run_tool(
        "graphs-parametric", {PARAMETRIC, KEEP, "cost", KEY_ENTER, "sint", KEY_ENTER, WHOLE_TURN, SCALE});
    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(window_text(run, "label", 1), "y(t)");
    const Picture picture(run);
    EXPECT_EQ(picture.at(picture.reach_x(1), 0), FIRST_CURVE);
    EXPECT_EQ(picture.at(0, -picture.reach_y(1)), FIRST_CURVE);
    EXPECT_EQ(picture.at(-picture.reach_x(1), 0), FIRST_CURVE);
}

TEST(FunctionGraphs, ACombinedCurveTakesTheNextColourOnTheSameScale) {
    // y = x, then a polar circle into the same picture (Enter: yes).
    const WorkbenchRun run = run_tool(
        "graphs-combined", {EXPLICIT, KEEP, "x", KEY_ENTER, SCALE, POLAR, KEEP, "1", KEY_ENTER,
                            WHOLE_TURN, KEY_ENTER});
    ASSERT_FALSE(run.pixels.empty());
    const Picture picture(run);
    EXPECT_EQ(picture.at(-150, picture.diagonal_y(-150)), FIRST_CURVE);
    EXPECT_EQ(picture.at(0, picture.reach_y(1)), SECOND_CURVE);
    EXPECT_EQ(picture.at(picture.reach_x(1), 0), SECOND_CURVE);
}

TEST(FunctionGraphs, NotCombiningClearsThePictureAndAsksForTheScaleAgain) {
    const WorkbenchRun run = run_tool(
        "graphs-not-combined", {EXPLICIT, KEEP, "x", KEY_ENTER, SCALE, POLAR, KEEP, "1", KEY_ENTER,
                                WHOLE_TURN, KEY_RIGHT, KEY_ENTER, SCALE});
    ASSERT_FALSE(run.pixels.empty());
    const Picture picture(run);
    EXPECT_EQ(picture.at(-150, picture.diagonal_y(-150)), AREA_COLOUR);  // the line is gone
    EXPECT_EQ(picture.at(picture.reach_x(1), 0), FIRST_CURVE);
}

TEST(FunctionGraphs, EscWhileChoosingTheScaleLeavesTheAreaClearedAndAsksTheKindAgain) {
    const WorkbenchRun run = run_tool("graphs-scale-esc", {EXPLICIT, KEEP, "x", KEY_ENTER, KEY_ESC});
    ASSERT_FALSE(run.pixels.empty());
    const Picture picture(run);
    for (int p : {-100, 50, 150}) EXPECT_EQ(picture.at(p, picture.diagonal_y(p)), AREA_COLOUR) << p;
    EXPECT_EQ(window_text(run, "message"), "Укажите способ задания функции");
    // The mark is gone from its cell.
    EXPECT_EQ(window_text(run, "unit mark"), "");
}

TEST(FunctionGraphs, TooManyParametersInTheTwoFormulasAreRefused) {
    const WorkbenchRun run = run_tool(
        "graphs-too-many", {PARAMETRIC, KEEP, "a+b+t", KEY_ENTER, "c+d", KEY_ENTER});
    EXPECT_EQ(window_text(run, "message"), "Слишком много параметров!");
}

TEST(FunctionGraphs, ParametersOfBothFormulasAreAskedFor) {
    // x = a cos t, y = b sin t with a = 1, b = 2: an upright ellipse.
    const WorkbenchRun run = run_tool(
        "graphs-parameters", {PARAMETRIC, KEEP, "acost", KEY_ENTER, "bsint", KEY_ENTER, "1", KEY_ENTER,
                              "2", KEY_ENTER, WHOLE_TURN, SCALE});
    ASSERT_FALSE(run.pixels.empty());
    const Picture picture(run);
    EXPECT_EQ(picture.at(picture.reach_x(1), 0), FIRST_CURVE);
    EXPECT_EQ(picture.at(0, -picture.reach_y(2)), FIRST_CURVE);
}

TEST(FunctionGraphs, TheKindAndItsIntervalComeBackOnTheNextVisit) {
    // A polar circle, the tool left, the tool again: the polar kind is kept,
    // and its interval can be given at once.
    const WorkbenchRun run = run_tool(
        "graphs-kept-kind", {POLAR, KEEP, "1", KEY_ENTER, WHOLE_TURN, SCALE, KEY_ESC, KEY_ENTER,
                             KEY_ENTER, KEEP, KEY_ENTER, WHOLE_TURN, SCALE});
    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(window_text(run, "label", 0), "r(f)");
    EXPECT_EQ(window_text(run, "interval"), "f∈ [ 0  , 2π ]");
    const Picture picture(run);
    EXPECT_EQ(picture.at(picture.reach_x(1), 0), FIRST_CURVE);
}

TEST(FunctionGraphs, AVisitLeftBeforeChoosingAKindStillLabelsTheFirstOne) {
    const WorkbenchRun run = run_tool("graphs-left-at-once", {KEY_ESC, KEY_ENTER, EXPLICIT});
    EXPECT_EQ(window_text(run, "label", 0), "F(x)");
}

}  // namespace
}  // namespace workbench
