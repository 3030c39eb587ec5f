/*
 * Draws single glyphs and window fills on a screen model and compares pixels, recorded cells and
 * colour words with the fonts and with worked coordinates. Grid rows start 7 lines apart but their
 * glyphs are 14 lines high, so vertical neighbours share lines, and several tests check what one
 * glyph leaves of another. put_glyph draws in the colours held in screen.colour_word;
 * put_glyph_coloured first sets that word from the grid windows or the page. The last test writes
 * glyph bytes straight to a framebuffer.
 */
#include <gtest/gtest.h>

#include "screen_fixture.h"

namespace workbench {
namespace {

using testing::ScreenFixture;

constexpr std::uint8_t SMALL_TWO = 3;
constexpr std::uint8_t FRACTION_BAR = 95;

class GlyphTest : public ::testing::Test, protected ScreenFixture {
protected:
    // put_glyph takes ink 15 and background 1 from this word. The page is cleared to the same 1,
    // so line_bits with 15 picks out glyph ink alone.
    void SetUp() override { screen.colour_word = make_colour_word(BLANK, 15, 1); display.clear(1); }
};

TEST_F(GlyphTest, ExponentSitsHalfARowUpAndBlankingItKeepsTheBase) {
    screen.put_glyph('x', 10, 5);
    screen.put_glyph(SMALL_TWO, 9, 6);
    const GlyphBitmap& x = formula_font()['x'];
    const GlyphBitmap& two = formula_font()[SMALL_TWO];
    for (int line = 0; line < 14; ++line) {
        EXPECT_EQ(line_bits(5, 70 + line, 15), x[line]) << "x line " << line;
        EXPECT_EQ(line_bits(6, 63 + line, 15), two[line]) << "exponent line " << line;
    }
    EXPECT_EQ(screen.grid_cell(9, 6), SMALL_TWO);

    // Drawing a blank erases: the glyph recorded in the cell tells which lines hold ink to clear.
    screen.put_glyph(BLANK, 9, 6);
    EXPECT_EQ(screen.grid_cell(9, 6), BLANK);
    for (int y = 63; y < 77; ++y) EXPECT_EQ(line_bits(6, y, 15), 0) << "line " << y;
    for (int line = 0; line < 14; ++line) EXPECT_EQ(line_bits(5, 70 + line, 15), x[line]);
}

TEST_F(GlyphTest, LinesWithoutInkInEitherGlyphAreNotTouched) {
    // A pixel of another colour on a line where neither glyph has ink stays.
    display.set_pixel(8 * 6 + 3, 63, 4);
    ASSERT_EQ(formula_font()[SMALL_TWO][0], 0);
    screen.put_glyph(SMALL_TWO, 9, 6);
    EXPECT_EQ(display.pixel(8 * 6 + 3, 63), 4);
}

TEST_F(GlyphTest, FractionBarLiesBetweenNumeratorAndDenominator) {
    screen.put_glyph('1', 4, 2);
    screen.put_glyph(FRACTION_BAR, 5, 2);
    screen.put_glyph('2', 6, 2);
    EXPECT_EQ(line_bits(2, 7 * 5 + 7, 15), 0xFF);
    // The bar's line is the denominator's first, which has no ink: the bar stays.
    ASSERT_EQ(formula_font()['2'][0], 0);
    for (int line = 1; line < 14; ++line)
        EXPECT_EQ(line_bits(2, 7 * 6 + line, 15), formula_font()['2'][line]);
    for (int line = 0; line < 7; ++line)
        EXPECT_EQ(line_bits(2, 7 * 4 + line, 15), formula_font()['1'][line]);
}

// Row 48 starts at 7 * 48 = 336, and 14 lines from there end at 349, the last of the page.
TEST_F(GlyphTest, BottomRowReachesTheLastPixelLine) {
    screen.put_glyph(29, 48, 79);  // the vertical rule has ink on all 14 lines
    EXPECT_NE(line_bits(79, 336, 15), 0);
    EXPECT_NE(line_bits(79, 349, 15), 0);
}

TEST_F(GlyphTest, CellsOutsideTheGridAreIgnored) {
    const Framebuffer before = display;
    screen.put_glyph('x', 49, 0);
    screen.put_glyph('x', -1, 0);
    screen.put_glyph('x', 0, 80);
    // put_text_glyph takes the column before the row, the other way round from put_glyph: here
    // column 80, then text row 25, each one past the end.
    screen.put_text_glyph(make_colour_word('x', 15, 0), 80, 0);
    screen.put_text_glyph(make_colour_word('x', 15, 0), 0, 25);
    EXPECT_TRUE(std::equal(display.data(), display.data() + 640 * 350, before.data()));
}

TEST_F(GlyphTest, ColouredGlyphOutsideWindowsTakesTheBackgroundFromTheScreen) {
    // 9 differs from the 1 that SetUp put into the colour word, so finding it there shows the
    // background was derived anew.
    display.set_colour(9);
    display.fill_rectangle(0, 0, 639, 349);
    screen.put_glyph_coloured('x', 3, 3, GridRecord::Keep);
    EXPECT_EQ(colour_word_foreground(screen.colour_word), 15);
    EXPECT_EQ(colour_word_background(screen.colour_word), 9);
    EXPECT_EQ(screen.grid_cell(3, 3), 'x');
}

TEST_F(GlyphTest, ColouredGlyphTakesTheHighestGridWindowHoldingTheCell) {
    screen.window_table[0] = {GRID_WINDOW, 0, 0, 10, 10, 0x2E};
    screen.window_table[1] = {GRID_WINDOW, 2, 2, 5, 5, 0x4A};
    screen.window_table[2] = {TEXT_WINDOW, 0, 0, 24, 79, 0x7F};  // text windows do not count
    screen.window_table[3] = {GRID_WINDOW, 0, 0, 48, 79, 0x5C};  // beyond window_count
    screen.window_count = 3;
    // Cell (3, 3) lies in windows 0 and 1 and takes 0x4A from the higher; (8, 8) is outside window
    // 1, which ends at 5, and falls back to 0x2E.
    screen.put_glyph_coloured('x', 3, 3, GridRecord::Keep);
    EXPECT_EQ(screen.colour_word >> 8, 0x4A);
    screen.put_glyph_coloured('x', 8, 8, GridRecord::Keep);
    EXPECT_EQ(screen.colour_word >> 8, 0x2E);
}

TEST_F(GlyphTest, UnrecordedGlyphStaysVisibleUnderABlank) {
    // Forget draws the glyph but leaves the cell recorded as blank, so a later blank finds no ink
    // to remove. A glyph that is to be erased that way needs Keep.
    screen.put_glyph_coloured('x', 3, 3, GridRecord::Forget);
    EXPECT_EQ(screen.grid_cell(3, 3), BLANK);
    const Framebuffer before = display;
    screen.put_glyph(BLANK, 3, 3);  // old and new glyph both read as blank
    EXPECT_TRUE(std::equal(display.data(), display.data() + 640 * 350, before.data()));
}

TEST_F(GlyphTest, TextGlyphPaintsTheWholeCellAndIsRemembered) {
    display.clear(4);
    screen.put_text_glyph(make_colour_word(BLANK, 15, 1), 2, 3);
    for (int y = 42; y < 56; ++y) EXPECT_EQ(line_bits(2, y, 1), 0xFF);
    EXPECT_EQ(screen.text_cell(3, 2), BLANK);
    screen.put_text_glyph(make_colour_word(0x80, 14, 0), 2, 3);
    EXPECT_EQ(screen.text_cell(3, 2), 0x80);
    for (int line = 0; line < 14; ++line)
        EXPECT_EQ(line_bits(2, 42 + line, 14), text_font()[0x80][line]);
}

struct FillCase {
    const char* name;
    WindowRecord window;
    int x1, y1, x2, y2;
};
void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

class FillWindowTest : public ::testing::TestWithParam<FillCase>, protected ScreenFixture {};

TEST_P(FillWindowTest, FillsExactlyTheWindowsPixelsAndKeepsTheColour) {
    const FillCase& c = GetParam();
    // 13 is no case's background, so a fill that left its own colour set would show.
    display.set_colour(13);
    screen.fill_window(c.window);
    EXPECT_EQ(display.colour(), 13);
    const std::uint8_t background = window_background(c.window);
    for (int y = c.y1 - 1; y <= c.y2 + 1; ++y)
        for (int x = c.x1 - 1; x <= c.x2 + 1; ++x) {
            if (x < 0 || y < 0 || x >= 640 || y >= 350) continue;
            const bool inside = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
            ASSERT_EQ(display.pixel(x, y), inside ? background : 0) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    BothKinds, FillWindowTest,
    ::testing::Values(FillCase{"text", {TEXT_WINDOW, 2, 3, 4, 6, 0x5F}, 24, 28, 55, 69},
                      FillCase{"grid", {GRID_WINDOW, 2, 3, 4, 6, 0x5F}, 24, 14, 55, 42},
                      FillCase{"other_kind_is_grid", {7, 2, 3, 4, 6, 0x3F}, 24, 14, 55, 42},
                      FillCase{"grid_to_bottom", {GRID_WINDOW, 46, 0, 48, 79, 0x2F}, 0, 322, 639, 349}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColourWord, PacksCharacterForegroundAndBackground) {
    const std::uint16_t word = make_colour_word('A', 14, 1);
    // Background 1 is in the top four bits, foreground 14 in the next four, 'A' (0x41) in the low
    // byte. The high byte is laid out like a window's attribute, so colour_word >> 8 can be
    // compared with one directly.
    EXPECT_EQ(word, 0x1E41);
    EXPECT_EQ(colour_word_character(word), 'A');
    EXPECT_EQ(colour_word_foreground(word), 14);
    EXPECT_EQ(colour_word_background(word), 1);
    const WindowRecord w{TEXT_WINDOW, 0, 0, 0, 0, 0x1E};
    EXPECT_EQ(window_background(w), 1);
    EXPECT_EQ(window_foreground(w), 14);
}

}  // namespace
}  // namespace workbench

namespace workbench {
namespace {

// Every glyph byte writes its eight pixels, bit 7 leftmost, ink in the
// foreground and the rest in the background (colours taken to 4 bits), and
// nothing beside them; off the screen nothing at all.
TEST(GlyphByte, EveryByteInksItsEightPixels) {
    Framebuffer screen;
    for (int bits = 0; bits < 256; ++bits) {
        // Only the low four bits of a colour count: 0x1C draws as 12 and 0x23 as 3. Column 5
        // starts at x 40, so x 39 and 48 are the neighbours that must stay 0.
        screen.write_glyph_byte(5, 100, static_cast<std::uint8_t>(bits), 0x1C, 0x23);
        for (int pixel = 0; pixel < 8; ++pixel)
            ASSERT_EQ(screen.pixel(40 + pixel, 100), (bits & (0x80 >> pixel)) ? 12 : 3)
                << "byte " << bits << ", pixel " << pixel;
        EXPECT_EQ(screen.pixel(39, 100), 0);
        EXPECT_EQ(screen.pixel(48, 100), 0);
    }
    screen.write_glyph_byte(80, 0, 0xFF, 15, 15);
    screen.write_glyph_byte(0, 350, 0xFF, 15, 15);
    screen.write_glyph_byte(-1, 0, 0xFF, 15, 15);
    EXPECT_EQ(screen.pixel(0, 0), 0);
    EXPECT_EQ(screen.pixel(639, 349), 0);
}

}  // namespace
}  // namespace workbench
