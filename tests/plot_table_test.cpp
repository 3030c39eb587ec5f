// The plot of tabulated data: the scaling maths on plain numbers, then
// plot_table drawing into a frame of a small screen, read back in pixels:
// where the axes lie, how each style draws a row, the labels at the ranges'
// ends, and what happens with missing, wild or out-of-range input.
#include <gtest/gtest.h>

#include <cstring>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "formula/evaluator.h"
#include "shell/fonts.h"
#include "shell/glyph_codes.h"
#include "shell/screen_description.h"
#include "shell/screen_dump.h"
#include "test_folder.h"
#include "tools/numeric/plot_scale.h"
#include "tools/plot_table.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using numeric::PlotRange;
using numeric::PlotScale;

constexpr double BIGGEST = std::numeric_limits<double>::max();
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
constexpr double INFINITE = std::numeric_limits<double>::infinity();

// ---- The scaling maths ----

PlotRange range_of(std::initializer_list<double> values) {
    PlotRange range;
    for (double value : values) range.include(value);
    return range;
}

TEST(PlotScale, RangeTakesOnlyFiniteValues) {
    const PlotRange range = range_of({NOT_A_NUMBER, 3, -INFINITE, -1, 7, INFINITE, 2});
    EXPECT_FALSE(range.empty);
    EXPECT_EQ(range.low, -1);
    EXPECT_EQ(range.high, 7);
    EXPECT_TRUE(range_of({NOT_A_NUMBER, INFINITE}).empty);
}

TEST(PlotScale, RangesTooNarrowToDivideByAreWidened) {
    struct Case {
        const char* name;
        PlotRange range;
        double precision;
        double low, high;
    };
    const Case cases[] = {
        {"wide enough stays", range_of({-1, 3}), 0.0001, -1, 3},
        {"no value present", PlotRange{}, 0.0001, 0, 1},
        {"constant", range_of({2, 2}), 0.0001, 2, 3},
        {"narrower than the precision", range_of({2, 2.00005}), 0.0001, 2, 3},
        {"as wide as the precision stays", range_of({2, 2.5}), 0.5, 2, 2.5},
        {"constant with precision 0", range_of({-4, -4}), 0, -4, -3},
        {"constant with a negative precision", range_of({5}), -1, 5, 6},
        {"width 0 in halves with precision 0", range_of({0, 5e-324}), 0, 0, 1},
        {"constant where 1 is lost", range_of({1e17, 1e17}), 0.0001, 0, 1e17},
        {"negative where 1 is lost", range_of({-1e300}), 0.0001, -1e300, 0},
        {"the largest reals", range_of({-BIGGEST, BIGGEST}), 0.0001, -BIGGEST, BIGGEST},
    };
    for (const Case& c : cases) {
        const PlotRange range = numeric::scaled_range(c.range, c.precision);
        EXPECT_EQ(range.low, c.low) << c.name;
        EXPECT_EQ(range.high, c.high) << c.name;
        EXPECT_GT(range.high / 2 - range.low / 2, 0) << c.name;
    }
}

TEST(PlotScale, OffsetsRunFromOneEndToTheOther) {
    const PlotScale x(-2, 6, 400);
    EXPECT_EQ(x.offset(-2), 0);
    EXPECT_EQ(x.offset(0), 100);
    EXPECT_EQ(x.offset(6), 400);
    // The ordinates run from the top end down: y_max at 0.
    const PlotScale y(3, -1, 200);
    EXPECT_EQ(y.offset(3), 0);
    EXPECT_EQ(y.offset(0), 150);
    EXPECT_EQ(y.offset(-1), 200);
    // The width of the largest reals of both signs overflows; their halves do not.
    const PlotScale widest(-BIGGEST, BIGGEST, 400);
    EXPECT_EQ(widest.offset(-BIGGEST), 0);
    EXPECT_EQ(widest.offset(0), 200);
    EXPECT_EQ(widest.offset(BIGGEST), 400);
}

TEST(PlotScale, PixelOffsetsTruncateAndStayInReach) {
    EXPECT_EQ(numeric::pixel_offset(74.99), 74);
    EXPECT_EQ(numeric::pixel_offset(0.5), 0);
    EXPECT_EQ(numeric::pixel_offset(-0.5), 0);
    EXPECT_EQ(numeric::pixel_offset(NOT_A_NUMBER), 0);
    EXPECT_GT(numeric::pixel_offset(1e300), 10'000);
    EXPECT_LT(numeric::pixel_offset(-INFINITE), -10'000);
    EXPECT_LT(numeric::pixel_offset(1e300), 1'000'000);
}

// ---- The plot on the screen ----

// The plot area: 400 pixels wide, and 200 pixel steps from the top edge to
// the lowest plotted line (y2 - y1 - 1).
constexpr int X1 = 100, Y1 = 50, X2 = 500, Y2 = 251;
constexpr int FRAME = 0;
constexpr std::uint8_t FRAME_COLOUR = 7;
constexpr std::uint8_t WHITE = 15;  // axes and labels
constexpr std::uint8_t YELLOW = 14, LIGHT_RED = 12, LIGHT_MAGENTA = 13;
constexpr std::uint8_t CALLERS_COLOUR = 9;  // what the caller draws with before and after

constexpr auto PLOT_SCREEN = describe_screen(0, {outline_frame(FRAME_COLOUR, X1, Y1, X2, Y2)}, {}, {}, {});

// Grid cells of the labels, for this frame: below the top edge and above
// the bottom edge, right of the left edge and left of the right edge.
constexpr int BELOW_TOP = (Y1 + 7) / 7;       // 8
constexpr int ABOVE_BOTTOM = (Y2 - 14) / 7;   // 33
constexpr int RIGHT_OF_LEFT = (X1 + 8) / 8;   // 13

// What a cell shows, read from its white pixels: a small digit as its digit,
// the few other characters a label has as themselves, ' ' for no ink.
char label_character(const Framebuffer& display, int row, int col) {
    static constexpr char OTHERS[] = {',', '-', '+', 'e', ' '};
    GlyphBitmap ink{};
    for (int line = 0; line < GLYPH_LINES; ++line)
        for (int x = 0; x < 8; ++x)
            if (display.pixel(8 * col + x, 7 * row + line) == WHITE) ink[line] |= 0x80 >> x;
    for (int digit = 0; digit <= 9; ++digit)
        if (formula_font()[SMALL_DIGIT_0 + digit] == ink) return static_cast<char>('0' + digit);
    for (char c : OTHERS)
        if (formula_font()[static_cast<std::uint8_t>(c)] == ink) return c;
    return '?';
}

class PlotTableTest : public ::testing::Test, protected testing::WorkbenchFixture {
protected:
    void SetUp() override { load_screen(bench.screen, PLOT_SCREEN); }
    // Each test leaves its screen for a look in its output folder.
    void TearDown() override {
        write_screen_png(bench.display, (testing::fresh_test_folder() / "screen.png").string());
    }

    void abscissae(std::initializer_list<double> values) { fill(bench.plot.rows[0], values); }
    void row(int p, PlotStyle style, std::uint8_t colour, std::initializer_list<double> values) {
        PlotRow& r = bench.plot.rows[p];
        r.style = style;
        r.colour = colour;
        fill(r, values);
    }
    static void fill(PlotRow& r, std::initializer_list<double> values) {
        r.values.fill(MISSING_ORDINATE);
        int q = 0;
        for (double value : values) r.values[q++] = value;
    }

    // plot_table as a tool calls it, drawing in a colour of its own before.
    void plot(int rows, int columns, AxisLabels labels = AxisLabels::None, int frame = FRAME) {
        bench.display.set_colour(CALLERS_COLOUR);
        plot_table(bench, frame, rows, columns, labels);
        EXPECT_EQ(bench.display.colour(), CALLERS_COLOUR) << "the drawing colour is restored";
    }

    std::uint8_t pixel(int x, int y) const { return bench.display.pixel(x, y); }
    // The pixels of a colour in column x (or row y) between the frame's edges.
    std::vector<int> column_pixels(int x, std::uint8_t colour) const {
        std::vector<int> ys;
        for (int y = Y1; y <= Y2; ++y)
            if (pixel(x, y) == colour) ys.push_back(y);
        return ys;
    }
    int count(std::uint8_t colour) const {
        int n = 0;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x) n += pixel(x, y) == colour;
        return n;
    }
    // The pixels of a colour outside the frame's rectangle.
    int count_outside_frame(std::uint8_t colour) const {
        int n = 0;
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                if (x < X1 || x > X2 || y < Y1 || y > Y2) n += pixel(x, y) == colour;
        return n;
    }
    std::string label(int row, int col, int length) const {
        std::string text;
        for (int c = col; c < col + length; ++c) text += label_character(bench.display, row, c);
        return text;
    }
    bool grid_is_blank() const {
        for (std::uint8_t code : bench.screen.grid())
            if (code != BLANK) return false;
        return true;
    }
    std::vector<std::uint8_t> pixels() const {
        return {bench.display.data(), bench.display.data() + SCREEN_WIDTH * SCREEN_HEIGHT};
    }
};

// Ordinates 2 .. 5 at abscissae −2, 1, 2, 6: the columns fall on x = 100,
// 250, 300, 500 and the values on y = 250, 183, 116, 50; zero of the
// abscissae on x = 200.
TEST_F(PlotTableTest, NoXAxisWhenZeroIsBelowTheOrdinates_BarsRiseFromTheBottomEdge) {
    abscissae({-2, 1, 2, 6});
    row(1, PlotStyle::Bars, YELLOW, {2, 3, 4, 5});
    plot(1, 4, AxisLabels::Shown);

    // No horizontal white line anywhere in the frame: no x-axis.
    EXPECT_TRUE(column_pixels(150, WHITE).empty());
    EXPECT_TRUE(column_pixels(450, WHITE).empty());
    // The first column gets no bar; each other bar runs from the bottom edge
    // up to its value, and nothing joins them.
    EXPECT_TRUE(column_pixels(100, YELLOW).empty());
    struct Bar { int x, top; };
    for (const Bar bar : {Bar{250, 183}, Bar{300, 116}, Bar{500, 50}}) {
        const std::vector<int> ys = column_pixels(bar.x, YELLOW);
        ASSERT_FALSE(ys.empty()) << bar.x;
        EXPECT_EQ(ys.front(), bar.top) << bar.x;
        EXPECT_EQ(ys.back(), Y2) << bar.x;
        EXPECT_EQ(ys.size(), static_cast<std::size_t>(Y2 - bar.top + 1)) << bar.x;
    }
    EXPECT_TRUE(column_pixels(275, YELLOW).empty());
    EXPECT_TRUE(column_pixels(400, YELLOW).empty());

    // The abscissa range above the bottom edge, at its two ends; the
    // ordinate range right of the y-axis, below the top edge and above the
    // bottom edge.
    EXPECT_EQ(label(ABOVE_BOTTOM, RIGHT_OF_LEFT - 1, 4), " -2 ");
    EXPECT_EQ(label(ABOVE_BOTTOM, (X2 - 16) / 8 - 1, 3), " 6 ");
    EXPECT_EQ(label(BELOW_TOP, (200 + 8) / 8, 2), "5 ");
    EXPECT_EQ(label(ABOVE_BOTTOM, (200 + 8) / 8, 2), "2 ");
    EXPECT_TRUE(grid_is_blank()) << "labels are pixels only";
}

// Ordinates −1 .. 3: y = 50 + (3 − v) · 50, so zero lies on y = 200.
TEST_F(PlotTableTest, XAxisAtThreeQuartersOfTheHeightForMinusOneToThree) {
    abscissae({1, 2, 3, 4});
    row(1, PlotStyle::Bars, YELLOW, {-1, 3, -1, 0});
    // A row with no value present draws nothing and leaves the scale alone.
    row(2, PlotStyle::Polyline, LIGHT_RED, {MISSING_ORDINATE, MISSING_ORDINATE, MISSING_ORDINATE, MISSING_ORDINATE});
    plot(2, 4, AxisLabels::Shown);

    constexpr int Y0 = 200;
    EXPECT_EQ(Y0 - Y1, 3 * (Y2 - Y1 - 1) / 4);
    for (int x = X1; x <= X2; ++x)
        if (x != 233 && x != 366 && x != 500) {
            ASSERT_EQ(pixel(x, Y0), WHITE) << x;
        }
    EXPECT_NE(pixel(X1, Y0 - 1), WHITE);
    EXPECT_NE(pixel(X1, Y0 + 1), WHITE);
    // Bars from the axis: up to 3, down to −1, and a bar of one pixel for 0.
    const std::vector<int> up = column_pixels(233, YELLOW);
    ASSERT_FALSE(up.empty());
    EXPECT_EQ(up.front(), 50);
    EXPECT_EQ(up.back(), Y0);
    const std::vector<int> down = column_pixels(366, YELLOW);
    ASSERT_FALSE(down.empty());
    EXPECT_EQ(down.front(), Y0);
    EXPECT_EQ(down.back(), 250);
    EXPECT_EQ(column_pixels(500, YELLOW), std::vector<int>{Y0});
    EXPECT_EQ(count(LIGHT_RED), 0);

    // The axis lies in the lower half: the abscissa range stands above it.
    constexpr int ABOVE_AXIS = (Y0 - 14) / 7;
    EXPECT_EQ(label(ABOVE_AXIS, RIGHT_OF_LEFT, 2), "1 ");
    EXPECT_EQ(label(ABOVE_AXIS, (X2 - 16) / 8, 2), "4 ");
    EXPECT_EQ(label((Y0 + 7) / 7, RIGHT_OF_LEFT, 2), "  ");
    EXPECT_EQ(label(BELOW_TOP, RIGHT_OF_LEFT, 2), "3 ");
    EXPECT_EQ(label(ABOVE_BOTTOM, RIGHT_OF_LEFT, 3), "-1 ");
}

// Abscissae −2 .. 6 over 400 pixels: zero lies on x = 200.
TEST_F(PlotTableTest, YAxisAtAQuarterOfTheWidthForMinusTwoToSix) {
    abscissae({-2, 0, 2, 4, 6});
    // Points cut off from each other draw no line: only the scale comes from them.
    row(1, PlotStyle::BrokenPolyline, YELLOW, {1, MISSING_ORDINATE, 3, MISSING_ORDINATE, 5});
    plot(1, 5, AxisLabels::Shown);

    constexpr int X0 = 200;
    EXPECT_EQ(X0 - X1, (X2 - X1) / 4);
    EXPECT_EQ(column_pixels(X0, WHITE).size(), static_cast<std::size_t>(Y2 - Y1 + 1));
    EXPECT_NE(pixel(X0 - 1, 100), WHITE);
    EXPECT_NE(pixel(X0 + 1, 100), WHITE);
    // The ordinates lie above zero: no x-axis.
    EXPECT_NE(pixel(150, Y2 - 1), WHITE);

    // The axis is in the left half: the ordinate range to its right.
    constexpr int RIGHT_OF_AXIS = (X0 + 8) / 8;
    EXPECT_EQ(label(BELOW_TOP, RIGHT_OF_AXIS, 2), "5 ");
    EXPECT_EQ(label(ABOVE_BOTTOM, RIGHT_OF_AXIS, 2), "1 ");
    EXPECT_EQ(label(ABOVE_BOTTOM, RIGHT_OF_LEFT, 3), "-2 ");
    EXPECT_EQ(label(ABOVE_BOTTOM, (X2 - 16) / 8, 2), "6 ");
}

// Both axes off the middle the other way: zero of −6 .. 2 lies on x = 400,
// in the right half, and zero of −3 .. 1 on y = 100, in the upper half.
TEST_F(PlotTableTest, LabelsMoveToTheSideWithMoreRoom) {
    abscissae({-6, 2});
    row(1, PlotStyle::Polyline, YELLOW, {1, -3});
    plot(1, 2, AxisLabels::Shown);
    EXPECT_EQ(pixel(400, 230), WHITE);
    EXPECT_EQ(pixel(150, 100), WHITE);
    // The ordinate range left of the y-axis, the abscissa range below the x-axis.
    EXPECT_EQ(label(BELOW_TOP, (400 - 16) / 8, 2), "1 ");
    EXPECT_EQ(label(ABOVE_BOTTOM, (400 - 24) / 8, 3), "-3 ");
    constexpr int BELOW_AXIS = (100 + 7) / 7;
    EXPECT_EQ(label(BELOW_AXIS, RIGHT_OF_LEFT, 3), "-6 ");
    EXPECT_EQ(label(BELOW_AXIS, (X2 - 16) / 8, 2), "2 ");
    EXPECT_EQ(label((100 - 14) / 7, RIGHT_OF_LEFT, 2), "  ");
}

// The values 1, missing, 3, 4 at abscissae 1 .. 4 lie at (100, 250), —,
// (366, 116), (500, 50).
TEST_F(PlotTableTest, StylesOverAMissingValue) {
    struct Case {
        const char* name;
        PlotStyle style;
        double missing;              // what stands in the second column
        std::vector<int> inked;      // columns the row crosses
        std::vector<int> not_inked;  // columns it leaves alone
    };
    const Case cases[] = {
        {"broken at the missing value: 3 to 4 only", PlotStyle::BrokenPolyline, MISSING_ORDINATE,
         {366, 433, 500}, {100, 150, 233, 300}},
        {"a value that is not a number breaks it the same way", PlotStyle::BrokenPolyline,
         NOT_A_NUMBER, {433}, {100, 150, 233, 300}},
        {"over the missing value: 1 to 3 to 4", PlotStyle::Polyline, MISSING_ORDINATE,
         {100, 150, 233, 300, 433, 500}, {}},
        {"any other style byte draws as the polyline", static_cast<PlotStyle>(7), MISSING_ORDINATE,
         {100, 150, 233, 300, 433, 500}, {}},
    };
    for (const Case& c : cases) {
        load_screen(bench.screen, PLOT_SCREEN);
        abscissae({1, 2, 3, 4});
        row(1, c.style, YELLOW, {1, c.missing, 3, 4});
        plot(1, 4);
        for (int x : c.inked) EXPECT_FALSE(column_pixels(x, YELLOW).empty()) << c.name << ", x " << x;
        for (int x : c.not_inked) EXPECT_TRUE(column_pixels(x, YELLOW).empty()) << c.name << ", x " << x;
    }
}

TEST_F(PlotTableTest, StaircaseGoesAcrossThenUpAndPassesOverAMissingValue) {
    abscissae({1, 2, 3, 4});
    row(1, PlotStyle::Staircase, YELLOW, {1, MISSING_ORDINATE, 3, 4});
    plot(1, 4);
    // Across from (100, 250) to x = 366 at the old height, up to 116; across
    // to 500, up to 50.
    EXPECT_EQ(column_pixels(233, YELLOW), std::vector<int>{250});
    EXPECT_EQ(column_pixels(433, YELLOW), std::vector<int>{116});
    const std::vector<int> riser = column_pixels(366, YELLOW);
    ASSERT_FALSE(riser.empty());
    EXPECT_EQ(riser.front(), 116);
    EXPECT_EQ(riser.back(), 250);
    const std::vector<int> last = column_pixels(500, YELLOW);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.front(), 50);
}

TEST_F(PlotTableTest, EachRowInItsOwnColour) {
    abscissae({0, 1});
    row(1, PlotStyle::Polyline, YELLOW, {0, 1});
    row(2, PlotStyle::Polyline, LIGHT_RED, {1, 0});
    row(3, PlotStyle::Polyline, LIGHT_MAGENTA, {0.25, 0.25});
    plot(3, 2);
    EXPECT_EQ(pixel(X1, 250), YELLOW);
    EXPECT_EQ(pixel(X2, 50), YELLOW);
    EXPECT_EQ(pixel(X1, 50), LIGHT_RED);
    EXPECT_EQ(pixel(X2, 250), LIGHT_RED);
    EXPECT_EQ(pixel(200, 200), LIGHT_MAGENTA);
}

TEST_F(PlotTableTest, LabelsRoundToTenthsInSmallDigitsWithADecimalComma) {
    struct Case {
        double value;
        HorizontalSide horizontal;
        VerticalSide vertical;
        const char* shown;
        int row, col;  // where the text starts
    };
    // The point (200, 100): right of it is column 26, left of it a text of n
    // characters starts at (200 − 8 (n + 1)) div 8; below it is row 15,
    // above it row 12.
    const Case cases[] = {
        {3.14159, HorizontalSide::Right, VerticalSide::Below, "3,1", 15, 26},
        {-0.04, HorizontalSide::Right, VerticalSide::Below, "0", 15, 26},
        {0.25, HorizontalSide::Right, VerticalSide::Above, "0,3", 12, 26},
        {-2, HorizontalSide::Left, VerticalSide::Above, "-2", 12, 22},
        {3.14159, HorizontalSide::Left, VerticalSide::Below, "3,1", 15, 21},
        {-17.96, HorizontalSide::Left, VerticalSide::Below, "-18", 15, 21},
        {2.5e20, HorizontalSide::Right, VerticalSide::Below, "2,5e+020", 15, 26},
    };
    for (const Case& c : cases) {
        load_screen(bench.screen, PLOT_SCREEN);
        const std::string shown = c.shown;
        const int length = static_cast<int>(shown.size());
        draw_axis_label(bench, c.value, 200, c.horizontal, 100, c.vertical);
        EXPECT_EQ(label(c.row, c.col - 1, length + 2), " " + shown + " ") << c.value;
        EXPECT_TRUE(grid_is_blank()) << c.value;
    }
}

TEST_F(PlotTableTest, LabelsTakeTheColourOfWhatLiesUnder) {
    // Over a filled frame a label is white on that frame's colour.
    constexpr auto FILLED = describe_screen(0, {filled_frame(1, X1, Y1, X2, Y2)}, {}, {}, {});
    load_screen(bench.screen, FILLED);
    draw_axis_label(bench, 4, 200, HorizontalSide::Right, 100, VerticalSide::Below);
    EXPECT_EQ(label(15, 26, 1), "4");
    for (int line = 0; line < GLYPH_LINES; ++line)
        for (int x = 0; x < 8; ++x) {
            const std::uint8_t colour = pixel(8 * 26 + x, 7 * 15 + line);
            ASSERT_TRUE(colour == WHITE || colour == 1) << int(colour);
        }
}

TEST_F(PlotTableTest, OrdinateLabelsMakeWayForTheAbscissas) {
    // Neither axis: y_min would stand on x_min above the bottom edge; it
    // moves one text line up. The x-axis along the top edge: y_max moves
    // one line down from x_min below it.
    struct Case {
        const char* name;
        std::initializer_list<double> ordinates;
        int x_row;
        const char* x_low;
        int y_row;
        const char* y_label;
    };
    const Case cases[] = {
        {"neither axis", {1.8, 2, 3, 4}, ABOVE_BOTTOM, " 1 ", ABOVE_BOTTOM - 2, " 1,8 "},
        {"x-axis along the top", {-4, -3, -2, 0}, BELOW_TOP, " 1 ", BELOW_TOP + 2, " 0 "},
    };
    for (const Case& c : cases) {
        load_screen(bench.screen, PLOT_SCREEN);
        abscissae({1, 2, 3, 4});
        row(1, PlotStyle::Polyline, YELLOW, c.ordinates);
        plot(1, 4, AxisLabels::Shown);
        EXPECT_EQ(label(c.x_row, RIGHT_OF_LEFT - 1, 3), c.x_low) << c.name;
        EXPECT_EQ(label(c.y_row, RIGHT_OF_LEFT - 1, static_cast<int>(std::strlen(c.y_label))), c.y_label) << c.name;
    }
    // Where they are apart they stay: the y-axis inside the plot.
    load_screen(bench.screen, PLOT_SCREEN);
    abscissae({-2, 1, 2, 6});
    row(1, PlotStyle::Polyline, YELLOW, {2, 3, 4, 5});
    plot(1, 4, AxisLabels::Shown);
    EXPECT_EQ(label(ABOVE_BOTTOM, (200 + 8) / 8, 2), "2 ");
}

TEST_F(PlotTableTest, NoValuePresentScalesToZeroToOneAndDrawsNoRow) {
    abscissae({-2, 6});
    row(1, PlotStyle::BrokenPolyline, YELLOW, {MISSING_ORDINATE, MISSING_ORDINATE});
    row(2, PlotStyle::Staircase, LIGHT_RED, {MISSING_ORDINATE, NOT_A_NUMBER});
    row(3, PlotStyle::Bars, LIGHT_MAGENTA, {INFINITE, MISSING_ORDINATE});
    plot(3, 2, AxisLabels::Shown);

    EXPECT_EQ(count(YELLOW), 0);
    EXPECT_EQ(count(LIGHT_RED), 0);
    EXPECT_EQ(count(LIGHT_MAGENTA), 0);
    // 0 .. 1: the x-axis on the lowest line, the ordinate labels 1 and 0
    // beside the y-axis at x = 200.
    EXPECT_EQ(pixel(300, 250), WHITE);
    EXPECT_EQ(pixel(200, 150), WHITE);
    EXPECT_EQ(label(BELOW_TOP, 26, 2), "1 ");
    EXPECT_EQ(label(ABOVE_BOTTOM, 26, 2), "0 ");
    EXPECT_EQ(label(ABOVE_BOTTOM, RIGHT_OF_LEFT, 3), "-2 ");
}

TEST_F(PlotTableTest, AFrameTheScreenDoesNotHaveDrawsNothing) {
    abscissae({-1, 1});
    row(1, PlotStyle::Polyline, YELLOW, {-1, 1});
    const std::vector<std::uint8_t> before = pixels();
    for (int frame : {-1, 1, 59, 60, 255, 100'000}) {
        plot(1, 2, AxisLabels::Shown, frame);
        EXPECT_EQ(pixels(), before) << frame;
    }
}

// Row and column counts outside 1 .. 3 and 1 .. 200 are held to the table.
TEST_F(PlotTableTest, RowAndColumnCountsAreHeldToTheTable) {
    for (int q = 0; q < PLOT_COLUMNS; ++q) bench.plot.rows[0].values[q] = q - 50;
    for (int p = 1; p <= PLOT_ORDINATE_ROWS; ++p) {
        bench.plot.rows[p].style = PlotStyle::Polyline;
        bench.plot.rows[p].colour = static_cast<std::uint8_t>(10 + p);
        for (int q = 0; q < PLOT_COLUMNS; ++q) bench.plot.rows[p].values[q] = std::sin(q * 0.1 * p);
    }
    const auto screen_after = [&](int rows, int columns) {
        load_screen(bench.screen, PLOT_SCREEN);
        plot(rows, columns, AxisLabels::Shown);
        return pixels();
    };
    const std::vector<std::uint8_t> all = screen_after(3, 200);
    EXPECT_EQ(screen_after(4, 200), all);
    EXPECT_EQ(screen_after(255, 100'000), all);
    EXPECT_EQ(screen_after(-3, 5), screen_after(0, 5));
    EXPECT_EQ(screen_after(3, -1), screen_after(3, 0));

    // No rows: the axes and labels of the abscissae, the ordinates 0 .. 1.
    screen_after(0, 200);
    EXPECT_EQ(count(11) + count(12) + count(13), 0);
    EXPECT_EQ(label(BELOW_TOP, (X1 + 100 + 8) / 8, 2), "1 ");
}

TEST_F(PlotTableTest, WildValuesStayInsideTheFrame) {
    struct Case {
        const char* name;
        std::vector<double> x, y;
    };
    const Case cases[] = {
        {"the largest reals", {-BIGGEST, 0, BIGGEST}, {BIGGEST, -BIGGEST, BIGGEST}},
        {"not finite among finite", {1, 2, INFINITE, 3, NOT_A_NUMBER, 4}, {1, NOT_A_NUMBER, 5, -INFINITE, 2, 3}},
        {"huge and constant", {1e300, 1e300, 1e300}, {1e17, 1e17, 1e17}},
        {"subnormal", {0, 1e-320, 2e-320}, {1e-321, 3e-321, 2e-321}},
        {"missing abscissae are values like any other", {MISSING_ORDINATE, 0, 1}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        load_screen(bench.screen, PLOT_SCREEN);
        for (std::size_t q = 0; q < c.x.size(); ++q) {
            bench.plot.rows[0].values[q] = c.x[q];
            bench.plot.rows[1].values[q] = c.y[q];
        }
        bench.plot.rows[1].style = PlotStyle::Polyline;
        bench.plot.rows[1].colour = YELLOW;
        plot(1, static_cast<int>(c.x.size()), AxisLabels::Shown);
        EXPECT_GT(count(YELLOW), 0) << c.name;
        EXPECT_EQ(count_outside_frame(YELLOW), 0) << c.name;
    }
}

TEST_F(PlotTableTest, LabelsOffTheScreenAreCut) {
    for (int x : {0, 639, -1'000'000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
        for (int y : {0, 349, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
            draw_axis_label(bench, -123.45, x, HorizontalSide::Left, y, VerticalSide::Above);
            draw_axis_label(bench, -123.45, x, HorizontalSide::Right, y, VerticalSide::Below);
        }
    EXPECT_TRUE(grid_is_blank());
}

}  // namespace
}  // namespace workbench
