// Text into numbered windows: wrapping, centring, highlighting, integers and
// reals in the workbench's notation, the message line and the message bar.
// Rows and columns are relative to the window; column 199 centres.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/framebuffer.h"
#include "shell/screen.h"

namespace workbench {

class Workbench;

inline constexpr int CENTRE = 199;
inline constexpr int ALL_ROWS = 199;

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

const TextCursor& window_size(Workbench& workbench, int win, int& rows, int& columns);
void clear_window_rows(Workbench& workbench, int win, int row);
// length 0: up to the NUL (or the end of the view).
const TextCursor& print_text(Workbench& workbench, int win, std::string_view text, int length,
                             int row, int col, int highlight, int from);
void clear_window(Workbench& workbench, int win);
void redraw_window(Workbench& workbench, int win);
const TextCursor& show_centred(Workbench& workbench, int win, std::string_view text);
void show_text(Workbench& workbench, int k, std::string_view text);
void show_char(Workbench& workbench, int k, char character);
void show_integer(Workbench& workbench, int k, std::int16_t value);
void show_real_at(Workbench& workbench, int win, const double& value);
void show_real(Workbench& workbench, int k, const double& value);
const TextCursor& print_at(Workbench& workbench, int win, std::string_view text, int row, int col,
                           int bell);
std::uint8_t open_message_bar(Workbench& workbench);
void close_message_bar(Workbench& workbench, std::uint8_t colour);

}  // namespace workbench
