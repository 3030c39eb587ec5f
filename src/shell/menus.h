// A list menu in a window, and the yes/no question "? Да Нет".
#pragma once

#include <span>
#include <string_view>

namespace workbench {

class ShellContext;

// The chosen item's index, or count when Esc was pressed. A list longer
// than the window scrolls by whole text rows.
// Redraw: the items are written afresh; Keep: the window already shows them.
enum class MenuRedraw : std::uint8_t { Keep = 0, Redraw = 1 };
int menu_select(ShellContext& workbench, int win, std::span<const std::string_view> items, int count,
                int current, MenuRedraw redraw);
// Moves the window's text rows up (direction > 0) or down by one.
void scroll_window_line(ShellContext& workbench, int win, int direction);
// 1 (Да), 0 (Нет) or 27 (Esc). length 0: the whole question.
int ask_yes_no(ShellContext& workbench, int win, std::string_view question, int length, int row,
               int col, int default_choice);
int ask_yes_no_at(ShellContext& workbench, int win, std::string_view question, int row, int col,
                  int default_choice);

}  // namespace workbench
