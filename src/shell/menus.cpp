#include "shell/menus.h"

#include <algorithm>
#include <string>
#include <vector>

#include "shell/cp866.h"
#include "shell/keyboard.h"
#include "shell/pointing.h"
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

namespace {

// How many characters print_text draws of an item: up to its NUL.
bool draws_something(std::string_view item) { return !item.empty() && item.front() != '\0'; }

std::vector<std::string> page_items(std::span<const std::string_view> items, int count, int page,
                                    int rows) {
    std::vector<std::string> shown;
    for (int row = 0; row < rows && page + row < count; ++row) shown.emplace_back(items[page + row]);
    return shown;
}

}  // namespace

// The list is drawn only when the window does not show it already, and the
// highlight is drawn again only where it moves: a menu window that nothing
// else has written to since menu_select last drew in it shows what the menu
// left there (DrawnMenu).
MenuChoice menu_select(ShellContext& workbench, int win, std::span<const std::string_view> items, int count,
                       int current, MenuRedraw redraw) {
    count = std::min<int>(count, static_cast<int>(items.size()));
    if (count <= 0) return std::nullopt;
    int rows = 0, columns = 0;
    window_size(workbench, win, rows, columns);
    if (rows <= 0) return std::nullopt;
    const bool scrolls = count > rows;
    current = std::clamp(current, 0, count - 1);
    int page = current / rows * rows;
    int selected = current % rows;

    Framebuffer& display = workbench.display;
    DrawnMenu& drawn = workbench.menus.drawn;
    const WindowRecord window = workbench.screen.window_table[win & 0xFF];
    // Text windows only: a grid window's list is recorded in the grid too.
    const bool watched = window.kind == TEXT_WINDOW && columns > 0;
    const bool same_window = watched && drawn.shown && drawn.win == static_cast<std::uint8_t>(win) &&
                             drawn.window == window;
    const bool list_on_screen = same_window && display.writes_in(MENU_AREA) == drawn.writes &&
                                drawn.highlighted_row == NO_HIGHLIGHT && drawn.page == page &&
                                drawn.items == page_items(items, count, page, rows);
    if (!list_on_screen) {
        drawn.shown = false;
        if (watched) workbench.screen.watch_text_cells(MENU_AREA, window.top, window.left, window.bottom, window.right);
    }
    // What the window shows is known when this call draws the list, or
    // when it is still there; with Keep and nothing known only the caller
    // knows, and nothing is remembered.
    const bool list_known = watched && (redraw == MenuRedraw::Redraw || list_on_screen);

    // The highlight, drawn last, decides colour_word and the text cursor;
    // an item that draws nothing would leave them to the list.
    if (redraw == MenuRedraw::Redraw && !(list_on_screen && draws_something(items[page + selected]))) {
        clear_window_rows(workbench, win, ALL_ROWS);
        for (int row = 0; row < rows && page + row < count; ++row)
            print_text(workbench, win, items[page + row], 0, row, 0, Highlight::Off, 0);
    }
    // The items are copied only when the page they describe changes.
    bool items_copied = list_on_screen;
    auto remember = [&](int highlighted_row) {
        if (!list_known) return;
        if (!items_copied || drawn.page != page) drawn.items = page_items(items, count, page, rows);
        items_copied = true;
        drawn.shown = true;
        drawn.win = static_cast<std::uint8_t>(win);
        drawn.window = window;
        drawn.page = page;
        drawn.highlighted_row = highlighted_row;
        drawn.writes = display.writes_in(MENU_AREA);
    };

    bool highlighted = false;
    std::uint64_t writes_after_highlight = 0;
    for (;;) {
        const std::string_view item = items[page + selected];
        if (!highlighted) {
            print_text(workbench, win, item, 0, selected, 0, Highlight::On, 0);
            highlighted = true;
            writes_after_highlight = display.writes_in(MENU_AREA);
            remember(selected);
        }
        const KeyCode key =
            read_key_pointed(workbench, MenuPointing{window, items, count, page, selected});

        int next_page = page, next_selected = selected, scroll = 0;
        switch (key) {
        case KEY_UP:
            if (selected > 0) {
                --next_selected;
            } else if (scrolls && page > 0) {
                scroll = -1;
                --next_page;
            }
            break;
        case KEY_DOWN:
            if (!scrolls) {
                if (selected + 1 < count) ++next_selected;
            } else if (selected + 1 < rows && page + selected + 1 < count) {
                ++next_selected;
            } else if (page + rows < count) {
                scroll = 1;
                ++next_page;
            }
            break;
        default:
            break;
        }
        const bool leaves = key == KEY_ENTER || key == KEY_ESC;
        // A key that moves nothing keeps the highlight where it is, unless
        // something has drawn over the window meanwhile or changed its record.
        if (!leaves && next_page == page && next_selected == selected && watched &&
            display.writes_in(MENU_AREA) == writes_after_highlight &&
            workbench.screen.window_table[win & 0xFF] == window)
            continue;
        print_text(workbench, win, item, 0, selected, 0, Highlight::Off, 0);
        highlighted = false;
        remember(NO_HIGHLIGHT);
        if (key == KEY_ENTER) return page + selected;
        if (key == KEY_ESC) return std::nullopt;
        if (scroll != 0) scroll_window_line(workbench, win, scroll);
        page = next_page;
        selected = next_selected;
    }
}

Answer ask_yes_no(ShellContext& workbench, int win, std::string_view question, int length, int row,
                  int col, Answer default_answer) {
    if (length == 0) length = static_cast<int>(question.size());
    const std::size_t kept = std::min({static_cast<std::size_t>(std::max(length, 0)), question.size(),
                                       QUESTION_ROOM});
    std::string prompt(question.substr(0, kept));
    prompt += YES_NO;
    if (col == CENTRE) clear_window_rows(workbench, win, row);
    const TextCursor& end =
        print_text(workbench, win, prompt, static_cast<int>(prompt.size()), row, col, Highlight::Off, 0);
    const int yes_column = end.col - 6 - workbench.screen.window_table[win & 0xFF].left;
    int choice = default_answer == Answer::Yes ? 1 : 0;
    for (;;) {
        if (choice == 1)
            print_text(workbench, win, YES, 0, row, yes_column, Highlight::On, 0);
        else
            print_text(workbench, win, NO, 0, row, yes_column + 3, Highlight::On, 0);
        const KeyCode key = read_key_pointed(
            workbench, YesNoPointing{workbench.screen.window_table[win & 0xFF], row, yes_column, choice});
        // The prompt is left with its answers unhighlighted.
        print_text(workbench, win, YES_AND_NO, 0, row, yes_column, Highlight::Off, 0);
        if (key == KEY_ENTER) return choice == 1 ? Answer::Yes : Answer::No;
        if (key == KEY_ESC) return Answer::Cancelled;
        if (key == KEY_LEFT || key == KEY_RIGHT) choice = choice == 1 ? 0 : 1;
    }
}

Answer ask_yes_no_at(ShellContext& workbench, int win, std::string_view question, int row, int col,
                     Answer default_answer) {
    return ask_yes_no(workbench, win, question, 0, row, col, default_answer);
}

}  // namespace workbench
