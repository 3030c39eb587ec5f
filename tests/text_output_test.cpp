/*
 * Checks how text and numbers reach the screen: a window record goes into the bench's window
 * table, an output function is called with the window's number, and the result is read back.
 * Reading back works on two levels, the character codes recorded for a cell and the colours of its
 * pixels, since a right code can still be painted wrongly. Text and grid windows record their
 * codes in separate layers. The calls also depend on state in the bench, such as the window count,
 * the rounding step and the drawing colour; GoogleTest builds a new fixture object for each test,
 * so settings are made per test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shell/fonts.h"
#include "shell/glyph_codes.h"
#include "shell/screen_description.h"
#include "shell/text_output.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using testing::WorkbenchFixture;

class TextOutputTest : public ::testing::Test, protected WorkbenchFixture {
protected:
    // Refers into the bench of the base class, which is constructed before this member, so windows
    // written here are the ones the output functions look up.
    Screen& screen = bench.screen;

    // Raises window_count just far enough to take in win and does not lower it: from a count of 2,
    // window 3 makes it 4, and window 1 after that leaves it at 4. Tests of functions that number
    // windows from window_count write window_table directly, as a raised count would shift their
    // targets.
    void set_window(int win, const WindowRecord& window) {
        screen.window_table[win] = window;
        if (win >= screen.window_count) screen.window_count = static_cast<std::uint8_t>(win + 1);
    }

    // Takes screen columns, not columns within a window, and returns recorded codes whatever the
    // pixels show. Tests often ask for a column or more past the window's edge, so that a spill
    // shows up in the string.
    std::string grid_row(int row, int first, int count) const {
        std::string out;
        for (int c = first; c < first + count; ++c) out += static_cast<char>(screen.grid_cell(row, c));
        return out;
    }

    // The colours painted in a text cell.
    std::set<int> colours_in_cell(int row, int col) const {
        std::set<int> colours;
        for (int y = GLYPH_LINES * row; y < GLYPH_LINES * (row + 1); ++y)
            for (int x = 8 * col; x < 8 * col + 8; ++x) colours.insert(bench.display.pixel(x, y));
        return colours;
    }
    // The colours on the lines of a grid cell where its glyph has ink; the
    // other lines are left as they were.
    std::set<int> colours_in_grid_cell(int row, int col) const {
        std::set<int> colours;
        const GlyphBitmap& glyph = formula_font()[screen.grid_cell(row, col)];
        for (int line = 0; line < GLYPH_LINES; ++line) {
            // Grid rows lie closer together than a glyph is tall, so a line without ink may show a
            // neighbouring row's pixels and would add foreign colours to the set. A glyph with no
            // ink at all gives an empty set.
            if (glyph[line] == 0) continue;
            for (int x = 8 * col; x < 8 * col + 8; ++x)
                colours.insert(bench.display.pixel(x, GRID_ROW_PIXELS * row + line));
        }
        return colours;
    }

    // Compares the whole screen, so it also catches stray pixels far from the window under test.
    bool same_pixels(const Framebuffer& other) const {
        return std::equal(bench.display.data(), bench.display.data() + SCREEN_WIDTH * SCREEN_HEIGHT,
                          other.data());
    }
};

// ---- print_text: wrapping and text_cursor ----

struct WrapCase {
    const char* name;
    std::uint8_t kind;
    const char* text;
    const char* first_row;
    const char* second_row;
    // Where the next character would go, in screen coordinates. It wraps as soon as the last
    // column is written: ABCD in columns 10..13 of row 5 leaves {6, 10}, and filling both rows
    // leaves {7, 10}, one row below the window.
    TextCursor cursor;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WrapCase. Without it a failure would print the raw bytes of the struct, pointers included.
void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class PrintTextWrapTest : public TextOutputTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(PrintTextWrapTest, WrapsAtTheRightEdgeAndStopsAtTheCorner) {
    const WrapCase& c = GetParam();
    // 4 columns, 2 rows: rows 5..6, columns 10..13.
    set_window(3, {c.kind, 5, 10, 6, 13, 0x1F});
    const TextCursor& cursor = print_text(bench, 3, c.text, 0, 0, 0, Highlight::Off, 0);
    // Reads five columns for a window four wide; the fifth, column 14, must stay blank even when
    // the text overflows.
    auto read = [&](int row) {
        return c.kind == TEXT_WINDOW ? text_row(row, 10, 5) : grid_row(row, 10, 5);
    };
    EXPECT_EQ(read(5), c.first_row);
    EXPECT_EQ(read(6), c.second_row);
    EXPECT_EQ(read(7), "     ");  // nothing below the window
    EXPECT_EQ(cursor.row, c.cursor.row);
    EXPECT_EQ(cursor.col, c.cursor.col);
    // The result is a reference to the bench's own cursor, not a copy, so a later print_text can
    // change what an earlier result reads.
    EXPECT_EQ(&cursor, &bench.text_output.text_cursor);
}

// The last argument turns the case name into the test's suffix, so names must be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    BothLayers, PrintTextWrapTest,
    ::testing::Values(WrapCase{"text_overflows", TEXT_WINDOW, "ABCDEFGHIJ", "ABCD ", "EFGH ", {7, 10}},
                      WrapCase{"grid_overflows", GRID_WINDOW, "ABCDEFGHIJ", "ABCD ", "EFGH ", {7, 10}},
                      WrapCase{"text_short", TEXT_WINDOW, "ABC", "ABC  ", "     ", {5, 13}},
                      WrapCase{"grid_short", GRID_WINDOW, "ABC", "ABC  ", "     ", {5, 13}},
                      WrapCase{"grid_fills_the_first_row", GRID_WINDOW, "ABCD", "ABCD ", "     ", {6, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextOutputTest, PrintTextStartsAtTheGivenCellAndTakesAnExplicitLength) {
    set_window(2, grid_window(20, 22, 30, 39, 0x1F));
    // The three numbers are length, row and column, the last two counted from the window's corner:
    // 3 characters at row 20 + 1, column 30 + 4. A length of 0, as in the calls below, prints the
    // whole string.
    print_text(bench, 2, "abcdef", 3, 1, 4, Highlight::Off, 0);
    EXPECT_EQ(grid_row(21, 30, 10), "    abc   ");
    // A text window draws on the text layer and leaves the grid alone.
    set_window(1, text_window(3, 3, 0, 9, 0x1F));
    print_text(bench, 1, "xyz", 0, 0, 2, Highlight::Off, 0);
    EXPECT_EQ(text_row(3, 0, 6), "  xyz ");
    EXPECT_EQ(grid_row(3, 0, 6), "      ");
}

TEST_F(TextOutputTest, CentringBlanksTheRowAndCutsToTheWidth) {
    set_window(1, grid_window(10, 11, 20, 29, 0x1E));
    // Fills the row first, so that leftovers beside the centred text would show. Centring puts the
    // odd column on the right: (10 - 3) / 2 = 3 blanks before abc and 4 after it.
    print_text(bench, 1, "XXXXXXXXXX", 0, 0, 0, Highlight::Off, 0);
    print_text(bench, 1, "abc", 0, 0, CENTRE, Highlight::Off, 0);
    EXPECT_EQ(grid_row(10, 20, 10), "   abc    ");

    // Twelve characters in ten columns: the last two are dropped, not wrapped, yet the cursor
    // still moves on to the start of the next row.
    const TextCursor& cursor = print_text(bench, 1, "0123456789AB", 0, 1, CENTRE, Highlight::Off, 0);
    EXPECT_EQ(grid_row(11, 20, 10), "0123456789");
    EXPECT_EQ(grid_row(12, 20, 10), "          ");
    EXPECT_EQ(cursor.row, 12);
    EXPECT_EQ(cursor.col, 20);

    set_window(2, text_window(4, 4, 0, 6, 0x70));
    print_text(bench, 2, "ZZZZZZZ", 0, 0, 0, Highlight::Off, 0);
    print_text(bench, 2, "ab", 0, 0, CENTRE, Highlight::Off, 0);
    EXPECT_EQ(text_row(4, 0, 7), "  ab   ");
    EXPECT_EQ(colours_in_cell(4, 6), std::set<int>{7});  // blanked in the background
}

// ---- print_text: highlighting ----

struct HighlightCase {
    const char* name;
    // Background in the high four bits, ink in the low four: 0x8F is 15 on 8, so the top bit
    // belongs to the background colour.
    std::uint8_t window_colour;
    // Ink and background together; being a set, it does not tell which of the two is the ink.
    std::set<int> plain;
    std::set<int> highlighted;
};

void PrintTo(const HighlightCase& c, std::ostream* out) { *out << c.name; }

class HighlightTest : public TextOutputTest, public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(HighlightTest, HighlightsFromTheGivenCharacterOn) {
    const HighlightCase& c = GetParam();
    set_window(1, text_window(2, 2, 0, 9, c.window_colour));
    // The 3 is the index of the first highlighted character: 0 to 2 keep the window's colours, 3
    // to 5 get the highlight pair.
    print_text(bench, 1, "HHHHHH", 0, 0, 0, Highlight::On, 3);
    for (int col = 0; col < 3; ++col) EXPECT_EQ(colours_in_cell(2, col), c.plain) << col;
    for (int col = 3; col < 6; ++col) EXPECT_EQ(colours_in_cell(2, col), c.highlighted) << col;

    // From 0 every character is highlighted; grid windows alike.
    set_window(2, grid_window(20, 20, 0, 9, c.window_colour));
    print_text(bench, 2, "HHHHHH", 0, 0, 0, Highlight::On, 0);
    EXPECT_EQ(colours_in_grid_cell(20, 0), c.highlighted);
    EXPECT_EQ(grid_row(20, 0, 6), "HHHHHH");
}

INSTANTIATE_TEST_SUITE_P(
    Backgrounds, HighlightTest,
    ::testing::Values(HighlightCase{"blue", 0x1E, {1, 14}, {12, 15}},  // light red on white
                      HighlightCase{"black", 0x0A, {0, 10}, {12, 15}},
                      HighlightCase{"dark_grey", 0x8F, {8, 15}, {12, 15}},
                      HighlightCase{"light_grey", 0x71, {7, 1}, {14, 0}},  // yellow on black
                      HighlightCase{"green", 0x2F, {2, 15}, {14, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- show_centred and the windows counted from window_count ----

TEST_F(TextOutputTest, ShowCentredUsesTheMiddleRow) {
    // The middle row is rows / 2 rounded down, so with an even count it is the lower of the two
    // middle rows: 4 rows give row 2.
    struct { int rows; int expected_row; } cases[] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}};
    int win = 1;
    for (const auto& c : cases) {
        // Windows start four rows apart and the tallest has four rows, so none of them shares a
        // row with another.
        const int top = 4 * win;
        set_window(win, grid_window(top, top + c.rows - 1, 10, 14, 0x1F));
        show_centred(bench, win, "ab");
        for (int r = 0; r < c.rows; ++r)
            EXPECT_EQ(grid_row(top + r, 10, 5), r == c.expected_row ? " ab  " : "     ")
                << c.rows << " rows, row " << r;
        ++win;
    }
}

TEST_F(TextOutputTest, ShowFunctionsCountFromTheScreensWindows) {
    // The show functions add their number to this count, so 0 means window 2 and 3 means window 5.
    // The records are written straight into the table to keep the count at 2.
    screen.window_count = 2;  // the screen's own windows 0 and 1
    screen.window_table[2] = grid_window(30, 30, 0, 5, 0x1F);
    screen.window_table[3] = grid_window(32, 32, 0, 5, 0x1F);
    screen.window_table[4] = grid_window(34, 34, 0, 5, 0x1F);
    screen.window_table[5] = grid_window(36, 37, 0, 9, 0x1F);
    show_text(bench, 0, "ok");
    show_integer(bench, 1, -123);
    show_char(bench, 2, 'p');
    show_real(bench, 3, 0.5);
    EXPECT_EQ(grid_row(30, 0, 6), "  ok  ");
    EXPECT_EQ(grid_row(32, 0, 6), " -123 ");
    EXPECT_EQ(grid_row(34, 0, 6), "  p   ");
    EXPECT_EQ(grid_row(37, 0, 10), "   0,5    ");
}

// ---- show_real_at: the workbench's notation ----

struct RealCase {
    double value;
    // The step the value is rounded to, with halves going up: 0.125 at 0.01 is 12.5 steps and
    // gives 13, while -12.5 steps give -12.
    double precision;
    // Columns available. A number too long for them loses decimals, and the expected 124 for
    // 123.4567 in three columns is what rounding one decimal at a time gives: 123,457, then
    // 123,46, 123,5 and 124. A single rounding would give 123.
    int width;
    const char* row;     // the window's bottom row
    const char* raised;  // the row above it
};

// The raised exponent uses small digits: small d is code d + 1.
const RealCase REAL_CASES[] = {
    {1.0 / 3, 0.0001, 10, "  0,3333  ", "          "},
    {2.5e20, 0.0001, 10, "2,5*10    ", "      \x03\x01  "},   // '*' is the cross, code 42
    {2.5e20, 0.0001, 9, "3*10     ", "    \x03\x01   "},       // 2,5 coarsened to 3
    {1e100, 0.0001, 10, "1*10      ", "    \x02\x01\x01   "},
    {0.00005, 0.000001, 10, " 0,00005  ", "          "},
    {0.00005, 0.0001, 10, "  0,0001  ", "          "},      // half a step rounds up
    {123.4567, 0.0001, 3, "124", "   "},
    {123.4567, 0.0001, 8, "123,4567", "        "},
    {123.4567, 0.0001, 6, "123,46", "      "},
    {0, 0.0001, 5, "  0  ", "     "},
    {-0.05, 0.0001, 8, " -0,05  ", "        "},
    {-2.00005, 0.0001, 8, "   -2   ", "        "},         // halves go up for negatives too
    {1e-20, 0.0001, 4, " 0  ", "    "},                  // 0 at the step
    {0.125, 0.01, 6, " 0,13 ", "      "},              // halves go up
    {-0.125, 0.01, 6, "-0,12 ", "      "},
    {1.0 / 3, 0, 10, "0,33333333", "          "},       // no step: as exact as fits
    {1.7e308, 0.0001, 3, "\xB1\xB1\xB1", "   "},          // never fits: the overflow mark
    // A whole part wider than the window: the exponent form, not 0.
    {1.5e7, 0.0001, 7, "1,5*10 ", "      \x08"},
    {12345678901.0, 0.0001, 10, "1,235*10  ", "        \x02\x01"},
    {-2.5e9, 0.0001, 8, "-2,5*10 ", "       \x0A"},
    // Four columns hold no whole part of 10000 or more, nor 2*10^4.
    {20000, 0.0001, 4, "\xB1\xB1\xB1\xB1", "    "},
    {20000, 0.0001, 5, "20000", "     "},
    {120000, 0.0001, 5, "1*10 ", "    \x06"},
    {0.000524, 0.0001, 6, "0,0005", "      "},
    {0.000524, 0.0001, 4, "\xB1\xB1\xB1\xB1", "    "},
};

TEST_F(TextOutputTest, ShowRealAtWritesTheNotationCentredOnTheBottomRow) {
    for (const RealCase& c : REAL_CASES) {
        // Windows of different widths reuse the same cells, so remains of a wider case would
        // otherwise fail a narrower one.
        screen.clear_grid();
        bench.shared.precision = c.precision;
        set_window(7, grid_window(20, 21, 30, 30 + c.width - 1, 0x1F));
        show_real_at(bench, 7, c.value);
        EXPECT_EQ(grid_row(21, 30, c.width), c.row) << "value " << c.value << " width " << c.width;
        EXPECT_EQ(grid_row(20, 30, c.width), c.raised) << "value " << c.value;
        // The two columns right of the window must stay blank, which catches a number that runs
        // over its width.
        EXPECT_EQ(grid_row(21, 30 + c.width, 2), "  ") << "value " << c.value;
    }
}

TEST_F(TextOutputTest, ShowRealAtKeepsTheDigitsOfAValueKnownNotToBeZero) {
    set_window(7, grid_window(20, 21, 30, 44, 0x1F));
    show_real_at(bench, 7, 1e-6);
    EXPECT_EQ(grid_row(21, 30, 15), "       0       ");
    screen.clear_grid();
    // Without the extra argument 1e-6 is far below the step of 0.0001 and shows as 0; with it the
    // digits stay, and -2e-20 below goes to the exponent form with a raised minus sign.
    show_real_at(bench, 7, 1e-6, BelowStep::KeepsItsDigits);
    EXPECT_EQ(grid_row(21, 30, 15), "   0,000001    ");
    screen.clear_grid();
    show_real_at(bench, 7, -2e-20, BelowStep::KeepsItsDigits);
    EXPECT_EQ(grid_row(21, 30, 15), "   -2*10       ");
    EXPECT_EQ(grid_row(20, 30, 15), "        -\x03\x01    ");
}

TEST_F(TextOutputTest, ShowRealAtDrawsTheExponentHalfARowHigher) {
    set_window(7, grid_window(20, 21, 30, 39, 0x1F));
    show_real_at(bench, 7, 2.5e20);
    EXPECT_EQ(screen.grid_cell(21, 33), TIMES_CROSS);
    EXPECT_EQ(screen.grid_cell(20, 36), SMALL_DIGIT_0 + 2);
    // In the window's colours: white ink on blue.
    EXPECT_EQ(colours_in_grid_cell(21, 30), (std::set<int>{1, 15}));
    EXPECT_EQ(colours_in_grid_cell(20, 36), (std::set<int>{1, 15}));
}

TEST_F(TextOutputTest, ShowRealAtDoesNotChangeTheCallersValue) {
    // Three columns force the value to be coarsened, so this would notice a step or value changed
    // in place during the fitting.
    set_window(7, grid_window(20, 21, 30, 32, 0x1F));
    const double value = 123.4567;
    show_real_at(bench, 7, value);
    EXPECT_EQ(value, 123.4567);
    EXPECT_EQ(bench.shared.precision, 0.0001);
}

TEST_F(TextOutputTest, ShowRealAtCutsValuesThatAreNotFinite) {
    set_window(7, grid_window(20, 21, 30, 31, 0x1F));
    show_real_at(bench, 7, std::numeric_limits<double>::infinity());
    // The text is cut to the two columns, and the third cell read shows that nothing went past
    // them.
    EXPECT_EQ(grid_row(21, 30, 3), "in ");
}

// ---- clearing and redrawing ----

TEST_F(TextOutputTest, ClearWindowBlanksTheGridCellsAndPaintsTheBackground) {
    set_window(1, grid_window(10, 11, 10, 14, 0x1F));
    print_text(bench, 1, "abcdefghij", 0, 0, 0, Highlight::Off, 0);
    // put_glyph takes no colours of its own here, so the colour word has to be set before the Q is
    // drawn.
    screen.colour_word = make_colour_word(BLANK, 15, 1);
    screen.put_glyph('Q', 10, 15);  // next to the window
    clear_window(bench, 1);
    EXPECT_EQ(grid_row(10, 10, 6), "     Q");
    EXPECT_EQ(grid_row(11, 10, 6), "      ");
    // Rows 10..11 cover pixel lines 70..91, columns 10..14 pixels 80..119.
    for (int y = 70; y <= 91; ++y)
        for (int x = 80; x <= 119; ++x) ASSERT_EQ(bench.display.pixel(x, y), 1) << x << "," << y;
}

TEST_F(TextOutputTest, RedrawWindowRepaintsTheRecordedGlyphs) {
    set_window(1, grid_window(10, 10, 10, 14, 0x1F));
    // Paints the background under the whole window first, so the copy taken below has defined
    // pixels in the two columns abc does not reach.
    clear_window(bench, 1);
    print_text(bench, 1, "abc", 0, 0, 0, Highlight::Off, 0);
    const Framebuffer drawn = bench.display;
    bench.display.set_colour(4);
    bench.display.fill_rectangle(0, 60, 200, 100);  // something paints over the window
    redraw_window(bench, 1);
    for (int col = 10; col <= 14; ++col)
        for (int y = 70; y <= 84; ++y)
            for (int x = 8 * col; x < 8 * col + 8; ++x)
                ASSERT_EQ(bench.display.pixel(x, y), drawn.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(bench.display.pixel(8 * 15, 75), 4);  // outside the window stays
}

TEST_F(TextOutputTest, ClearWindowRowsBlanksOneRowOrAll) {
    set_window(1, grid_window(10, 12, 0, 3, 0x1F));
    print_text(bench, 1, "abcdefghijkl", 0, 0, 0, Highlight::Off, 0);
    // The row counts from the window's top, so 1 is grid row 11 here.
    clear_window_rows(bench, 1, 1);
    EXPECT_EQ(grid_row(10, 0, 4), "abcd");
    EXPECT_EQ(grid_row(11, 0, 4), "    ");
    EXPECT_EQ(grid_row(12, 0, 4), "ijkl");
    EXPECT_EQ(colour_word_background(screen.colour_word), 1);
    EXPECT_EQ(colour_word_character(screen.colour_word), BLANK);
    clear_window_rows(bench, 1, ALL_ROWS);
    EXPECT_EQ(grid_row(10, 0, 4), "    ");
    EXPECT_EQ(grid_row(12, 0, 4), "    ");

    set_window(2, text_window(5, 6, 0, 3, 0x20));
    print_text(bench, 2, "abcdefgh", 0, 0, 0, Highlight::Off, 0);
    clear_window_rows(bench, 2, ALL_ROWS);
    EXPECT_EQ(text_row(5, 0, 4), "    ");
    EXPECT_EQ(text_row(6, 0, 4), "    ");
    EXPECT_EQ(colours_in_cell(6, 3), std::set<int>{2});
}

// ---- the message line ----

TEST_F(TextOutputTest, PrintAtRingsTheBellOnlyWhenAsked) {
    set_window(12, text_window(24, 24, 0, 79, 0x1E));
    print_at(bench, 12, "first", 0, CENTRE, Bell::Ring);
    EXPECT_EQ(platform.bells, 1);
    print_at(bench, 12, "hint", 0, CENTRE, Bell::Silent);
    EXPECT_EQ(platform.bells, 1);
    EXPECT_EQ(text_row(24, 38, 4), "hint");
    // "first" was centred at columns 37 to 41 and "hint" covers 38 to 41, so an f left in column
    // 37 is what would give away a missing blanking.
    EXPECT_EQ(text_row(24, 37, 6), " hint ");  // the longer message was blanked
}

TEST_F(TextOutputTest, MessageBarOpensOverTheTopRowAndClosesWithoutTrace) {
    bench.display.set_colour(3);
    bench.display.fill_rectangle(0, 0, 639, 40);
    bench.display.set_pixel(100, 13, 9);
    set_window(0, grid_window(0, 4, 0, 79, 0x3E));
    bench.display.set_colour(6);
    const Framebuffer before = bench.display;

    const std::uint8_t previous = open_message_bar(bench);
    // The drawing colour from before the bar, handed back to close_message_bar below so that it
    // can be restored.
    EXPECT_EQ(previous, 6);
    // A record lists top, left, bottom, right, whereas grid_window and text_window take top,
    // bottom, left, right.
    EXPECT_EQ(screen.window_table[0], (WindowRecord{TEXT_WINDOW, 0, 0, 0, 79, 0x4F}));
    EXPECT_EQ(bench.display.pixel(300, 12), 0);
    EXPECT_EQ(bench.display.pixel(100, 13), 9);  // line 13 keeps its pixels
    EXPECT_EQ(bench.display.pixel(300, 14), 3);

    show_centred(bench, 0, "Hi");
    EXPECT_EQ(text_row(0, 39, 2), "Hi");
    EXPECT_EQ(colours_in_cell(0, 39), (std::set<int>{4, 15}));
    EXPECT_EQ(grid_row(0, 39, 2), "  ");

    close_message_bar(bench, previous);
    EXPECT_EQ(screen.window_table[0], grid_window(0, 4, 0, 79, 0x3E));
    EXPECT_EQ(bench.display.colour(), 6);
    EXPECT_TRUE(same_pixels(before));
    // Closing also empties the saved image, so no copy of the covered pixels stays behind.
    EXPECT_TRUE(bench.text_output.message_bar_image.pixels.empty());
}

// ---- windows that do not fit ----

TEST_F(TextOutputTest, WindowsOutsideTheScreenOrInsideOutAreSafe) {
    const WindowRecord odd_windows[] = {
        grid_window(45, 255, 70, 255, 0x1F),   // runs off the grid
        text_window(20, 255, 75, 255, 0x1F),   // runs off the text layer
        grid_window(10, 10, 20, 5, 0x1F),      // right before left
        grid_window(12, 3, 0, 3, 0x1F),        // bottom above top
        grid_window(0, 0, 0, 0, 0x1F),         // one cell at the corner
    };
    const std::string long_text(600, 'w');
    for (const WindowRecord& window : odd_windows) {
        // Written directly, as set_window would raise window_count to 201. The calls below have no
        // expectations of their own: the loop passes if they return without a crash.
        screen.window_table[200] = window;
        print_text(bench, 200, long_text, 0, 0, 0, Highlight::On, 0);
        print_text(bench, 200, long_text, 0, 3, CENTRE, Highlight::Off, 0);
        show_centred(bench, 200, "abc");
        clear_window_rows(bench, 200, ALL_ROWS);
        // Row 150 lies far below the bottom of the smaller windows and off the screen for the
        // larger ones.
        clear_window_rows(bench, 200, 150);
        show_real_at(bench, 200, 2.5e20);
        show_real_at(bench, 200, -1e-300);
        clear_window(bench, 200);
        redraw_window(bench, 200);
    }
    // Window numbers are 8 bits: 256 + 3 is window 3.
    screen.window_table[3] = grid_window(40, 40, 0, 5, 0x1F);
    show_centred(bench, 256 + 3, "ab");
    EXPECT_EQ(grid_row(40, 0, 6), "  ab  ");
}

}  // namespace
}  // namespace workbench
