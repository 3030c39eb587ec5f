#include <gtest/gtest.h>

#include "shell/cp866.h"
#include "shell/main_menu.h"
#include "shell/screen_description.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using testing::WorkbenchFixture;

constexpr int MENU_TOP = 6;
constexpr int MENU_LEFT = 16;

class MainMenuTest : public ::testing::Test, protected WorkbenchFixture {
protected:
    void enable(std::initializer_list<int> entries) {
        for (int e : entries) bench.command_line.tool_permitted[e] = 1;
    }
    // Runs the whole shell until the scripted keys run out.
    void run(std::initializer_list<int> keys) {
        platform.type(keys);
        EXPECT_THROW(run_main_menu(bench), ProgramEnd);
    }
    std::string menu_row(int position) const {
        return text_row(MENU_TOP + position, MENU_LEFT, 42);
    }
    static std::string padded(std::string_view title) {
        std::string s(title);
        s.resize(42, ' ');
        return s;
    }
};

TEST_F(MainMenuTest, OffersTheEnabledEntriesInTableOrder) {
    enable({0, 2});
    run({KEY_ENTER});  // taken by the title wait
    EXPECT_EQ(bench.main_menu.menu_count, 2);
    EXPECT_EQ(menu_row(0), padded("Вычисление значения выражения"_cp866));
    EXPECT_EQ(menu_row(1), padded("Проверка тождественности выражений"_cp866));
    EXPECT_EQ(menu_row(2), std::string(42, ' '));
    EXPECT_EQ(text_row(4, 13, 50), std::string("Выберите нужную операцию и нажмите клавишу   ENTER"_cp866));
}

TEST_F(MainMenuTest, TitleWaitConsumesTheFirstKey) {
    enable({0});
    run({KEY_ENTER});
    EXPECT_EQ(bench.main_menu.tool_records[0].visited, 0);  // no tool was started
}

TEST_F(MainMenuTest, TitleWaitEndsAfterThreeSecondsWithoutAKey) {
    enable({0});
    platform.live_keys_available = false;
    run({KEY_ENTER, KEY_ESC});  // reaches the menu: the tool is started and left
    EXPECT_GE(platform.clock_ms, 3000u);
    EXPECT_LT(platform.clock_ms, 3100u);
    EXPECT_EQ(bench.main_menu.tool_records[0].visited, 1);
}

TEST_F(MainMenuTest, EscInTheMenuPutsTheHighlightBackOnTheFirstEntry) {
    enable({0, 1, 2});
    run({'k', KEY_DOWN, KEY_DOWN, KEY_ESC, KEY_ENTER, KEY_ESC});
    EXPECT_EQ(bench.main_menu.current_tool, 0);
    EXPECT_EQ(bench.main_menu.tool_records[0].visited, 1);
    EXPECT_EQ(bench.main_menu.tool_records[2].visited, 0);
}

TEST_F(MainMenuTest, ExitEntryEndsTheProgram) {
    enable({14});
    platform.type({'k', KEY_ENTER, 'x', 'y'});
    EXPECT_THROW(run_main_menu(bench), ProgramEnd);
    EXPECT_EQ(platform.bytes.size(), 2u);  // ended at the choice, not for want of keys
    EXPECT_EQ(menu_row(0), padded("Конец работы"_cp866));
}

TEST_F(MainMenuTest, SetupScreenMarksEntriesUntilOneIsEnabled) {
    platform.type({'k'});
    // Enter marks entry 0, the selection moves on; Up, Enter removes the mark;
    // Esc with nothing marked shows the setup screen afresh.
    platform.type({KEY_ENTER, KEY_UP, KEY_ENTER, KEY_ESC});
    // Then mark entries 1 and 3 and leave.
    platform.type({KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_ENTER, KEY_ESC});
    EXPECT_THROW(run_main_menu(bench), ProgramEnd);
    EXPECT_EQ(bench.command_line.tool_permitted[0], 0);
    EXPECT_EQ(bench.command_line.tool_permitted[1], 1);
    EXPECT_EQ(bench.command_line.tool_permitted[3], 1);
    EXPECT_EQ(bench.main_menu.menu_count, 2);
    EXPECT_EQ(menu_row(1), padded("Решение системы лин. уравнений"_cp866));
}

TEST_F(MainMenuTest, SetupScreenShowsTheMarks) {
    platform.type({'k', KEY_DOWN, KEY_ENTER, KEY_ENTER});  // marks entries 1 and 2
    EXPECT_THROW(run_main_menu(bench), ProgramEnd);
    EXPECT_EQ(bench.screen.text_cell(5, 17), BLANK);
    EXPECT_EQ(bench.screen.text_cell(6, 17), '+');
    EXPECT_EQ(bench.screen.text_cell(7, 17), '+');
    EXPECT_EQ(text_row(3, 24, 28), std::string("Отметьте допустимые операции"_cp866));
    EXPECT_EQ(text_row(5, 19, 29), std::string("Вычисление значения выражения"_cp866));
}

// A tool of the test's own: a formula window 0 that the clear list keeps and
// an answer window 1 that is blanked, each written on the first visit.
constexpr auto TEST_TOOL_SCREEN = describe_screen(
    0, {}, {grid_window(10, 12, 5, 20, 0x1F), grid_window(20, 22, 5, 20, 0x2F)}, {},
    {RowText(30, 5, "label")});
constexpr std::uint8_t KEEP_FORMULA_WINDOW[] = {1, 1, 0};

void test_tool(ShellContext& workbench) {
    const bool first_visit = workbench.main_menu.tool_records[workbench.main_menu.current_tool].visited == 0;
    enter_tool_screen(workbench, TEST_TOOL_SCREEN);
    if (first_visit) {
        workbench.screen.put_glyph_coloured('x', 11, 6, GridRecord::Keep);
        workbench.screen.put_glyph_coloured('y', 21, 6, GridRecord::Keep);
    }
    EXPECT_EQ(workbench.shared.precision, 0.0001);
    workbench.shared.precision = 5;  // reset by the next pass of the menu
}

TEST_F(MainMenuTest, ClearListAndSaveAreaKeepTheFormulaForTheNextVisit) {
    enable({0, 2});
    compact_tool_table(bench);
    bench.main_menu.menu[1].handler = [this] { test_tool(bench); };
    bench.main_menu.menu[1].clear_list = KEEP_FORMULA_WINDOW;
    platform.type({KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_ENTER});
    EXPECT_THROW(main_loop(bench), ProgramEnd);
    const ToolRecord& record = bench.main_menu.tool_records[1];
    EXPECT_EQ(record.visited, 1);
    const GridImage& saved = bench.main_menu.save_areas[1];
    EXPECT_EQ(saved[11 * GRID_COLUMNS + 6], 'x');
    EXPECT_EQ(saved[21 * GRID_COLUMNS + 6], BLANK);
    EXPECT_EQ(saved[30 * GRID_COLUMNS + 5], 'l');
    EXPECT_EQ(bench.main_menu.tool_records[0].visited, 0);  // positions, not table entries
}

TEST_F(MainMenuTest, LaterVisitsAddOnlySavedCellsThatTheScreenLeavesBlank) {
    bench.main_menu.current_tool = 3;
    ToolRecord& record = bench.main_menu.tool_records[3];
    GridImage& saved = bench.main_menu.save_areas[3];
    saved.fill(BLANK);
    saved[30 * GRID_COLUMNS + 5] = 'Q';   // the description writes "label" here
    saved[11 * GRID_COLUMNS + 7] = 'z';   // blank in the description
    enter_tool_screen(bench, TEST_TOOL_SCREEN);
    EXPECT_EQ(bench.screen.grid_cell(11, 7), BLANK);  // first visit: exactly the screen
    record.visited = 1;
    enter_tool_screen(bench, TEST_TOOL_SCREEN);
    EXPECT_EQ(bench.screen.grid_cell(30, 5), 'l');
    EXPECT_EQ(bench.screen.grid_cell(11, 7), 'z');
    EXPECT_EQ(bench.screen.colour_word >> 8, 0x1F);  // in the window's colours
}

TEST_F(MainMenuTest, ClearListModeZeroBlanksExactlyTheListedWindows) {
    static constexpr std::uint8_t BLANK_ANSWER_ONLY[] = {1, 0, 1};
    enable({0});
    compact_tool_table(bench);
    bench.main_menu.menu[0].clear_list = BLANK_ANSWER_ONLY;
    bench.main_menu.menu[0].handler = [this] {
        ShellContext& workbench = bench;
        enter_tool_screen(workbench, TEST_TOOL_SCREEN);
        workbench.screen.put_glyph_coloured('x', 11, 6, GridRecord::Keep);
        workbench.screen.put_glyph_coloured('y', 21, 6, GridRecord::Keep);
        workbench.screen.put_glyph_coloured('w', 40, 6, GridRecord::Keep);  // in no window
    };
    platform.type({KEY_ENTER});
    EXPECT_THROW(main_loop(bench), ProgramEnd);
    const GridImage& saved = bench.main_menu.save_areas[0];
    EXPECT_EQ(saved[11 * GRID_COLUMNS + 6], 'x');
    EXPECT_EQ(saved[21 * GRID_COLUMNS + 6], BLANK);
    EXPECT_EQ(saved[40 * GRID_COLUMNS + 6], 'w');
}

}  // namespace
}  // namespace workbench
