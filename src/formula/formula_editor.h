// The formula editor: the user draws a number, a name or a formula in school
// notation straight into the cells of one grid window. What stands in the
// window afterwards is the formula; the translator reads it from there.
#pragma once

#include <cstdint>
#include <string_view>

#include "formula/formula_editor_state.h"
#include "shell/key_codes.h"
#include "shell/screen.h"

namespace workbench {

class EngineContext;

// How the cursor may leave the window. BorderStops: the window is the only
// input and its border stops the cursor. DialogField: the window is one
// field of a dialog, and leaving it by an arrow, Tab, Shift-Tab or typing
// past its last column returns that key.
enum class FieldExit : std::uint8_t { DialogField = 0, BorderStops = 13 };

// The window where F1 and F2 offer the formula numbers, or None: they are
// not offered in this window.
enum class MenuWindow : std::uint8_t { None = 199 };
constexpr MenuWindow menu_in_window(int window) { return static_cast<MenuWindow>(window); }

// Edits until Enter, Esc or (in a dialog field) a key that leaves the field,
// and returns that key: 13, 27, 0x4800, 0x5000, 0x4B00 or 0x4D00. Afterwards
// editor_cursor_row is the window's first non-empty row (one past its bottom
// row when the window is empty). `message` greets the user on the message
// line, with the bell, until the first key; without one the line shows the
// tool's hint.
KeyCode edit_formula(EngineContext& workbench, const WindowRecord& window, InputMode input_mode,
                     FieldExit border_stop, MenuWindow menu_window, std::string_view message = {});

}  // namespace workbench
