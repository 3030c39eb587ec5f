// The formula editor: the user draws a number, a name or a formula in school
// notation straight into the cells of one grid window. What stands in the
// window afterwards is the formula; the translator reads it from there.
#pragma once

#include <cstdint>

#include "shell/key_codes.h"
#include "shell/screen.h"

namespace workbench {

class EngineContext;

// Input modes: which characters a window accepts.
inline constexpr int INPUT_SIGN = 0;
inline constexpr int INPUT_VARIABLE = 1;
inline constexpr int INPUT_INTEGER = 2;
inline constexpr int INPUT_DECIMAL = 3;
inline constexpr int INPUT_CONSTANT_EXPRESSION = 4;
inline constexpr int INPUT_FORMULA = 5;

// border_stop 13: the window is the only input and its border stops the
// cursor. Anything else: the window is a dialog field, and leaving it by an
// arrow, Tab, Shift-Tab or typing past its last column returns that key.
inline constexpr int BORDER_STOPS = 13;
// menu_window 199: F1 and F2 are not offered in this window.
inline constexpr int NO_MENU_WINDOW = 199;

// Edits until Enter, Esc or (in a dialog field) a key that leaves the field,
// and returns that key: 13, 27, 0x4800, 0x5000, 0x4B00 or 0x4D00. Afterwards
// editor_cursor_row is the window's first non-empty row (one past its bottom
// row when the window is empty).
KeyCode edit_formula(EngineContext& workbench, const WindowRecord& window, int input_mode,
                     int border_stop, int menu_window);

}  // namespace workbench
