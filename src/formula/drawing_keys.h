// The editor keys that draw given cells into an emptied window: characters,
// arrows, Alt+K for a root sign, Tab in the enlargement prompt, Alt + digit
// for small digits. Keys the editor has always had, so that a drawing made
// this way is recorded and played back as ordinary typing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formula/formula_line.h"
#include "shell/key_codes.h"

namespace workbench {

struct CellPosition {
    int row = 0;
    int col = 0;
};

// F5 first (the window is cleared), then the keys that draw `cells` (rows of
// glyph codes, window-relative) with the editor's cursor starting at `from`,
// ending with the cursor at `to`. Nothing when the editor cannot draw them
// there: a tall sign without room for its prompt, a root on the top row, a
// glyph no key types, typing into a dialog field's last column.
std::optional<std::vector<KeyCode>> keys_for_drawing(const std::vector<std::string>& cells,
                                                     const DrawingWindow& window,
                                                     CellPosition from, CellPosition to);

}  // namespace workbench
