// The one-line text editor (captions of keystroke recordings) and the
// text-layer cursor.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/framebuffer.h"
#include "shell/entry_result.h"
#include "shell/line_editor_state.h"

namespace workbench {

class ShellContext;

// `text` is a counted string (length byte first) of room max_length + 1.
// Confirmed: Enter, the text replaced; Cancelled: Esc, the text unchanged.
EntryResult edit_line(ShellContext& workbench, int win, std::uint8_t* text, int max_length, int row,
              int col_offset);

// Mode 1 insert (lines 11..13 of the cell), 0 overwrite (the whole cell),
// 2 only removes the cursor that is shown.
enum class TextCursorShape : std::uint8_t { Overwrite = 0, Insert = 1, Hidden = 2 };
void show_text_cursor(ShellContext& workbench, int row, int col, TextCursorShape shape);

}  // namespace workbench
