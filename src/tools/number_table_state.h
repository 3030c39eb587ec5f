// The table of numbers that the table tools type their data into, and which
// window shows each of its cells. One of each serves whichever tool is on
// screen; every tool lays the windows out anew and rebuilds the numbers
// from its screen when it starts.
#pragma once

#include <array>
#include <cstdint>

namespace workbench {

inline constexpr int NUMBER_TABLE_ENTRIES = 70;
inline constexpr int TABLE_CELL_ROWS = 14;
inline constexpr int TABLE_CELL_COLUMNS = 10;

// What a cell holds when its formula could not be read back or evaluated:
// the number a failed evaluation leaves. The tools compute with it like with
// any other number, so their answers depend on it.
inline constexpr double UNREADABLE_CELL = 123456789.0;

struct NumberEntry {
    double x = 0;
    double y = 0;
};

// Cell (row, column) of an on-screen grid of `rows` rows is entry
// rows * (column / 2) + row: an even column shows its x, an odd one its y,
// so the list of points runs down one column pair and on at the top of the
// next. The linear systems keep their matrix in it the same way.
struct NumberTable {
    std::array<NumberEntry, NUMBER_TABLE_ENTRIES> entries{};

    static constexpr int entry_of(int rows, int row, int column) { return rows * (column / 2) + row; }
    // The real of a cell; cells beyond the table read and write a spare.
    double& cell(int rows, int row, int column) {
        const int k = entry_of(rows, row, column);
        if (k < 0 || k >= NUMBER_TABLE_ENTRIES) return spare;
        return column % 2 == 0 ? entries[k].x : entries[k].y;
    }
    double spare = 0;
};

// [row][column]: the window that shows the cell.
using CellWindowTable = std::array<std::array<std::uint8_t, TABLE_CELL_COLUMNS>, TABLE_CELL_ROWS>;

}  // namespace workbench
