// A list menu in a window, and the yes/no question "? Да Нет".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace workbench {

class ShellContext;

// The chosen item's index; nothing when Esc was pressed (or the menu has no
// item or its window no row). A list longer than the window scrolls by whole
// text rows.
// Redraw: the items are written afresh; Keep: the window already shows them.
enum class MenuRedraw : std::uint8_t { Keep = 0, Redraw = 1 };
using MenuChoice = std::optional<int>;
MenuChoice menu_select(ShellContext& workbench, int win, std::span<const std::string_view> items, int count,
                       int current, MenuRedraw redraw);
// Moves the window's text rows up (direction > 0) or down by one.
void scroll_window_line(ShellContext& workbench, int win, int direction);
// What the user answered "? Да Нет" with; the highlight starts on
// `default_answer` (Yes or No). length 0: the whole question.
enum class Answer : std::uint8_t { No = 0, Yes = 1, Cancelled };
Answer ask_yes_no(ShellContext& workbench, int win, std::string_view question, int length, int row,
                  int col, Answer default_answer);
Answer ask_yes_no_at(ShellContext& workbench, int win, std::string_view question, int row, int col,
                     Answer default_answer);

}  // namespace workbench
