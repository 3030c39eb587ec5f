// The table editor the table tools share: the cells of an on-screen grid of
// small windows are the entries of NumberTable; the user moves between them
// with the arrows and writes each as a small formula evaluated on the spot.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "shell/entry_result.h"
#include "shell/key_codes.h"
#include "tools/number_table_state.h"

namespace workbench {

class ToolContext;

// How enter_number_table starts: with the table as it is, with a new table
// (its cells cleared), or only rebuilding the numbers from the formulas that
// stand in the cells' windows (after a tool's screen came back).
enum class TableMode : std::uint8_t { Edit = 0, New = 1, Rebuild = 199 };

// Equal: the user types x of entries 0 and 1, and the editor fills the others.
enum class ArgumentSpacing : std::uint8_t { AsTyped = 0, Equal = 1 };
// Skipped: cell (0, 1), the y of entry 0, is neither cleared nor visited.
enum class FirstY : std::uint8_t { Edited = 0, Skipped = 1 };
// On: Enter is taken only when the arguments are monotonic.
enum class MonotonicCheck : std::uint8_t { Off = 0, On = 1 };

// Sizes beyond the cell windows or the table are cut to them (14 rows,
// 10 columns, 70 entries); a grid with no cell in use is not edited.
struct TableShape {
    int rows = 0;     // at most TABLE_CELL_ROWS
    int columns = 0;  // at most TABLE_CELL_COLUMNS
    int limit = 0;    // entries in use: the cursor never goes to an entry from `limit` on
    ArgumentSpacing spacing = ArgumentSpacing::AsTyped;
    FirstY first_y = FirstY::Edited;
    MonotonicCheck monotonic = MonotonicCheck::Off;
};

// Row `row` of the cell windows: first_window, first_window + 1, ...,
// `count` of them (the second byte is written even when count is 1).
void set_table_row_windows(ToolContext& workbench, int first_window, int count, int row);

// Edits (or, with TableMode::Rebuild, only rebuilds) the table: Confirmed
// with Enter (and after a rebuild), Cancelled with Esc or at once when no
// cell is in use. A cell whose formula cannot be read, compiled or
// evaluated is rebuilt as UNREADABLE_CELL, an empty one as 0. `message`
// greets the user in the first cell edited; the table's own messages end
// with it.
EntryResult enter_number_table(ToolContext& workbench, const TableShape& shape, TableMode mode,
                               std::string_view message = {});

// Whether x[i] - x[i-1], i = 2 .. count-1, all have the sign of x[1] - x[0]
// (strictly); the table refuses Enter with "Значения аргумента не монотонны!"
// when they do not.
bool arguments_monotonic(const ToolContext& workbench, int count);

}  // namespace workbench
