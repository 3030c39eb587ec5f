// What text output keeps: the text cursor, the conversion buffer and the message bar.
#pragma once

#include <cstdint>
#include <string>

#include "platform/framebuffer.h"
#include "shell/screen.h"

namespace workbench {

struct TextCursor {
    std::uint8_t row = 0;
    std::uint8_t col = 0;
};

// The message line as print_message_line last drew it, with what the drawing
// left in colour_word and the text cursor, and the count of writes in its
// area right after: while that count stands nothing else has drawn there,
// so the same line need not be drawn again.
struct DrawnMessageLine {
    bool shown = false;
    std::uint8_t win = 0;
    WindowRecord window;
    std::string text;
    std::uint16_t colour_word = 0;
    TextCursor text_cursor;
    std::uint64_t writes = 0;
};

struct TextOutputState {
    TextCursor text_cursor;
    std::string static_text;  // the last conversion's result
    // While the message bar is open: the pixels under it and window 0.
    SavedImage message_bar_image;
    WindowRecord saved_window_0;
    TextRow saved_text_row_0{};  // what the text cells under the bar showed
    DrawnMessageLine message_line;
};

}  // namespace workbench
