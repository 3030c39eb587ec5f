/*
 * Checks how a screen description or a stored formula block becomes table records, cells and
 * pixels. The load tests pass bytes to load_screen, either written out or built at compile time,
 * then compare the window and frame tables, the text and grid cells and single pixel lines with
 * font rows. The paste tests start from a screen that SetUp has loaded, because paste_formula
 * appends its window records after that screen's own. Both calls are also given malformed bytes
 * and positions off the screen, which they must cut to the screen and table bounds.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "screen_fixture.h"
#include "shell/screen_description.h"

namespace workbench {
namespace {

using testing::ScreenFixture;

class LoadScreenTest : public ::testing::Test, protected ScreenFixture {};

TEST_F(LoadScreenTest, EmptyDescriptionGivesABlankScreenAndEmptyTables) {
    // Stale pixels, a grid cell and both counts are planted first, so a load that merely added to
    // the old state would fail below.
    display.clear(5);
    screen.set_grid_cell(3, 3, 'x');
    screen.window_count = 4;
    screen.frame_count = 2;
    // Background 0, no frames, no windows, then one end mark for the text layer and one for the
    // grid layer.
    const std::uint8_t empty[] = {0, 0, 0, LAYER_END, LAYER_END};
    load_screen(screen, empty);
    EXPECT_EQ(screen.window_count, 0);
    EXPECT_EQ(screen.frame_count, 0);
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(display.pixel(x, y), 0);
    for (std::uint8_t cell : screen.grid()) ASSERT_EQ(cell, BLANK);
}

TEST_F(LoadScreenTest, BlankInATextRowLeavesWhatLiesBelow) {
    constexpr auto description = describe_screen(
        1, {filled_frame(4, 0, 0, 639, 349)}, {text_window(2, 2, 10, 12, 0x2F)},
        {RowText(2, 10, "a b")}, {});
    load_screen(screen, description);
    EXPECT_EQ(screen.text_cell(2, 10), 'a');
    EXPECT_EQ(screen.text_cell(2, 11), BLANK);
    EXPECT_EQ(screen.text_cell(2, 12), 'b');
    for (int y = 28; y < 42; ++y) EXPECT_EQ(line_bits(11, y, 2), 0xFF);  // the window fill
    EXPECT_EQ(line_bits(10, 28 + 7, 15), text_font()['a'][7]);
}

TEST_F(LoadScreenTest, TextOutsideWindowsIsLightGreyOnTheScreenBackground) {
    constexpr auto description = describe_screen(0x13, {}, {}, {RowText(0, 0, "a")}, {});
    load_screen(screen, description);
    for (int line = 0; line < 14; ++line) {
        EXPECT_EQ(line_bits(0, line, 7), text_font()['a'][line]);
        // Every pixel that is not ink must have colour 3, the low digit of 0x13, so the background
        // is the exact complement of the glyph row.
        EXPECT_EQ(line_bits(0, line, 3), static_cast<std::uint8_t>(~text_font()['a'][line]));
    }
}

TEST_F(LoadScreenTest, OverlappingTextWindowsGiveTheHigherNumbersColours) {
    constexpr auto description = describe_screen(
        1, {}, {text_window(0, 5, 0, 20, 0x1A), text_window(1, 1, 5, 9, 0x4E)},
        {RowText(1, 4, "abc")}, {});
    load_screen(screen, description);
    EXPECT_EQ(line_bits(4, 14 + 7, 10), text_font()['a'][7]);  // only the first window
    EXPECT_EQ(line_bits(5, 14 + 7, 14), text_font()['b'][7]);  // both: the second wins
    // Mask 0x80 is the leftmost pixel of the cell. It is ink 14 or paper 4, both from 0x4E,
    // depending on the top row of 'b'.
    EXPECT_EQ(display.pixel(8 * 5, 14), text_font()['b'][0] & 0x80 ? 14 : 4);
}

TEST_F(LoadScreenTest, OutlinesCoverTextAndGlyphsFilledFramesLieBelow) {
    constexpr auto description = describe_screen(
        1, {filled_frame(2, 0, 0, 639, 349), outline_frame(12, 0, 0, 7, 27)},
        {text_window(0, 0, 0, 0, 0x1F), grid_window(2, 2, 0, 0, 0x3F)},
        {RowText(0, 0, "\xDB")}, {RowText(2, 0, "\xDB")});  // full blocks
    load_screen(screen, description);
    EXPECT_EQ(display.pixel(0, 5), 12);   // outline over the text cell
    EXPECT_EQ(display.pixel(3, 5), 15);   // text ink inside
    EXPECT_EQ(display.pixel(0, 16), 12);  // outline over the grid cell
    EXPECT_EQ(display.pixel(3, 20), 15);
    EXPECT_EQ(display.pixel(20, 20), 2);  // the filled frame elsewhere
    EXPECT_EQ(screen.grid_cell(2, 0), 0xDB);
}

TEST_F(LoadScreenTest, GridLayerRecordsBlanksAndUsesGridWindowColours) {
    // The old 'q' stands exactly where the row "x y" has its blank, so that cell must be
    // overwritten or cleared, not skipped.
    screen.set_grid_cell(5, 5, 'q');
    constexpr auto description = describe_screen(
        1, {}, {grid_window(4, 6, 4, 6, 0x2E)}, {}, {RowText(5, 4, "x y")});
    load_screen(screen, description);
    EXPECT_EQ(screen.grid_cell(5, 4), 'x');
    EXPECT_EQ(screen.grid_cell(5, 5), BLANK);
    EXPECT_EQ(screen.grid_cell(5, 6), 'y');
    EXPECT_EQ(line_bits(4, 35 + 7, 14), formula_font()['x'][7]);
}

TEST_F(LoadScreenTest, FramesAndWindowsAreKeptInTheirTables) {
    constexpr auto description = describe_screen(
        7, {outline_frame(15, 0, 0, 639, 349), filled_frame(1, -5, 1, 638, 700)},
        {text_window(1, 4, 23, 56, 0x1A), grid_window(10, 12, 2, 40, 0x0F)}, {}, {});
    load_screen(screen, description);
    EXPECT_EQ(screen.screen_background, 7);
    ASSERT_EQ(screen.frame_count, 2);
    // Coordinates beyond the page, here -5 and 700, stay in the table as given; clipping must not
    // alter the record.
    EXPECT_EQ(screen.frame_table[1], filled_frame(1, -5, 1, 638, 700));
    ASSERT_EQ(screen.window_count, 2);
    // The builder takes both rows and then both columns, while the record holds top, left, bottom,
    // right: 1, 4, 23, 56 becomes 1, 23, 4, 56.
    EXPECT_EQ(screen.window_table[0], (WindowRecord{TEXT_WINDOW, 1, 23, 4, 56, 0x1A}));
    EXPECT_EQ(screen.window_table[1], (WindowRecord{GRID_WINDOW, 10, 2, 12, 40, 0x0F}));
}

// Descriptions from outside the built-in set must never reach outside the
// screen or the tables, whatever they hold.
TEST_F(LoadScreenTest, HostileDescriptionsStayInBounds) {
    // The bytes run background, frame count and frames, window count and windows, then the two
    // layers of rows, so a count or a row's column range can promise more than follows.
    std::vector<std::vector<std::uint8_t>> hostile = {
        {},                                    // nothing at all
        {1, 200},                              // more frames than bytes
        {1, 255, 1, 3, 0, 0, 0, 0, 0, 0},      // more frames than the table holds
        {1, 0, 255, 1},                        // truncated window records
        {1, 0, 1, 0, 250, 250, 255, 255, 0x4F, 200, 0, 79, 'x', 'y'},  // text rows off screen
        {1, 0, 0, 60, 70, 90, 'x', 0xFF, 48, 78, 255, 'a'},            // grid row beyond 48, wide
        {1, 0, 0, 3, 10, 2, 'x', 0xFF, 0xFF},   // last column before the first
    };
    std::vector<std::uint8_t> many_frames = {1, 255};
    for (int i = 0; i < 255; ++i) {
        // Read low byte first, the corners are -32768 and 32767, the extremes of 16 bits, where
        // computing a width in 16 bits would overflow.
        const std::uint8_t frame[] = {1, 9, 0x00, 0x80, 0x00, 0x80, 0xFF, 0x7F, 0xFF, 0x7F};
        many_frames.insert(many_frames.end(), std::begin(frame), std::end(frame));
    }
    hostile.push_back(many_frames);
    // The fixed seed repeats the same byte strings and paste positions on every run, so a failure
    // can be reproduced.
    std::mt19937 random(42);
    for (int n = 0; n < 200; ++n) {
        std::vector<std::uint8_t> bytes(random() % 3000);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        hostile.push_back(bytes);
    }
    for (const auto& bytes : hostile) {
        load_screen(screen, bytes);
        ASSERT_LE(screen.frame_count, FRAME_TABLE_SIZE);
        // Positions run from -100 to 199, past every edge of the 49 by 80 grid. The paste starts
        // from whatever window count the load just left.
        paste_formula(screen, bytes, static_cast<int>(random() % 300) - 100,
                      static_cast<int>(random() % 300) - 100, PasteMode::WindowsAndGlyphs);
    }
    EXPECT_EQ(screen.frame_count, FRAME_TABLE_SIZE);  // the many-frames case kept 60
}

class PasteFormulaTest : public ::testing::Test, protected ScreenFixture {
protected:
    void SetUp() override {
        // These two windows take table entries 0 and 1, so pasted records begin at index 2.
        constexpr auto description = describe_screen(
            1, {}, {grid_window(0, 48, 0, 79, 0x1F), grid_window(20, 30, 10, 60, 0x2E)}, {}, {});
        load_screen(screen, description);
    }
};

// A stored x² over a one-column fraction bar, in a window at rows 3..5, columns 7..8.
constexpr auto X_SQUARED = describe_window_block(
    {grid_window(3, 5, 7, 8, 0x4E), grid_window(4, 4, 7, 7, 0x1F)},
    {RowText(3, 8, "\x03"), RowText(4, 7, "x"), RowText(5, 7, "\x5F")});

TEST_F(PasteFormulaTest, ShiftsWindowsAndGlyphsToTheGivenCell) {
    // The block's first window starts at row 3, column 7, so this paste shifts everything by 19
    // rows and 8 columns: the 'x' at (4, 7) lands at (23, 15).
    paste_formula(screen, X_SQUARED, 22, 15, PasteMode::WindowsAndGlyphs);
    EXPECT_EQ(screen.window_count, 2);  // pasted windows are not the screen's own
    EXPECT_EQ(screen.window_table[2], (WindowRecord{GRID_WINDOW, 22, 15, 24, 16, 0x4E}));
    EXPECT_EQ(screen.window_table[3], (WindowRecord{GRID_WINDOW, 23, 15, 23, 15, 0x1F}));
    EXPECT_EQ(screen.grid_cell(22, 16), 3);
    EXPECT_EQ(screen.grid_cell(23, 15), 'x');
    EXPECT_EQ(screen.grid_cell(24, 15), 95);
    EXPECT_EQ(screen.colour_word >> 8, 0x4E);  // the first pasted window's colours
    // The second pasted window covers this cell with ink 15, yet the glyph is expected in ink 14,
    // from the first window's 0x4E.
    EXPECT_EQ(line_bits(15, 7 * 23 + 7, 14), formula_font()['x'][7]);
}

TEST_F(PasteFormulaTest, WindowsOnlyDrawsNothing) {
    const Framebuffer before = display;
    paste_formula(screen, X_SQUARED, 22, 15, PasteMode::WindowsOnly);
    EXPECT_EQ(screen.window_table[2].top, 22);
    // The full mode would put 'x' here; this mode changes the window table and leaves cells and
    // pixels alone.
    EXPECT_EQ(screen.grid_cell(23, 15), BLANK);
    EXPECT_TRUE(std::equal(display.data(), display.data() + 640 * 350, before.data()));
}

TEST_F(PasteFormulaTest, PastingUpwardsAndOffTheScreenIsClipped) {
    paste_formula(screen, X_SQUARED, 0, 78, PasteMode::WindowsAndGlyphs);  // shifted up and to the right edge
    EXPECT_EQ(screen.grid_cell(0, 79), 3);
    EXPECT_EQ(screen.grid_cell(1, 78), 'x');
    // The shift is now 44 rows and 72 columns: the exponent would land at (47, 80) and the bar at
    // (49, 79), both outside, while the 'x' just fits at (48, 79).
    paste_formula(screen, X_SQUARED, 47, 79, PasteMode::WindowsAndGlyphs);  // the x² goes past column 79 and row 48
    EXPECT_EQ(screen.grid_cell(48, 79), 'x');
}

TEST_F(PasteFormulaTest, TheWindowTablesEndBoundsThePaste) {
    // Index 255 is the table's last entry, so the first pasted record fits and the second must be
    // dropped rather than written past the end.
    screen.window_count = 255;
    paste_formula(screen, X_SQUARED, 10, 10, PasteMode::WindowsAndGlyphs);
    EXPECT_EQ(screen.window_table[255].top, 10);  // the second record has no room left
}

}  // namespace
}  // namespace workbench
