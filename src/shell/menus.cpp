#include "shell/menus.h"

#include <algorithm>
#include <string>

#include "shell/cp866.h"
#include "shell/keyboard.h"
#include "shell/text_output.h"
#include "shell/shell_context.h"

namespace workbench {

namespace {

constexpr std::string_view YES_NO = "? Да Нет"_cp866;
constexpr std::string_view YES = "Да"_cp866;
constexpr std::string_view NO = "Нет"_cp866;
constexpr std::string_view YES_AND_NO = "Да Нет"_cp866;
constexpr std::size_t QUESTION_ROOM = 76;

}  // namespace

void scroll_window_line(ShellContext& workbench, int win, int direction) {
    const WindowRecord& w = workbench.screen.window_table[win & 0xFF];
    workbench.screen.scroll_text_rows(w.top, w.left, w.bottom, w.right, direction,
                                      window_background(w));
}

int menu_select(ShellContext& workbench, int win, std::span<const std::string_view> items, int count,
                int current, MenuRedraw redraw) {
    count = std::min<int>(count, static_cast<int>(items.size()));
    if (count <= 0) return count;
    int rows = 0, columns = 0;
    window_size(workbench, win, rows, columns);
    if (rows <= 0) return count;
    const bool scrolls = count > rows;
    current = std::clamp(current, 0, count - 1);
    int page = current / rows * rows;
    int selected = current % rows;

    if (redraw == MenuRedraw::Redraw) {
        clear_window_rows(workbench, win, ALL_ROWS);
        for (int row = 0; row < rows && page + row < count; ++row)
            print_text(workbench, win, items[page + row], 0, row, 0, Highlight::Off, 0);
    }
    for (;;) {
        const std::string_view item = items[page + selected];
        print_text(workbench, win, item, 0, selected, 0, Highlight::On, 0);
        const KeyCode key = read_key(workbench);
        print_text(workbench, win, item, 0, selected, 0, Highlight::Off, 0);
        switch (key) {
        case KEY_ENTER:
            return page + selected;
        case KEY_ESC:
            return count;
        case KEY_UP:
            if (selected > 0) {
                --selected;
            } else if (scrolls && page > 0) {
                scroll_window_line(workbench, win, -1);
                --page;
            }
            break;
        case KEY_DOWN:
            if (!scrolls) {
                if (selected + 1 < count) ++selected;
            } else if (selected + 1 < rows && page + selected + 1 < count) {
                ++selected;
            } else if (page + rows < count) {
                scroll_window_line(workbench, win, 1);
                ++page;
            }
            break;
        default:
            break;
        }
    }
}

int ask_yes_no(ShellContext& workbench, int win, std::string_view question, int length, int row,
               int col, int default_choice) {
    if (length == 0) length = static_cast<int>(question.size());
    const std::size_t kept = std::min({static_cast<std::size_t>(std::max(length, 0)), question.size(),
                                       QUESTION_ROOM});
    std::string prompt(question.substr(0, kept));
    prompt += YES_NO;
    if (col == CENTRE) clear_window_rows(workbench, win, row);
    const TextCursor& end =
        print_text(workbench, win, prompt, static_cast<int>(prompt.size()), row, col, Highlight::Off, 0);
    const int yes_column = end.col - 6 - workbench.screen.window_table[win & 0xFF].left;
    int choice = default_choice;
    for (;;) {
        if (choice == 1)
            print_text(workbench, win, YES, 0, row, yes_column, Highlight::On, 0);
        else
            print_text(workbench, win, NO, 0, row, yes_column + 3, Highlight::On, 0);
        const KeyCode key = read_key(workbench);
        // The prompt is left with its answers unhighlighted.
        print_text(workbench, win, YES_AND_NO, 0, row, yes_column, Highlight::Off, 0);
        if (key == KEY_ENTER) return choice;
        if (key == KEY_ESC) return KEY_ESC;
        if (key == KEY_LEFT || key == KEY_RIGHT) choice = choice == 1 ? 0 : 1;
    }
}

int ask_yes_no_at(ShellContext& workbench, int win, std::string_view question, int row, int col,
                  int default_choice) {
    return ask_yes_no(workbench, win, question, 0, row, col, default_choice);
}

}  // namespace workbench
