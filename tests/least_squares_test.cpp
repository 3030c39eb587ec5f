// "Метод наименьших квадратов" as a user meets it: build/workbench headless,
// the number of points typed, the points filled cell by cell, the
// coefficients read back from the grid dump and the plot from the pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "e2e_support.h"
#include "shell/fonts.h"
#include "shell/glyph_codes.h"
#include "shell/key_codes.h"

namespace workbench {
namespace {

using namespace workbench::testing;

// Only least squares is offered: the tenth flag.
const std::vector<std::string> LEAST_SQUARES_ONLY = {"0", "0", "0", "0", "0", "0", "0", "0", "0", "1"};

constexpr int CELL_WIDTH = 8;

WorkbenchRun run_tool(const std::string& name, const TypedKeys& keys) {
    return run_keys(name, LEAST_SQUARES_ONLY, {OPEN_TOOL, keys});
}

// A cell's text, then out of its window to the right or to the left (the
// cursor stands after the text).
TypedKeys then_right(const char* text) {
    return {text, repeated(KEY_RIGHT, CELL_WIDTH - static_cast<int>(std::strlen(text)))};
}
TypedKeys then_left(const char* text) { return {text, repeated(KEY_LEFT, static_cast<int>(std::strlen(text)) + 1)}; }

struct Point {
    const char* x;
    const char* y;
};

// The points as the cursor goes: x0 and across to y0, down to y1 and back
// to x1, down to x2 and across, and so on, down one column pair and on at
// the top of the next. The last key is Enter, which fits.
TypedKeys table(const std::vector<Point>& p) {
    TypedKeys keys;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const TypedKeys row = i % 2 == 0 ? TypedKeys{then_right(p[i].x), p[i].y}
                                         : TypedKeys{then_left(p[i].y), p[i].x};
        keys = {keys, row, i + 1 < p.size() ? KEY_DOWN : KEY_ENTER};
    }
    return keys;
}

// The count, then the table. The count's window has two columns: a second
// digit fills it and ends the count by itself, a single one needs Enter.
TypedKeys points(const std::vector<Point>& p) {
    const std::string count = std::to_string(p.size());
    return {count.c_str(), count.size() < 2 ? TypedKeys{KEY_ENTER} : TypedKeys{}, table(p)};
}

// The coefficient windows: the line's a1, a0 and the parabola's a2, a1,
// a0, each read as its sign and its value.
std::string coefficient(const WorkbenchRun& run, const char* name, int index) {
    const std::string& window_row = window(run, name, index).rows[0];
    return trimmed(cells(window_row, 0, 1) + trimmed(cells(window_row, 1, 4)));
}
using Coefficients = std::vector<std::string>;
Coefficients line(const WorkbenchRun& run) {
    return {coefficient(run, "line coefficient", 0), coefficient(run, "line coefficient", 1)};
}
Coefficients parabola(const WorkbenchRun& run) {
    return {coefficient(run, "parabola coefficient", 0), coefficient(run, "parabola coefficient", 1),
            coefficient(run, "parabola coefficient", 2)};
}
const Coefficients NO_LINE = {"", ""};
const Coefficients NO_PARABOLA = {"", "", ""};

std::string message(const WorkbenchRun& run) { return trimmed(cells(run.text[23], 1, 38)); }
const std::string FORMULA_HINT = "Напишите формулу и нажмите Enter";
const std::string TABLE_HINT = "Отредактируйте таблицу и нажмите Enter";

// The colours of the plot area and of what is drawn in it.
constexpr int PLOT_FILL = 3;
constexpr int LINE_COLOUR = 10, PARABOLA_COLOUR = 11, POINTS_COLOUR = 12;

const DumpedFrame& plot_area(const WorkbenchRun& run) { return frame(run, "plot area"); }
int pixels_in_plot(const WorkbenchRun& run, int colour) { return pixels_inside(run, plot_area(run), colour); }

// Whether the colour is drawn within two pixels of (x, y).
bool drawn_near(const WorkbenchRun& run, int x, int y, int colour) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (run.pixel(x + dx, y + dy) == colour) return true;
    return false;
}

// A value's pixel in the plot of the given ranges, as the plot places it.
int pixel_x(const WorkbenchRun& run, double x, double low, double high) {
    const DumpedFrame& area = plot_area(run);
    return area.x1 + static_cast<int>((x - low) * (area.x2 - area.x1) / (high - low));
}
int pixel_y(const WorkbenchRun& run, double y, double low, double high) {
    const DumpedFrame& area = plot_area(run);
    return area.y1 + static_cast<int>((high - y) * (area.y2 - area.y1 - 1) / (high - low));
}

TEST(LeastSquares, FirstVisitShowsTheTableToFill) {
    const WorkbenchRun run = run_tool("lsq-screen", {});
    EXPECT_EQ(cells(run.text[1], 6, 26), "Метод наименьших квадратов");
    EXPECT_EQ(cells(run.text[3], 9, 17), "Количество точек:");
    EXPECT_EQ(cells(run.text[3], 47, 3), "Вид");
    EXPECT_EQ(cells(run.text[3], 63, 7), "Формула");
    EXPECT_EQ(cells(run.text[4], 43, 12), "апроксимации");
    EXPECT_EQ(cells(run.text[6], 43, 8), "Линейная");
    EXPECT_EQ(cells(run.text[8], 43, 12), "Квадратичная");
    EXPECT_EQ(cells(run.text[11], 54, 7), "Графики");
    EXPECT_EQ(cells(run.grid[9], 2, 34), "   x        y        x        y   ");
    EXPECT_EQ(cells(run.grid[10], 6, 28), "i        i        i        i");
    EXPECT_EQ(cells(run.grid[12], 59, 9), "y=     ×x");
    EXPECT_EQ(cells(run.grid[15], 65, 1), "²");
    EXPECT_EQ(cells(run.grid[16], 56, 17), "y=     ×x      ×x");
    EXPECT_EQ(message(run), FORMULA_HINT);
    // The plot area stands empty.
    const DumpedFrame& area = plot_area(run);
    EXPECT_EQ(pixels_in_plot(run, PLOT_FILL), (area.x2 - area.x1 + 1) * (area.y2 - area.y1 + 1));
}

TEST(LeastSquares, FourPointsGiveBothCurvesWithTheirSigns) {
    // Exactly: y = 0,8 x + 1,5 and y = -0,5 x² + 3,3 x - 1.
    const WorkbenchRun run = run_tool("lsq-four", points({{"1", "2"}, {"2", "3"}, {"3", "5"}, {"4", "4"}}));
    EXPECT_EQ(line(run), (Coefficients{"+0,8", "+1,5"}));
    EXPECT_EQ(parabola(run), (Coefficients{"-0,5", "+3,3", "-1"}));
    EXPECT_EQ(cells(run.grid[16], 56, 22), "y=-0,5 ×x +3,3 ×x- 1  ");
    EXPECT_EQ(message(run), FORMULA_HINT);  // back at the count
}

TEST(LeastSquares, PointsOnALineGiveThatLineTwice) {
    struct Case {
        const char* name;
        std::vector<Point> points;
        Coefficients line, parabola;
    };
    const Case cases[] = {
        {"lsq-on-a-line", {{"0", "1"}, {"1", "3"}, {"2", "5"}, {"3", "7"}}, {"+2", "+1"}, {"+0", "+2", "+1"}},
        // The parabola's a2 comes out as -2e-16, a rounding remainder: it is
        // 0 and shown with "+", not as "-0".
        {"lsq-remainder", {{"0", "0,1"}, {"1", "0,4"}, {"2", "0,7"}, {"3", "1"}}, {"+0,3", "+0,1"},
         {"+0", "+0,3", "+0,1"}},
        {"lsq-falling-line", {{"0", "0,7"}, {"1", "0,4"}, {"2", "0,1"}, {"3", "-0,2"}}, {"-0,3", "+0,7"},
         {"+0", "-0,3", "+0,7"}},
    };
    for (const Case& c : cases) {
        const WorkbenchRun run = run_tool(c.name, points(c.points));
        EXPECT_EQ(line(run), c.line) << c.name;
        EXPECT_EQ(parabola(run), c.parabola) << c.name;
    }
}

// A plot label's character in grid cell (row, col), read from the white
// pixels there: a small digit as its digit, ',' and '-' as themselves, '?'
// for anything else, ' ' for no ink.
char label_character(const WorkbenchRun& run, int row, int col) {
    GlyphBitmap ink{};
    for (int line = 0; line < 14; ++line)
        for (int x = 0; x < 8; ++x)
            if (run.pixel(8 * col + x, 7 * row + line) == 15) ink[line] |= static_cast<std::uint8_t>(0x80 >> x);
    if (ink == GlyphBitmap{}) return ' ';
    for (int digit = 0; digit <= 9; ++digit)
        if (formula_font()[SMALL_DIGIT_0 + digit] == ink) return static_cast<char>('0' + digit);
    for (const char c : {',', '-'})
        if (formula_font()[static_cast<std::uint8_t>(c)] == ink) return c;
    return '?';
}
std::string plot_label(const WorkbenchRun& run, int row, int col, int count) {
    std::string text;
    for (int c = col; c < col + count; ++c) text += label_character(run, row, c);
    return text;
}

TEST(LeastSquares, CoefficientsTooWideForTheirWindowsAreMarkedNotShownAsZero) {
    // y = x + 20000, and y = 15000 x: neither 20000 nor 15000 nor 2×10⁴
    // fits four columns.
    const WorkbenchRun shifted = run_tool(
        "lsq-shifted-line", points({{"1", "20001"}, {"2", "20002"}, {"3", "20003"}, {"4", "20004"}}));
    EXPECT_EQ(line(shifted), (Coefficients{"+1", "+▒▒▒▒"}));
    // Neither axis is drawn: the ordinates' 20001 stands a line above the
    // abscissae's 1 instead of over it, and the 4 of 20004 is closed.
    EXPECT_EQ(plot_label(shifted, 26, 41, 5), "20004");
    EXPECT_EQ(plot_label(shifted, 44, 41, 4), "2000");  // its last 1 crossed by the line
    EXPECT_EQ(plot_label(shifted, 46, 42, 4), "    ");  // where it stood beside the abscissa's 1
    const WorkbenchRun steep = run_tool(
        "lsq-steep-line", points({{"0", "0"}, {"1", "15000"}, {"2", "30000"}, {"3", "45000"}}));
    EXPECT_EQ(line(steep), (Coefficients{"+▒▒▒▒", "+0"}));
}

TEST(LeastSquares, AnEnterAfterATwoDigitCountOnlyConfirmsIt) {
    // "12" fills the count and moves on; the Enter after it does not refuse
    // the empty table ("Значения аргумента не монотонны!").
    const WorkbenchRun run = run_tool("lsq-count-confirmed", {"12", KEY_ENTER});
    EXPECT_EQ(message(run), TABLE_HINT);
    EXPECT_EQ(line(run), NO_LINE);
}

TEST(LeastSquares, ThePlotShowsThePointsAndBothCurves) {
    // Points on y = x²: the parabola is x², the line x + 1. The ordinates
    // run from 0 to 4, the abscissae from -1 to 2.
    const WorkbenchRun run = run_tool("lsq-plot", points({{"-1", "1"}, {"0", "0"}, {"1", "1"}, {"2", "4"}}));
    EXPECT_EQ(line(run), (Coefficients{"+1", "+1"}));
    EXPECT_EQ(parabola(run), (Coefficients{"+1", "+0", "+0"}));
    for (const auto& [x, y] : {std::pair{-1, 1}, {0, 0}, {1, 1}, {2, 4}})
        EXPECT_TRUE(drawn_near(run, pixel_x(run, x, -1, 2), pixel_y(run, y, 0, 4), POINTS_COLOUR)) << "point " << x;
    // Between the points the curves part: at x = 0,5 the line stands at
    // 1,5 and the parabola at 0,25.
    EXPECT_TRUE(drawn_near(run, pixel_x(run, 0.5, -1, 2), pixel_y(run, 1.5, 0, 4), LINE_COLOUR));
    EXPECT_TRUE(drawn_near(run, pixel_x(run, 0.5, -1, 2), pixel_y(run, 0.25, 0, 4), PARABOLA_COLOUR));
    EXPECT_GT(pixels_in_plot(run, LINE_COLOUR), 100);
    EXPECT_GT(pixels_in_plot(run, PARABOLA_COLOUR), 100);
    EXPECT_GT(pixels_in_plot(run, POINTS_COLOUR), 100);
}

TEST(LeastSquares, FallingArgumentsFitAndPlotAsRisingOnesDo) {
    // The same four points typed from the right and from the left:
    // y = -x + 4,5 and y = 0,5 x² - 3,5 x + 7, over x 1 .. 4, y 1 .. 4.
    const WorkbenchRun falling = run_tool("lsq-falling", points({{"4", "1"}, {"3", "1"}, {"2", "2"}, {"1", "4"}}));
    const WorkbenchRun rising = run_tool("lsq-rising", points({{"1", "4"}, {"2", "2"}, {"3", "1"}, {"4", "1"}}));
    for (const WorkbenchRun* run : {&falling, &rising}) {
        const std::string which = run == &falling ? "falling" : "rising";
        EXPECT_EQ(line(*run), (Coefficients{"-1", "+4,5"})) << which;
        EXPECT_EQ(parabola(*run), (Coefficients{"+0,5", "-3,5", "+7"})) << which;
        EXPECT_EQ(message(*run), FORMULA_HINT) << which;
        // The line's value at 4, 0,5, is the plot's lowest.
        for (const auto& [x, y] : {std::pair{1, 4}, {2, 2}, {3, 1}, {4, 1}})
            EXPECT_TRUE(drawn_near(*run, pixel_x(*run, x, 1, 4), pixel_y(*run, y, 0.5, 4), POINTS_COLOUR))
                << which << " point " << x;
        EXPECT_GT(pixels_in_plot(*run, LINE_COLOUR), 50) << which;
        EXPECT_GT(pixels_in_plot(*run, PARABOLA_COLOUR), 50) << which;
    }
    // Both pictures alike, up to a pixel here and there where the steps
    // from the other end round differently.
    EXPECT_NEAR(pixels_in_plot(falling, POINTS_COLOUR), pixels_in_plot(rising, POINTS_COLOUR), 20);
}

TEST(LeastSquares, TwentyFallingPointsRunOnIntoTheSecondColumnPair) {
    // x = 20, 19, .. 1 with y = 0, 1, 2, 0, 1, 2, ..: each point is plotted
    // once, where it is, and the samples stop at the twentieth (the entries
    // after it are zeros that are no points).
    std::vector<std::string> texts;
    for (int i = 0; i < 20; ++i) {
        texts.push_back(std::to_string(20 - i));
        texts.push_back(std::to_string(i % 3));
    }
    std::vector<Point> p;
    for (int i = 0; i < 20; ++i) p.push_back({texts[2 * i].c_str(), texts[2 * i + 1].c_str()});
    const WorkbenchRun run = run_tool("lsq-twenty", points(p));
    EXPECT_EQ(trimmed(cells(run.grid[13], 20, 17)), "10       1");  // entry 10 heads the second pair
    EXPECT_EQ(trimmed(cells(run.grid[40], 20, 17)), "1        1");
    // -0,0053 x + 1,0053 and -0,0036 x² + 0,0701 x + 0,7289, as far as
    // four columns show them: 0,0036 is neither 0 nor 4×10⁻³ there.
    EXPECT_EQ(line(run), (Coefficients{"-0,01", "+1,01"}));
    EXPECT_EQ(parabola(run), (Coefficients{"-▒▒▒▒", "+0,07", "+0,73"}));
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(drawn_near(run, pixel_x(run, 20 - i, 1, 20), pixel_y(run, i % 3, 0, 2), POINTS_COLOUR)) << "point " << i;
    // Between its points the polyline climbs: it does not lie along the
    // bottom, as it would if the samples ran on into the zero entries.
    const int bottom = pixel_y(run, 0, 0, 2);
    int along_the_bottom = 0;
    for (int x = pixel_x(run, 14, 1, 20) + 3; x <= pixel_x(run, 17, 1, 20) - 3; ++x)
        along_the_bottom += run.pixel(x, bottom) == POINTS_COLOUR;
    EXPECT_EQ(along_the_bottom, 0);
}

TEST(LeastSquares, ArgumentsTooCloseTogetherGiveNoCurve) {
    // Over 0,003 neither curve can be told: only the points are drawn.
    const WorkbenchRun crowded = run_tool(
        "lsq-crowded", points({{"0", "1"}, {"0,001", "2"}, {"0,002", "3"}, {"0,003", "5"}}));
    EXPECT_EQ(message(crowded), "Вычисление невозможно!");
    EXPECT_EQ(line(crowded), NO_LINE);
    EXPECT_EQ(parabola(crowded), NO_PARABOLA);
    EXPECT_GT(pixels_in_plot(crowded, POINTS_COLOUR), 100);
    EXPECT_EQ(pixels_in_plot(crowded, LINE_COLOUR), 0);
    EXPECT_EQ(pixels_in_plot(crowded, PARABOLA_COLOUR), 0);
    // Over 0,15 the line (26 x + 0,8) can, the parabola cannot.
    const WorkbenchRun close = run_tool(
        "lsq-close", points({{"0", "1"}, {"0,05", "2"}, {"0,1", "3"}, {"0,15", "5"}}));
    EXPECT_EQ(message(close), "Вычисление невозможно!");
    EXPECT_EQ(line(close), (Coefficients{"+26", "+0,8"}));
    EXPECT_EQ(parabola(close), NO_PARABOLA);
    EXPECT_GT(pixels_in_plot(close, LINE_COLOUR), 100);
    EXPECT_EQ(pixels_in_plot(close, PARABOLA_COLOUR), 0);
}

TEST(LeastSquares, ArgumentsThatTurnBackAreRefusedByTheTable) {
    const WorkbenchRun run = run_tool("lsq-not-monotonic", points({{"1", "1"}, {"2", "2"}, {"2", "3"}, {"3", "4"}}));
    EXPECT_EQ(message(run), "Значения аргумента не монотонны!");
    EXPECT_EQ(line(run), NO_LINE);
}

TEST(LeastSquares, ACountOutsideFourToTwentyIsAskedAgain) {
    // Each refused count leaves the question standing, with no message;
    // two digits fill the window and end the count without Enter.
    for (const TypedKeys& count : {TypedKeys{"3", KEY_ENTER}, TypedKeys{"0", KEY_ENTER}, TypedKeys{"21"}}) {
        const WorkbenchRun run = run_tool("lsq-count-" + std::to_string(count.codes[0] - '0'), count);
        EXPECT_EQ(message(run), FORMULA_HINT) << count.codes[0] - '0';
    }
    const WorkbenchRun twenty = run_tool("lsq-count-20", {"20"});
    EXPECT_EQ(message(twenty), TABLE_HINT);
    // After a visit left at once the saved count is 1, which is no table
    // to keep: 1 is refused like any other count below 4.
    const WorkbenchRun one = run_tool("lsq-count-after-visit", {KEY_ESC, KEY_ENTER, "1", KEY_ENTER});
    EXPECT_EQ(message(one), FORMULA_HINT);
}

TEST(LeastSquares, EscAtEachStep) {
    // In the table: back at the count, nothing fitted.
    const WorkbenchRun in_table = run_tool("lsq-esc-table", {"4", KEY_ENTER, "5", KEY_ESC});
    EXPECT_EQ(message(in_table), FORMULA_HINT);
    EXPECT_EQ(line(in_table), NO_LINE);
    EXPECT_EQ(pixels_in_plot(in_table, POINTS_COLOUR), 0);
    // At the count: the main menu.
    const WorkbenchRun at_count = run_tool("lsq-esc-count", {KEY_ESC});
    EXPECT_EQ(trimmed(cells(at_count.text[4], 13, 50)), "Выберите нужную операцию и нажмите клавишу   ENTER");
}

TEST(LeastSquares, ALaterVisitKeepsTheTable) {
    const TypedKeys fitted = points({{"1", "2"}, {"2", "3"}, {"3", "5"}, {"4", "4"}});
    // Left and entered again: the points stand, the coefficients are gone.
    const WorkbenchRun back = run_tool("lsq-back", {fitted, KEY_ESC, KEY_ENTER});
    EXPECT_EQ(trimmed(cells(back.grid[6], 27, 2)), "4");
    EXPECT_EQ(trimmed(cells(back.grid[22], 2, 17)), "4        4");
    EXPECT_EQ(line(back), NO_LINE);
    EXPECT_EQ(parabola(back), NO_PARABOLA);
    // The same count keeps the table; Enter fits it again.
    const WorkbenchRun again = run_tool("lsq-again", {fitted, KEY_ESC, KEY_ENTER, KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(line(again), (Coefficients{"+0,8", "+1,5"}));
    EXPECT_EQ(parabola(again), (Coefficients{"-0,5", "+3,3", "-1"}));
    // Another count starts a new table.
    const WorkbenchRun other = run_tool("lsq-other", {fitted, KEY_ESC, KEY_ENTER, KEY_BACKSPACE, "5", KEY_ENTER});
    EXPECT_EQ(message(other), TABLE_HINT);
    EXPECT_EQ(trimmed(cells(other.grid[22], 2, 17)), "");
}

}  // namespace
}  // namespace workbench
