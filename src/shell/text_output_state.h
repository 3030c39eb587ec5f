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

struct TextOutputState {
    TextCursor text_cursor;
    std::string static_text;  // the last conversion's result
    // While the message bar is open: the pixels under it and window 0.
    SavedImage message_bar_image;
    WindowRecord saved_window_0;
    TextRow saved_text_row_0{};  // what the text cells under the bar showed
};

}  // namespace workbench
