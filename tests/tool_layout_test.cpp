#include <gtest/gtest.h>

#include <cstdint>

#include "shell/cp866.h"
#include "shell/main_menu.h"
#include "tools/tool_layout.h"
#include "tools/tool_screen_parts.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using testing::WorkbenchFixture;
using namespace tool_screen;

// A small tool screen: the key help, a formula, a message line and one row
// of parameters, numbered as the layout says.
constexpr int KEY_HELP = 1;
constexpr int FORMULA = 3;
constexpr std::uint8_t MESSAGES = 4;
constexpr int FIRST_PARAMETER = 5;
constexpr auto SCREEN = describe_screen(
    1, {BORDER, KEY_HELP_FRAMES, MESSAGE_LINE_FRAMES},
    {
        KEY_HELP_TITLE_WINDOW,
        numbered(KEY_HELP, KEY_HELP_WINDOWS),
        numbered(FORMULA, grid_window(5, 15, 2, 42, 0x1F)),
        numbered(MESSAGES, MESSAGE_LINE_WINDOW),
        numbered(FIRST_PARAMETER, PARAMETER_ROW_WINDOWS),
    },
    {KEY_HELP_TITLE}, {});
constexpr std::uint8_t CLEAR_LIST[] = {1, 1, FORMULA};
constexpr ToolLayout KEPT{SCREEN, CLEAR_LIST, MESSAGES, KEY_HELP, parameter_row_fields(FIRST_PARAMETER)};
constexpr ToolLayout FRESH{SCREEN, CLEAR_LIST, MESSAGES, KEY_HELP, {}, SavedGrid::Discard};

class ToolLayoutTest : public ::testing::Test, protected WorkbenchFixture {
protected:
    // What an earlier visit left in the save area of the current tool.
    void visited_before_with(std::uint8_t code, int row, int col) {
        MainMenuState& menu = bench.main_menu;
        menu.tool_records[menu.current_tool].visited = 1;
        menu.save_areas[menu.current_tool].fill(BLANK);
        menu.save_areas[menu.current_tool][row * GRID_COLUMNS + col] = code;
    }
};

TEST_F(ToolLayoutTest, EnterToolSetsWhatEveryToolSharesFromItsLayout) {
    bench.editor.editor_cursor_row = 7;  // where the last tool left it
    bench.input_driver.parameter_fields = {1, 9, {3}};
    enter_tool(bench, KEPT);
    EXPECT_EQ(bench.editor.editor_cursor_row, CURSOR_NOT_PLACED);
    EXPECT_EQ(bench.shared.message_window, MESSAGES);
    const ParameterFields& fields = bench.input_driver.parameter_fields;
    EXPECT_EQ(fields.count, 4);
    EXPECT_EQ(fields.label_offset, 4);
    EXPECT_EQ(fields.windows[0], FIRST_PARAMETER);
    EXPECT_EQ(fields.windows[3], FIRST_PARAMETER + 3);
    // The key help is written into its pair of windows.
    EXPECT_NE(text_row(3, 48, 8), std::string(8, ' '));
    EXPECT_NE(text_row(3, 56, 23), std::string(23, ' '));
    EXPECT_EQ(text_row(1, 53, 17), std::string("НАЗНАЧЕНИЕ КЛАВИШ"_cp866));
}

TEST_F(ToolLayoutTest, AVisitShowsWhatTheLastOneLeftUnlessTheLayoutDiscardsIt) {
    visited_before_with('q', 6, 3);
    enter_tool(bench, KEPT);
    EXPECT_EQ(bench.screen.grid_cell(6, 3), 'q');
    visited_before_with('q', 6, 3);
    enter_tool(bench, FRESH);
    EXPECT_EQ(bench.screen.grid_cell(6, 3), BLANK);
    EXPECT_EQ(bench.input_driver.parameter_fields.count, 0);
}

TEST(ToolLayout, WindowNumbersAreReadBackFromTheDescription) {
    static_assert(described_window_count(SCREEN) == FIRST_PARAMETER + 8);
    static_assert(described_window(SCREEN, MESSAGES) == MESSAGE_LINE_WINDOW);
    static_assert(described_window(SCREEN, FIRST_PARAMETER) == PARAMETER_ROW_WINDOWS[0]);
    // The shared screens number the tool's own windows after their own.
    constexpr std::array<WindowRun, 2> own{grid_window(1, 1, 1, 1, 0x0F), grid_window(2, 2, 2, 2, 0x0F)};
    constexpr FormulaScreenNumbers numbers = formula_screen_numbers(own);
    constexpr auto screen = formula_screen(RowText(1, 7, "T"), grid_window(5, 20, 1, 42, 0x1F), own, {});
    static_assert(described_window(screen, FormulaScreenNumbers::FIRST_OWN) == own[0].records[0]);
    static_assert(described_window(screen, numbers.message) == MESSAGE_LINE_WINDOW);
    static_assert(described_window(screen, numbers.answer) == ANSWER_LINE);
    static_assert(described_window_count(screen) == numbers.answer + 1);
    SUCCEED();
}

// The entries the application hands to the main menu: every tool is there,
// each with the clear list of its own layout.
TEST_F(ToolLayoutTest, TheMenuIsHandedTheApplicationsEntries) {
    const std::span<const ToolEntry> table = bench.main_menu.tool_table;
    ASSERT_EQ(table.size(), std::size_t{TOOL_COUNT});
    EXPECT_EQ(table[0].title, "Вычисление значения выражения"_cp866);
    EXPECT_EQ(table[TOOL_COUNT - 1].title, "Конец работы"_cp866);
    for (const ToolEntry& entry : table) EXPECT_TRUE(entry.handler);
    const WindowClearList expression_value = table[0].clear_list;
    ASSERT_EQ(expression_value.size(), 3u);
    EXPECT_EQ(expression_value[1], 0);  // only the answer is blanked
    // Every list is empty (a tool still to come clears nothing) or whole.
    for (const ToolEntry& entry : table) {
        if (entry.clear_list.empty()) continue;
        EXPECT_EQ(entry.clear_list.size(), std::size_t{entry.clear_list[0]} + 2) << entry.title;
    }
}

}  // namespace
}  // namespace workbench
