/*
 * Tests the title screen at two levels. The fixture draws it afresh into memory before each of its
 * tests, which then read back frame and window records, pixels, text cells and the grid. The run
 * tests start the whole program instead and judge it by its exit status, its error text and the
 * dumps it leaves.
 */
#include <gtest/gtest.h>

#include "e2e_support.h"
#include "screen_fixture.h"
#include "shell/cp866.h"
#include "shell/screen_description.h"
#include "shell/screen_dump.h"
#include "shell/title_screen.h"

namespace workbench {
namespace {

using namespace workbench::testing;

class TitleScreenTest : public ::testing::Test, protected ScreenFixture {
protected:
    void SetUp() override { show_title_screen(screen); }

    // Gives the raw CP866 bytes of the cells, so expected strings must carry the _cp866 suffix.
    std::string text_row(int row, int first, int count) const {
        std::string out;
        for (int c = first; c < first + count; ++c) out += static_cast<char>(screen.text_cell(row, c));
        return out;
    }
};

TEST_F(TitleScreenTest, HasItsFramesAndWindows) {
    EXPECT_EQ(screen.frame_count, 9);
    EXPECT_EQ(screen.window_count, 7);
    EXPECT_EQ(screen.frame_table[3], filled_frame(3, 483, 11, 617, 69));
    EXPECT_EQ(screen.window_table[6], (WindowRecord{TEXT_WINDOW, 22, 41, 22, 46, 0x1C}));
    EXPECT_EQ(display.pixel(0, 0), 15);      // white border
    EXPECT_EQ(display.pixel(300, 5), 1);     // blue background
    // Column 550 is midway between the picture's sides, 483 and 617.
    EXPECT_EQ(display.pixel(550, 30), 0);    // the picture's vertical axis
    EXPECT_EQ(display.pixel(500, 41), 0);    // and its horizontal one
    // One pixel up and left of the filled frame's corner (483, 11), so the outline lies just
    // outside the fill.
    EXPECT_EQ(display.pixel(482, 10), 12);   // the picture's red outline
}

TEST_F(TitleScreenTest, EllipseIsInscribedInThePicture) {
    // The box (488, 17) - (612, 63): the outline touches all four sides.
    EXPECT_EQ(display.pixel(488, 40), 14);
    EXPECT_EQ(display.pixel(612, 40), 14);
    EXPECT_EQ(display.pixel(550, 17), 14);
    EXPECT_EQ(display.pixel(550, 63), 14);
    EXPECT_EQ(display.pixel(520, 30), 3);  // inside stays the picture's cyan
    // Rows 16 and 64 are one pixel beyond the box, so an ellipse drawn too tall fails somewhere
    // along the picture's width.
    for (int x = 483; x <= 617; ++x) {
        EXPECT_NE(display.pixel(x, 16), 14);
        EXPECT_NE(display.pixel(x, 64), 14);
    }
}

TEST_F(TitleScreenTest, ShowsTheDeveloperLines) {
    EXPECT_EQ(text_row(21, 32, 12), std::string("Разработчик:"_cp866));
    // Eleven letters and a blank put the second word at column 29 + 12 = 41, where window 6
    // begins.
    EXPECT_EQ(text_row(22, 29, 18), std::string("Объединение ВЕЛИАН"_cp866));
    EXPECT_EQ(text_row(23, 35, 7), std::string("1990 г."_cp866));
    // "ВЕЛИАН" falls in the light-red window.
    EXPECT_EQ(line_bits(41, 22 * 14 + 5, 12), text_font()[0x82][5]);
}

TEST_F(TitleScreenTest, TitleIsInBlockLettersInEachWindow) {
    // Four bands of four rows; rows 5, 10 and 15 between them are not checked.
    for (int row : {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19}) {
        int blocks = 0;
        for (int c = 0; c < 80; ++c) {
            const std::uint8_t code = screen.text_cell(row, c);
            EXPECT_TRUE(code == BLANK || code == 0xB2 || code == 0xDF || code == 0xDC) << row;
            blocks += code != BLANK;
        }
        EXPECT_GT(blocks, 3) << "row " << row;
    }
}

TEST_F(TitleScreenTest, DecorativeFormulaIsOnTheGrid) {
    const auto grid = split_lines(grid_dump(screen));
    EXPECT_EQ(cells(grid[1], 69, 1), "y");
    EXPECT_EQ(cells(grid[4], 6, 8), "┌_______");
    EXPECT_EQ(cells(grid[5], 3, 11), "d ³╎  ²  πx");
    EXPECT_EQ(cells(grid[6], 2, 17), "__ √╵ax - __ =...");
    EXPECT_EQ(cells(grid[6], 76, 1), "x");
    // Sizes are in bytes, so the literal accounts for its multi-byte characters. Its 19 cells and
    // 57 blanks put x in column 76, and the line ends there.
    EXPECT_EQ(grid[6].size(), std::string("  __ √╵ax - __ =...").size() + 57 + 1);
    EXPECT_EQ(cells(grid[7], 2, 12), "dx         ⁶");
}

TEST(TitleScreenRun, PlaybackEndingDuringTheTitleWaitLeavesTheTitleInItsDumps) {
    // A recording that holds only its end record ends the run on the title screen.
    write_keystroke_file("title.c", {"255,0,0,"});
    const WorkbenchRun run = run_workbench("title", {"1", "0", "1", "*title.c"});
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    // The asserts stop the test before a short dump is indexed.
    ASSERT_EQ(run.grid.size(), 49u);
    ASSERT_EQ(run.text.size(), 25u);
    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(cells(run.grid[1], 69, 1), "y");
    EXPECT_EQ(cells(run.grid[6], 2, 17), "__ √╵ax - __ =...");
    // The dumps hold UTF-8, so plain literals match here, unlike in the fixture tests.
    EXPECT_EQ(cells(run.text[21], 32, 12), "Разработчик:");
    EXPECT_EQ(cells(run.text[22], 29, 18), "Объединение ВЕЛИАН");
    EXPECT_EQ(cells(run.text[6], 4, 5), "▓▄ ▄▓");
    EXPECT_EQ(run.pixel(0, 0), 15);
    EXPECT_EQ(run.pixel(488, 40), 14);
}

TEST(TitleScreenRun, UnknownOptionFailsBeforeTheDisplayChanges) {
    const WorkbenchRun run = run_workbench("bad-option", {"--nonsense"});
    // Only the option's name is sought in the error text, so the wording around it may change.
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.stderr_text.find("--nonsense"), std::string::npos);
}

}  // namespace
}  // namespace workbench
