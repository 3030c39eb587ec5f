// A formula typed as one line ("x^2+1", "sqrt(x)", "(x-1)/(x+2)") drawn in
// school notation, cell by cell as a pupil would draw it with the editor,
// so that the translator reads it back. Pure: text and window in, cells out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formula/formula_editor_state.h"

namespace workbench {

// The window as the editor sees it.
struct DrawingWindow {
    int rows = 1;
    int columns = 1;
    InputMode mode = InputMode::Formula;
    // A dialog field: typing into its last column would leave the field, so
    // a drawing keeps clear of that column.
    bool dialog_field = false;
    // The limit tool's "~" key: infinity may be drawn.
    bool infinity_allowed = false;
};

struct LineDrawing {
    // On success: `rows` strings of `columns` glyph codes, blank ' '.
    std::vector<std::string> cells;
    // Where the cursor is left: after the formula, on its base line.
    int cursor_row = 0;
    int cursor_col = 0;
    // On failure: the message (CP866, naming what and where) and the
    // character of the text it is about (counted from 0; -1 for none).
    std::string message;
    int position = -1;
    bool drawn() const { return message.empty(); }
};

// The text is UTF-8: besides ASCII it may hold π, √, ∞, ·, ×, ÷, −, and the
// superscript digits ⁰..⁹.
LineDrawing draw_formula_line(std::string_view text, const DrawingWindow& window);

}  // namespace workbench
