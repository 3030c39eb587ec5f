/*
 * Packs the non-blank cells of a window into one byte record: a header, a run for each row that
 * has any, then an end mark. The window is scanned once into a local entry, and the header is
 * filled last because the formula's bounds are known only then.
 */
#include "formula/formula_store.h"

#include <algorithm>

#include "shell/screen_description.h"
#include "formula/engine_context.h"

namespace workbench {

namespace {

constexpr std::size_t HEADER_SIZE = 7;  // count byte and one window record
constexpr std::size_t ROW_HEADER_SIZE = 3;  // row, first column, last column

}  // namespace

bool store_formula(EngineContext& workbench, const WindowRecord& window, int number) {
    if (number < 0 || number >= FORMULA_STORE_ENTRIES) return false;
    const Screen& screen = workbench.screen;
    // The bottom and right edges are cut to the grid, so the scan reads no cell beyond them.
    const int bottom = std::min<int>(window.bottom, GRID_ROWS - 1);
    const int right = std::min<int>(window.right, GRID_COLUMNS - 1);

    // Gathered apart, so that a formula too large leaves the entry alone.
    StoredFormula entry;
    std::size_t used = HEADER_SIZE;
    int first_row = -1, last_row = -1, first_col = GRID_COLUMNS, last_col = -1;
    for (int r = window.top; r <= bottom; ++r) {
        int i = window.left;
        while (i <= right && screen.grid_cell(r, i) == BLANK) ++i;
        if (i > right) continue;
        // Needs no lower bound: the cell at i is not blank, so j stops there at the latest.
        int j = right;
        while (screen.grid_cell(r, j) == BLANK) --j;
        // A run over columns 4 to 9 takes 3 + 6 = 9 bytes, since blanks inside it are stored too.
        if (used + ROW_HEADER_SIZE + static_cast<std::size_t>(j - i + 1) > STORED_FORMULA_SIZE)
            return false;
        entry.bytes[used++] = static_cast<std::uint8_t>(r);
        entry.bytes[used++] = static_cast<std::uint8_t>(i);
        entry.bytes[used++] = static_cast<std::uint8_t>(j);
        for (int c = i; c <= j; ++c) entry.bytes[used++] = screen.grid_cell(r, c);
        if (first_row < 0) first_row = r;
        last_row = r;
        first_col = std::min(first_col, i);
        last_col = std::max(last_col, j);
    }
    if (first_row < 0) return true;
    if (used == STORED_FORMULA_SIZE) return false;  // no room for the end mark

    entry.bytes[used] = LAYER_END;
    entry.bytes[0] = 1;
    entry.bytes[1] = GRID_WINDOW;
    // These bounds are the tightest box around the non-blank cells, not the window's own edges.
    entry.bytes[2] = static_cast<std::uint8_t>(first_row);
    entry.bytes[3] = static_cast<std::uint8_t>(first_col);
    entry.bytes[4] = static_cast<std::uint8_t>(last_row);
    entry.bytes[5] = static_cast<std::uint8_t>(last_col);
    entry.bytes[6] = window.colour;
    workbench.editor.formula_store[static_cast<std::size_t>(number)] = entry;
    return true;
}

}  // namespace workbench
