// Draws random text as a formula typed on one line into a random window.
// Whatever the text, the drawing ends in cells or in a message; cells fill
// the window exactly, the editor keys that draw them exist from any cursor,
// and in the expression modes the translator reads them without an error.
//
// Input: rows - 1 (% 25), columns - 1 (% 80), the input mode (% 6), a flags
// byte (1: a dialog field, 2: infinity allowed), the cursor's row and
// column (modulo the window's), then the text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "formula/drawing_keys.h"
#include "formula/formula_line.h"
#include "formula/translator.h"

using namespace workbench;

namespace {

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "unsound drawing: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return 0;
    DrawingWindow window;
    window.rows = 1 + data[0] % 25;
    window.columns = 1 + data[1] % 80;
    window.mode = static_cast<InputMode>(data[2] % INPUT_MODES);
    window.dialog_field = (data[3] & 1) != 0;
    window.infinity_allowed = (data[3] & 2) != 0;
    const CellPosition cursor{data[4] % window.rows, data[5] % window.columns};
    const std::string_view text(reinterpret_cast<const char*>(data + 6), size - 6);

    const LineDrawing drawing = draw_formula_line(text, window);
    if (!drawing.drawn()) {
        if (!drawing.cells.empty()) fault("cells with a message");
        return 0;
    }
    if (static_cast<int>(drawing.cells.size()) != window.rows) fault("not the window's rows");
    for (const std::string& row : drawing.cells)
        if (static_cast<int>(row.size()) != window.columns) fault("not the window's columns");
    if (!keys_for_drawing(drawing.cells, window, cursor, {drawing.cursor_row, drawing.cursor_col}))
        fault("no keys draw the cells");

    if (window.mode != InputMode::ConstantExpression && window.mode != InputMode::Formula) return 0;
    std::vector<std::uint8_t> grid(GRID_ROWS * GRID_COLUMNS, BLANK);
    int first = -1;
    for (int r = 0; r < window.rows; ++r)
        for (int c = 0; c < window.columns; ++c) {
            const auto code = static_cast<std::uint8_t>(drawing.cells[r][c]);
            grid[static_cast<std::size_t>(r * GRID_COLUMNS + c)] = code;
            if (code != BLANK && first < 0) first = r;
        }
    const WindowRecord record{GRID_WINDOW, 0, 0, static_cast<std::uint8_t>(window.rows - 1),
                              static_cast<std::uint8_t>(window.columns - 1), 0x1F};
    const FormulaReading reading =
        read_formula(std::span<const std::uint8_t, GRID_ROWS * GRID_COLUMNS>(grid.data(), grid.size()), record,
                     static_cast<std::uint8_t>(first < 0 ? 0 : first));
    // Only the translator's length limit may stop a good drawing.
    if (reading.status != TRANSLATED && reading.linear_text.size() < LINEAR_TEXT_LIMIT) {
        std::fprintf(stderr, "read only as far as: %s\n", reading.linear_text.c_str());
        fault("the translator does not read the drawing");
    }
    return 0;
}
