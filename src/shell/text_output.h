// Text into numbered windows: wrapping, centring, highlighting, integers and
// reals in the workbench's notation, the message line and the message bar.
// Rows and columns are relative to the window; column 199 centres.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/framebuffer.h"
#include "shell/number_text.h"
#include "shell/screen.h"
#include "shell/text_output_state.h"

namespace workbench {

class ShellContext;

inline constexpr int CENTRE = 199;
inline constexpr int ALL_ROWS = 199;

const TextCursor& window_size(ShellContext& workbench, int win, int& rows, int& columns);
void clear_window_rows(ShellContext& workbench, int win, int row);
// length 0: up to the NUL (or the end of the view).
// On: the characters from `from` on are shown highlighted.
enum class Highlight : std::uint8_t { Off = 0, On = 1 };
const TextCursor& print_text(ShellContext& workbench, int win, std::string_view text, int length,
                             int row, int col, Highlight highlight, int from);
void clear_window(ShellContext& workbench, int win);
void redraw_window(ShellContext& workbench, int win);
const TextCursor& show_centred(ShellContext& workbench, int win, std::string_view text);
void show_text(ShellContext& workbench, int k, std::string_view text);
void show_char(ShellContext& workbench, int k, char character);
void show_integer(ShellContext& workbench, int k, std::int16_t value);
void show_real_at(ShellContext& workbench, int win, const double& value,
                  BelowStep below_step = BelowStep::IsZero);
void show_real(ShellContext& workbench, int k, const double& value);
enum class Bell : std::uint8_t { Silent = 0, Ring = 1 };
const TextCursor& print_at(ShellContext& workbench, int win, std::string_view text, int row, int col,
                           Bell bell);
// A tool's message line: print_at(win, text, 0, CENTRE, bell), except that a
// text window that still shows this very line, nothing else having drawn
// over it since, is left as it is. The bell rings either way.
const TextCursor& print_message_line(ShellContext& workbench, int win, std::string_view text,
                                     Bell bell);
std::uint8_t open_message_bar(ShellContext& workbench);
void close_message_bar(ShellContext& workbench, std::uint8_t colour);

}  // namespace workbench
