// The table editor as the table tools will use it: a grid of one-row cell
// windows, keys as the user types them, and what the table and the cells
// hold afterwards.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "formula/evaluator.h"
#include "grid_picture.h"
#include "shell/cp866.h"
#include "shell/screen_description.h"
#include "shell/screen_dump.h"
#include "shell/text_output.h"
#include "test_folder.h"
#include "tools/number_table.h"
#include "typed_keys.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using testing::repeated;
using testing::TypedKeys;
using testing::WorkbenchFixture;

// Window 0 is the message line (text row 24); windows 1 .. 140 are cells of
// a 14 x 10 grid, row by row: one grid row each, seven columns wide.
constexpr int MESSAGES = 0;
constexpr int FIRST_CELL = 1;
constexpr int cell_number(int row, int column) { return FIRST_CELL + TABLE_CELL_COLUMNS * row + column; }
constexpr WindowRecord cell_window(int row, int column) {
    return grid_window(3 * row + 1, 3 * row + 1, 8 * column, 8 * column + 6, 0x1F);
}

constexpr auto TEST_SCREEN = [] {
    std::array<WindowRun, 1 + TABLE_CELL_ROWS * TABLE_CELL_COLUMNS> windows{};
    windows[0] = numbered(MESSAGES, text_window(24, 24, 0, 79, 0x1D));
    for (int row = 0; row < TABLE_CELL_ROWS; ++row)
        for (int column = 0; column < TABLE_CELL_COLUMNS; ++column)
            windows[static_cast<std::size_t>(cell_number(row, column))] =
                numbered(cell_number(row, column), cell_window(row, column));
    return describe_screen_from(0, {}, windows, {}, {});
}();

const std::string TABLE_HINT{"Отредактируйте таблицу и нажмите Enter"_cp866};
const std::string NOT_MONOTONIC{"Значения аргумента не монотонны!"_cp866};

// The shapes of the tools' tables, and smaller ones for the edge cases.
TableShape shape(int rows, int columns, int limit) { return {rows, columns, limit}; }
TableShape equal_steps(int rows, int columns, int limit) {
    return {rows, columns, limit, ArgumentSpacing::Equal};
}
TableShape monotonic(int rows, int columns, int limit) {
    return {rows, columns, limit, ArgumentSpacing::AsTyped, FirstY::Edited, MonotonicCheck::On};
}
TableShape statistics_style(int rows, int columns, int limit) {
    return {rows, columns, limit, ArgumentSpacing::AsTyped, FirstY::Skipped};
}

// Leaving a one-row cell: Tab and Shift-Tab leave it at once, wherever the
// cursor stands in it (as Right and Left); Up and Down always do.
constexpr int RIGHT = KEY_TAB;
constexpr int LEFT = KEY_SHIFT_TAB;
constexpr int CLEAR = KEY_F5;

class NumberTableTest : public ::testing::Test, protected WorkbenchFixture {
protected:
    void SetUp() override {
        load_screen(bench.screen, TEST_SCREEN);
        bench.shared.message_window = MESSAGES;
        for (int row = 0; row < TABLE_CELL_ROWS; ++row)
            set_table_row_windows(bench, cell_number(row, 0), TABLE_CELL_COLUMNS, row);
    }

    EntryResult run(const TableShape& table, TableMode mode, const TypedKeys& keys = {},
                    std::string_view message = {}) {
        for (int key : keys.codes) platform.type_key(key);
        return enter_number_table(bench, table, mode, message);
    }
    double& value(int rows, int row, int column) { return bench.number_table.cell(rows, row, column); }
    double& x(int i) { return bench.number_table.entries[static_cast<std::size_t>(i)].x; }
    // What a cell window shows, without the blanks round it.
    std::string shown(int row, int column) const {
        std::string line = testing::window_picture(bench.screen, cell_window(row, column));
        line.pop_back();
        line.erase(0, line.find_first_not_of(' '));
        return line;
    }
    void draw(int row, int column, std::string_view picture) {
        testing::draw_picture(bench.screen, cell_window(row, column), picture);
    }
};

// ---- Moving between the cells ----

struct MoveCase {
    const char* name;
    TableShape table;
    TypedKeys keys;  // from cell (0, 0) of a new table
    int row, column;  // where the cursor is then
};

const MoveCase MOVES[] = {
    {"DownAtTheLimitStays", shape(5, 6, 5), {RIGHT, repeated(KEY_DOWN, 4), KEY_DOWN}, 4, 1},
    {"DownBelowTheLastRowGoesOnInTheNextPair", shape(5, 6, 6), {RIGHT, repeated(KEY_DOWN, 5)}, 0, 3},
    // The linear systems pass a limit larger than their cells (n = 3: 12 entries, 6 cells).
    {"DownFromTheLastPairNeverLeavesTheGrid", shape(3, 4, 12), {RIGHT, repeated(KEY_DOWN, 6)}, 2, 3},
    {"DownFromTheLastPairsXStays", shape(3, 4, 12), {repeated(KEY_DOWN, 6)}, 2, 2},
    {"RightAtTheLastColumnStays", shape(2, 3, 6), {RIGHT, RIGHT, RIGHT}, 0, 2},
    {"RightOntoAnEntryBeyondTheLimitStays", shape(5, 6, 5), {RIGHT, RIGHT}, 0, 1},
    {"LeftGoesBackOneColumn", shape(5, 6, 10), {RIGHT, RIGHT, RIGHT, LEFT}, 0, 2},
    {"LeftInColumnZeroStays", shape(5, 6, 10), {LEFT}, 0, 0},
    {"UpFromTheTopOfALaterPairGoesToTheBottomOfThePairBefore", shape(5, 6, 10),
     {RIGHT, RIGHT, KEY_UP}, 4, 0},
    {"UpFromTheTopOfTheFirstPairStays", shape(5, 6, 10), {RIGHT, KEY_UP}, 0, 1},
    {"RightFromTheFirstXSkipsTheFirstY", statistics_style(5, 6, 15), {RIGHT}, 1, 1},
    {"UpOntoTheSkippedYComesBack", statistics_style(5, 6, 15), {RIGHT, KEY_UP}, 1, 1},
    {"LeftFromTheSecondPairOntoTheSkippedYGoesBelowIt", statistics_style(5, 6, 15),
     {RIGHT, RIGHT, KEY_UP, LEFT}, 1, 1},
    // A grid with no row below the skipped y leaves the cursor where it was.
    {"SkippedYWithoutARowBelowStays", statistics_style(1, 6, 3), {RIGHT}, 0, 0},
};

TEST_F(NumberTableTest, ArrowsMoveTheCursorWithinTheCellsInUse) {
    for (const MoveCase& c : MOVES) {
        SCOPED_TRACE(c.name);
        load_screen(bench.screen, TEST_SCREEN);
        platform.bytes.clear();
        // A marker typed where the cursor stands, then Enter.
        EXPECT_EQ(run(c.table, TableMode::New, {c.keys, "77", KEY_ENTER}), EntryResult::Confirmed);
        EXPECT_EQ(value(c.table.rows, c.row, c.column), 77);
        EXPECT_EQ(shown(c.row, c.column), "77");
        int marked = 0;
        for (const NumberEntry& entry : bench.number_table.entries)
            marked += (entry.x == 77) + (entry.y == 77);
        EXPECT_EQ(marked, 1);
    }
}

TEST_F(NumberTableTest, EqualStepsPassOverTheFilledArguments) {
    // x0 = 0, x1 = 1; Down from x1 lands on y2, Right on the y beside it in
    // the next pair (entry 7), and Left back on y2.
    run(equal_steps(5, 6, 12), TableMode::New,
        {"0", KEY_DOWN, "1", KEY_DOWN, RIGHT, "77", LEFT, "78", KEY_ENTER});
    EXPECT_EQ(value(5, 2, 3), 77);
    EXPECT_EQ(value(5, 2, 1), 78);
    EXPECT_EQ(x(7), 7);  // filled, never typed over
}

// ---- Equal steps ----

TEST_F(NumberTableTest, ChangingTheFirstArgumentRefillsTheOthers) {
    const TableShape table = equal_steps(5, 6, 12);
    run(table, TableMode::New, {"0", KEY_DOWN, "2", KEY_DOWN, KEY_ENTER});
    EXPECT_EQ(x(2), 4);
    EXPECT_EQ(shown(2, 0), "4");
    // x0 becomes 1: the step is now 1.
    run(table, TableMode::Edit, {CLEAR, "1", KEY_ENTER});
    for (int i = 0; i < table.limit; ++i) EXPECT_EQ(x(i), i + 1) << i;
    EXPECT_EQ(shown(2, 0), "3");
    EXPECT_EQ(shown(4, 0), "5");
    EXPECT_EQ(shown(0, 2), "6");
    EXPECT_EQ(shown(1, 4), "12");
    EXPECT_EQ(shown(2, 4), "");  // entry 12 is not in use
}

TEST_F(NumberTableTest, RetypingTheSameSecondArgumentRefillsNothing) {
    const TableShape table = equal_steps(5, 6, 8);
    run(table, TableMode::New, {"0", KEY_DOWN, "2", KEY_DOWN, KEY_ENTER});
    draw(3, 0, "junk");
    run(table, TableMode::Edit, {KEY_DOWN, CLEAR, "2", KEY_ENTER});
    EXPECT_EQ(shown(3, 0), "junk");
    EXPECT_EQ(x(3), 6);
}

TEST_F(NumberTableTest, RebuiltArgumentsAreWorkedOutAgainNotReadAsShown) {
    // A third shows as 0,3333 in its cell; the table must not take the
    // rounded text back as its value.
    const TableShape table = equal_steps(5, 6, 6);
    run(table, TableMode::New, {"0", KEY_DOWN, "1/3", KEY_DOWN, KEY_ENTER});
    const double filled = x(5);
    EXPECT_EQ(shown(0, 2), "1,6667");
    run(table, TableMode::Rebuild);
    EXPECT_DOUBLE_EQ(x(5), 1.6667);
    EXPECT_EQ(run(table, TableMode::Edit, {KEY_ENTER}), EntryResult::Confirmed);
    EXPECT_EQ(x(5), filled);
}

TEST_F(NumberTableTest, EnterIsRefusedSilentlyWhileTheFirstTwoArgumentsAreEqual) {
    const TableShape table = equal_steps(5, 6, 8);
    EXPECT_EQ(run(table, TableMode::New, {"5", KEY_DOWN, "5", KEY_ENTER, CLEAR, "6", KEY_ENTER}), EntryResult::Confirmed);
    EXPECT_TRUE(platform.bytes.empty());  // the first Enter did not end it
    EXPECT_EQ(platform.bells, 0);
    EXPECT_EQ(x(1), 6);
    EXPECT_EQ(x(2), 7);
}

TEST_F(NumberTableTest, ArgumentsBeyondTheCellsAreFilledButShownNowhere) {
    // 7 x 6 cells hold 21 entries; the limit asks for 70.
    run(equal_steps(7, 6, 70), TableMode::New, {"0", KEY_DOWN, "1", KEY_DOWN, KEY_ESC});
    EXPECT_EQ(x(69), 69);
    EXPECT_EQ(shown(6, 4), "20");
    for (int row = 0; row < TABLE_CELL_ROWS; ++row)
        for (int column = 6; column < TABLE_CELL_COLUMNS; ++column) EXPECT_EQ(shown(row, column), "");
    for (int column = 0; column < TABLE_CELL_COLUMNS; ++column) EXPECT_EQ(shown(7, column), "");
}

// ---- The monotonic check ----

struct MonotonicCase {
    const char* name;
    std::vector<const char*> arguments;
    bool accepted;
};

TEST_F(NumberTableTest, EnterChecksThatTheArgumentsAreMonotonic) {
    const MonotonicCase cases[] = {
        {"Increasing", {"1", "2", "3", "4"}, true},
        {"DecreasingThroughout", {"5", "4", "3", "2"}, true},
        {"ARepeatedValue", {"1", "2", "2", "3"}, false},
        {"TurningBack", {"1", "2", "4", "3"}, false},
        {"FirstTwoEqual", {"1", "1", "2", "3"}, false},
        {"OnlyTwoArgumentsHaveNothingToCompare", {"3", "3"}, true},
        {"OneArgument", {"3"}, true},
    };
    const std::string_view hint = bench.shared.editor_hint;
    for (const MonotonicCase& c : cases) {
        SCOPED_TRACE(c.name);
        bench.shared.editor_hint = hint;  // a run cut short by the end of the keys left the table's
        load_screen(bench.screen, TEST_SCREEN);
        platform.bytes.clear();
        platform.bells = 0;
        TypedKeys keys;
        for (std::size_t i = 0; i < c.arguments.size(); ++i)
            keys = {keys, c.arguments[i], i + 1 < c.arguments.size() ? KEY_DOWN : KEY_ENTER};
        const TableShape table = monotonic(5, 4, static_cast<int>(c.arguments.size()));
        if (c.accepted) {
            EXPECT_EQ(run(table, TableMode::New, keys), EntryResult::Confirmed);
            EXPECT_EQ(platform.bells, 0);
        } else {
            // Refused: the message rings, and the same cell is edited again.
            EXPECT_THROW(run(table, TableMode::New, keys), ProgramEnd);
            EXPECT_EQ(message_line(), NOT_MONOTONIC);
            EXPECT_EQ(platform.bells, 1);
            platform.bytes.clear();
            // No message of the table's outlives it.
            EXPECT_EQ(run(table, TableMode::Edit, {KEY_ESC}), EntryResult::Cancelled);
            EXPECT_EQ(message_line(), TABLE_HINT);
            EXPECT_EQ(platform.bells, 1);
        }
    }
}

TEST_F(NumberTableTest, MonotonicCheckComparesTheSignsOfTheDifferences) {
    x(0) = 2, x(1) = 1, x(2) = -1e300, x(3) = -1e308;
    EXPECT_TRUE(arguments_monotonic(bench, 4));
    // Differences whose product underflows still have their signs.
    x(0) = 0, x(1) = 1e-200, x(2) = 2e-200, x(3) = 2e-200;
    EXPECT_TRUE(arguments_monotonic(bench, 3));
    EXPECT_FALSE(arguments_monotonic(bench, 4));
    EXPECT_FALSE(arguments_monotonic(bench, 1000));  // a count past the table reads only the table
}

// ---- Cells ----

TEST_F(NumberTableTest, ACellThatCannotBeEvaluatedKeepsTheUserInIt) {
    EXPECT_EQ(run(shape(5, 6, 10), TableMode::New, {"2:0", KEY_DOWN, CLEAR, "4", KEY_DOWN, "5", KEY_ENTER}),
              EntryResult::Confirmed);
    EXPECT_EQ(platform.bells, 1);
    EXPECT_EQ(value(5, 0, 0), 4);
    EXPECT_EQ(value(5, 1, 0), 5);
}

TEST_F(NumberTableTest, AnEmptyCellIsZero) {
    draw(0, 0, "5");
    value(5, 0, 0) = 5;
    value(5, 1, 0) = 6;
    EXPECT_EQ(run(shape(5, 6, 10), TableMode::Edit, {CLEAR, KEY_DOWN, KEY_ENTER}), EntryResult::Confirmed);
    EXPECT_EQ(value(5, 0, 0), 0);
    EXPECT_EQ(value(5, 1, 0), 0);  // Enter on an empty cell evaluates it too
    EXPECT_EQ(platform.bells, 0);  // no "Нет формулы!"
}

TEST_F(NumberTableTest, ANewTableClearsItsCellsButNotTheSkippedY) {
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 7; ++column) draw(row, column, "5");
    value(5, 2, 2) = 5;
    EXPECT_EQ(run(statistics_style(5, 6, 15), TableMode::New, {KEY_ESC}), EntryResult::Cancelled);
    EXPECT_EQ(value(5, 2, 2), 0);
    EXPECT_EQ(shown(0, 1), "5");
    EXPECT_EQ(shown(0, 0), "");
    EXPECT_EQ(shown(4, 5), "");
    EXPECT_EQ(shown(0, 6), "5");  // not a cell of this table
    EXPECT_EQ(shown(5, 0), "5");
}

TEST_F(NumberTableTest, EditKeepsTheTableAsItIs) {
    draw(0, 0, "3");
    value(5, 0, 0) = 3;
    value(5, 4, 5) = 9;
    EXPECT_EQ(run(shape(5, 6, 15), TableMode::Edit, {KEY_ESC}), EntryResult::Cancelled);
    EXPECT_EQ(shown(0, 0), "3");
    EXPECT_EQ(value(5, 4, 5), 9);
}

// ---- Rebuilding from the screen ----

TEST_F(NumberTableTest, RebuildReadsTheFormulasInTheCells) {
    // Three rows, four columns: entries 0..2 in columns 0/1, 3..5 in 2/3.
    const std::vector<std::pair<std::array<int, 2>, const char*>> formulas = {
        {{0, 0}, "2"},   {{0, 1}, "1,5"}, {{0, 2}, "2×3+1"}, {{0, 3}, "π"},
        {{1, 0}, "7"},   {{1, 1}, "1+"},  {{1, 2}, "2/0"},   {{1, 3}, "|-2|"},
        {{2, 0}, "1)"},  {{2, 1}, ""},    {{2, 2}, "-1/4"},  {{2, 3}, "2e"},
    };
    for (const auto& [at, formula] : formulas) draw(at[0], at[1], formula);
    x(40) = 5;
    const std::string_view hint = bench.shared.editor_hint;

    EXPECT_EQ(run(shape(3, 4, 6), TableMode::Rebuild), EntryResult::Confirmed);
    const NumberTable& t = bench.number_table;
    EXPECT_EQ(t.entries[0].x, 2);
    EXPECT_EQ(t.entries[0].y, 1.5);
    EXPECT_EQ(t.entries[3].x, 7);
    EXPECT_NEAR(t.entries[3].y, 3.14159265358979, 1e-12);
    EXPECT_EQ(t.entries[1].x, 7);
    EXPECT_EQ(t.entries[1].y, UNREADABLE_CELL);  // does not compile; not the 7 read before it
    EXPECT_EQ(t.entries[4].x, UNREADABLE_CELL);  // cannot be evaluated
    EXPECT_EQ(t.entries[4].y, 2);
    EXPECT_EQ(t.entries[2].x, UNREADABLE_CELL);  // cannot be read
    EXPECT_EQ(t.entries[2].y, 0);         // empty
    EXPECT_EQ(t.entries[5].x, -0.25);
    EXPECT_NEAR(t.entries[5].y, 2 * 2.71828182845905, 1e-12);
    EXPECT_EQ(x(40), 0);  // the whole table starts from zeros

    EXPECT_TRUE(platform.bytes.empty());
    EXPECT_EQ(platform.bytes_read, 0);  // no key read, nothing reported
    EXPECT_EQ(platform.bells, 0);
    EXPECT_EQ(bench.shared.editor_hint, hint);
    EXPECT_EQ(bench.editor.empty_formula_allowed, 0);
    EXPECT_EQ(shown(0, 0), "2");  // the screen is left as it was
}

TEST_F(NumberTableTest, ACellThatCannotBeReadIsNoValueNotWhatWasReadBeforeTheFault) {
    // A two-row cell: 5, then a column holding 7 over 8, which the
    // translator refuses after it has read the 5.
    bench.screen.window_table[cell_number(0, 0)].bottom = cell_window(0, 0).top + 1;
    testing::draw_picture(bench.screen, bench.screen.window_table[cell_number(0, 0)], "  7\n5 8");
    run(shape(3, 4, 6), TableMode::Rebuild);
    EXPECT_EQ(value(3, 0, 0), UNREADABLE_CELL);
}

TEST_F(NumberTableTest, RebuildingEmptyCellsGivesZeros) {
    for (NumberEntry& entry : bench.number_table.entries) entry = {4, 4};
    EXPECT_EQ(run(shape(14, 6, 0), TableMode::Rebuild), EntryResult::Confirmed);
    for (const NumberEntry& entry : bench.number_table.entries) {
        EXPECT_EQ(entry.x, 0);
        EXPECT_EQ(entry.y, 0);
    }
}

TEST_F(NumberTableTest, RebuildLeavesTheSkippedYAtZero) {
    draw(0, 1, "3");
    run(statistics_style(5, 6, 0), TableMode::Rebuild);
    EXPECT_EQ(value(5, 0, 1), 0);
}

TEST_F(NumberTableTest, SizesBeyondTheCellsAreCut) {
    // Every cell of the 14 x 10 grid shows its own number.
    for (int row = 0; row < TABLE_CELL_ROWS; ++row)
        for (int column = 0; column < TABLE_CELL_COLUMNS; ++column)
            draw(row, column, std::to_string(cell_number(row, column)));
    EXPECT_EQ(run({20, 12, 100}, TableMode::Rebuild), EntryResult::Confirmed);
    for (int row = 0; row < TABLE_CELL_ROWS; ++row)
        for (int column = 0; column < TABLE_CELL_COLUMNS; ++column)
            EXPECT_EQ(value(TABLE_CELL_ROWS, row, column), cell_number(row, column)) << row << ", " << column;

    // Editing at those sizes moves within the 14 x 10 cells.
    EXPECT_EQ(run({20, 12, 100}, TableMode::Edit,
                  {repeated(KEY_DOWN, 13), KEY_DOWN, repeated(RIGHT, 12), CLEAR, "0", KEY_ENTER}),
              EntryResult::Confirmed);
    EXPECT_EQ(value(TABLE_CELL_ROWS, 0, 9), 0);
}

TEST_F(NumberTableTest, NoCellInUseIsNotEdited) {
    for (const TableShape& table : {shape(0, 6, 10), shape(5, 0, 10), shape(5, 6, 0), shape(-3, 6, 10)}) {
        draw(0, 0, "5");
        EXPECT_EQ(run(table, TableMode::New, {"1", KEY_ENTER}), EntryResult::Cancelled);
        EXPECT_EQ(shown(0, 0), table.rows > 0 && table.columns > 0 ? "" : "5");
        EXPECT_EQ(platform.bytes.size(), 2u);
        platform.bytes.clear();
    }
}

// ---- The message line ----

TEST_F(NumberTableTest, TheTablesHintStandsWhileItIsEdited) {
    const std::string_view hint = bench.shared.editor_hint;
    EXPECT_THROW(run(shape(5, 6, 10), TableMode::New, {"1", KEY_DOWN}), ProgramEnd);
    EXPECT_EQ(message_line(), TABLE_HINT);
    EXPECT_EQ(platform.bells, 0);
    EXPECT_EQ(bench.shared.editor_hint, TABLE_HINT);
    EXPECT_EQ(bench.editor.empty_formula_allowed, 1);

    // Ended, the table gives the old hint back and leaves no message.
    load_screen(bench.screen, TEST_SCREEN);
    bench.shared.editor_hint = hint;
    for (const int last_key : {KEY_ENTER, KEY_ESC}) {
        run(shape(5, 6, 10), TableMode::New, {"2:0", KEY_DOWN, CLEAR, "1", last_key});
        EXPECT_EQ(bench.shared.editor_hint, hint);
        EXPECT_EQ(bench.editor.empty_formula_allowed, 0);
    }
}

TEST_F(NumberTableTest, TheCallersMessageGreetsTheUserInTheFirstCell) {
    const std::string message{"Значения аргумента не монотонны!"_cp866};
    EXPECT_THROW(run(shape(5, 6, 10), TableMode::Edit, {}, message), ProgramEnd);
    EXPECT_EQ(message_line(), message);
    EXPECT_EQ(platform.bells, 1);
}

// ---- The cell windows ----

TEST_F(NumberTableTest, RowWindowsAreConsecutive) {
    struct Case {
        int first, count, row;
        std::array<std::uint8_t, TABLE_CELL_COLUMNS> expected;
    };
    const Case cases[] = {
        {20, 6, 2, {20, 21, 22, 23, 24, 25, 0, 0, 0, 0}},
        {30, 1, 3, {30, 31, 0, 0, 0, 0, 0, 0, 0, 0}},  // the second byte even for one cell
        {250, 12, 4, {250, 251, 252, 253, 254, 255, 0, 1, 2, 3}},  // bytes, cut to ten cells
    };
    for (const Case& c : cases) {
        bench.cell_windows[static_cast<std::size_t>(c.row)].fill(0);
        set_table_row_windows(bench, c.first, c.count, c.row);
        EXPECT_EQ(bench.cell_windows[static_cast<std::size_t>(c.row)], c.expected) << c.first;
    }
    const CellWindowTable before = bench.cell_windows;
    set_table_row_windows(bench, 9, 3, TABLE_CELL_ROWS);  // no such row
    EXPECT_EQ(bench.cell_windows, before);
}

// A picture of an edited table, for a look at it (left in the test's folder).
TEST_F(NumberTableTest, EditedTableOnTheScreen) {
    run(equal_steps(7, 6, 16), TableMode::New,
        {"0", KEY_DOWN, "0.5", KEY_DOWN, "1", KEY_DOWN, "2", KEY_DOWN, "2.5", KEY_UP, KEY_UP, KEY_UP, "1.5",
         KEY_ENTER});
    EXPECT_EQ(shown(2, 0), "1");
    EXPECT_EQ(shown(1, 2), "4");
    EXPECT_EQ(shown(1, 4), "7,5");
    EXPECT_EQ(value(7, 1, 1), 1.5);
    EXPECT_TRUE(write_screen_png(bench.display, (testing::fresh_test_folder() / "table.png").string()));
}

}  // namespace
}  // namespace workbench
