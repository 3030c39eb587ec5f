/*
 * Takes the shell from its title to the endless round of menu and tool. run_main_menu waits on the
 * title, has choose_permitted_tools make sure that something can be offered, and stays in
 * main_loop. compact_tool_table copies the permitted entries into `menu`; current_tool,
 * tool_records and save_areas are indexed by the place in that shorter list, not in tool_table.
 * After each visit main_loop saves the grid, and enter_tool_screen, called from the tool's
 * handler, puts it back on the next one.
 */
#include "shell/main_menu.h"

#include <algorithm>
#include <array>

#include "shell/cp866.h"
#include "shell/keyboard.h"
#include "shell/keystroke_file.h"
#include "shell/menus.h"
#include "shell/screen_dump.h"
#include "shell/text_output.h"
#include "shell/window_labels.h"
#include "shell/shell_context.h"

namespace workbench {

namespace {

// These are places in the window lists of the screens below. LIST_WINDOW serves both screens, so
// the list must stay third in each.
constexpr int MARK_WINDOW = 1;
constexpr int LIST_WINDOW = 2;

// The marks and the list cover the same rows, 5 to 19, so the mark printed in row n stands beside
// entry n.
constexpr auto SETUP_SCREEN = describe_screen(
    1,
    {
        outline_frame(15, 0, 0, 639, 349),
        filled_frame(3, 1, 1, 638, 348),
        outline_frame(14, 190, 41, 417, 56),
        outline_frame(15, 135, 68, 145, 280),
        outline_frame(15, 151, 68, 464, 280),
        outline_frame(15, 202, 290, 251, 312),
        filled_frame(9, 203, 291, 250, 311),
        outline_frame(15, 258, 319, 291, 339),
        filled_frame(9, 259, 320, 290, 338),
    },
    {
        text_window(3, 3, 24, 51, 0x1B),
        text_window(5, 19, 17, 17, 0x1F),  // the marks
        text_window(5, 19, 19, 57, 0x1E),  // the list
        text_window(21, 21, 26, 30, 0x1C),
        text_window(21, 21, 32, 50, 0x1B),
        text_window(23, 23, 33, 35, 0x1C),
        text_window(23, 23, 37, 43, 0x1B),
    },
    {
        RowText(3, 24, "Отметьте допустимые операции"_cp866),
        RowText(21, 26, "ENTER  отметить операцию"_cp866),
        RowText(23, 33, "ESC  выход"_cp866),
    },
    {});

constexpr auto MAIN_MENU_SCREEN = describe_screen(
    1,
    {
        outline_frame(15, 0, 0, 639, 349),
        filled_frame(3, 1, 1, 638, 348),
        outline_frame(14, 99, 53, 509, 72),
        filled_frame(1, 100, 54, 508, 71),
        filled_frame(15, 123, 81, 468, 310),
        filled_frame(1, 126, 83, 465, 308),
    },
    {
        text_window(4, 4, 13, 57, 0x1B),
        text_window(4, 4, 58, 62, 0x1D),
        text_window(6, 21, 16, 57, 0x1E),  // the menu list
    },
    {
        RowText(4, 13, "Выберите нужную операцию и нажмите клавишу   ENTER"_cp866),
    },
    {});

// Each label gives the first window, how many it covers, and the name: {3, 4, "key help"} stands
// for windows 3 to 6.
constexpr WindowName SETUP_WINDOW_NAMES[] = {
    {0, 1, "title"}, {MARK_WINDOW, 1, "marks"}, {LIST_WINDOW, 1, "list"}, {3, 4, "key help"},
};
constexpr WindowName MAIN_MENU_WINDOW_NAMES[] = {{0, 2, "title"}, {LIST_WINDOW, 1, "list"}};
static_assert(every_window_labelled(SETUP_WINDOW_NAMES) && every_window_labelled(MAIN_MENU_WINDOW_NAMES));

constexpr std::uint32_t TITLE_WAIT_MS = 3000;
constexpr std::uint32_t DAY_MS = 24u * 60 * 60 * 1000;

}  // namespace

// The title stays until a key (which is consumed) or for three seconds.
void title_wait(ShellContext& workbench) {
    const std::uint32_t start = workbench.platform.time_of_day_ms();
    for (;;) {
        if (key_waiting(workbench)) {
            read_key(workbench);
            return;
        }
        const std::uint32_t now = workbench.platform.time_of_day_ms();
        // The clock starts again from 0 at midnight. Adding a day before subtracting keeps the
        // unsigned result right: from 86399000 to 1000 gives 2000 ms waited.
        const std::uint32_t waited = (now + DAY_MS - start) % DAY_MS;
        if (waited >= TITLE_WAIT_MS) return;
        // To the end of the title's time, or sooner when the played key is
        // due: a virtual clock jumps there, a real one idles and looks again.
        std::uint32_t wait = TITLE_WAIT_MS - waited;
        if (const std::optional<std::uint32_t> due = ms_until_due_key(workbench)) wait = std::min(wait, *due);
        workbench.platform.idle_for(wait);
    }
}

// The menu lists exactly the enabled entries, in table order.
void compact_tool_table(ShellContext& workbench) {
    MainMenuState& menu = workbench.main_menu;
    // Counting from 0 again lets this be called after the flags change. Slots from menu_count on
    // may hold old entries and must not be offered.
    menu.menu_count = 0;
    for (std::size_t entry = 0; entry < TOOL_COUNT && entry < menu.tool_table.size(); ++entry)
        if (workbench.command_line.tool_permitted[entry] != 0)
            menu.menu[menu.menu_count++] = menu.tool_table[entry];
}

void choose_permitted_tools(ShellContext& workbench) {
    std::array<std::string_view, TOOL_COUNT> all_titles{};
    const std::span<const ToolEntry> table = workbench.main_menu.tool_table;
    for (std::size_t i = 0; i < all_titles.size() && i < table.size(); ++i) all_titles[i] = table[i].title;
    // Tools already permitted on the command line make the count positive here, and the setup
    // screen is then skipped.
    compact_tool_table(workbench);
    // Leaving the setup screen with nothing marked brings it up again, so on return menu_count is
    // at least 1.
    while (workbench.main_menu.menu_count == 0) {
        load_screen(workbench.screen, SETUP_SCREEN);
        workbench.screen.window_names = SETUP_WINDOW_NAMES;
        int start = 0;
        MenuRedraw redraw = MenuRedraw::Redraw;
        for (;;) {
            // The highlight moves on to the entry after the one just marked; the remainder takes
            // it from the last entry back to the first.
            const MenuChoice chosen = menu_select(workbench, LIST_WINDOW, all_titles, TOOL_COUNT,
                                                  start % TOOL_COUNT, redraw);
            // Esc ends the marking; Enter only turns one mark on or off.
            if (!chosen) break;
            const int entry = *chosen;
            std::uint8_t& flag = workbench.command_line.tool_permitted[entry];
            flag = flag != 0 ? 0 : 1;
            print_at(workbench, MARK_WINDOW, flag != 0 ? "+" : " ", entry, CENTRE, Bell::Silent);
            start = entry + 1;
            // Only the mark has changed, so the list need not be drawn again.
            redraw = MenuRedraw::Keep;
        }
        compact_tool_table(workbench);
    }
}

namespace {

void apply_window_clear_list(ShellContext& workbench, WindowClearList list) {
    // Without both a count and a mode there is nothing to do.
    if (list.size() < 2) return;
    // The count is cut to the bytes that follow: {3, 0, 5} names one window, 5, not three.
    const std::size_t count = std::min<std::size_t>(list[0], list.size() - 2);
    const auto listed = list.subspan(2, count);
    if (list[1] == 1) {
        for (int win = 0; win < workbench.screen.window_count; ++win) {
            // Mode 1 passes over text windows, listed or not. The other branch blanks what is
            // listed, whatever its kind.
            if (workbench.screen.window(win).kind != GRID_WINDOW) continue;
            if (std::find(listed.begin(), listed.end(), win) != listed.end()) continue;
            clear_window(workbench, win);
        }
    } else {
        for (std::uint8_t win : listed) clear_window(workbench, win);
    }
}

}  // namespace

void enter_tool_screen(ShellContext& workbench, ScreenBytes description) {
    Screen& screen = workbench.screen;
    load_screen(screen, description);
    const MainMenuState& menu = workbench.main_menu;
    // Before the first visit has ended the save area holds nothing of this tool, so the screen
    // stays as the description draws it.
    if (menu.tool_records[menu.current_tool].visited == 0) return;
    const GridImage& saved = menu.save_areas[menu.current_tool];
    for (int row = 0; row < GRID_ROWS; ++row)
        for (int col = 0; col < GRID_COLUMNS; ++col) {
            const std::uint8_t code = saved[row * GRID_COLUMNS + col];
            // Only cells that the fresh screen leaves blank are filled, so its own characters win
            // over the saved ones.
            if (code != BLANK && screen.grid_cell(row, col) == BLANK)
                screen.put_glyph_coloured(code, row, col, GridRecord::Keep);
        }
}

// The reference belongs to the tool that is current at the call and does not follow later changes
// of current_tool.
std::uint8_t& current_tool_byte(ShellContext& workbench) {
    MainMenuState& menu = workbench.main_menu;
    return menu.tool_records[menu.current_tool].visited;
}

void quit_program(ShellContext& workbench) {
    // A recording is closed with its end record, which ends the program there.
    if (workbench.keystrokes.mode == KeystrokeMode::Record) record_key(workbench, KEY_END_RECORD);
    workbench.end_program();
}

void run_main_menu(ShellContext& workbench) {
    title_wait(workbench);
    choose_permitted_tools(workbench);
    main_loop(workbench);
}

// Needs a menu_count above 0: menu_select makes no choice from an empty list, and the inner loop
// would then never end. The way out is an exception, which passes through to the caller.
void main_loop(ShellContext& workbench) {
    MainMenuState& menu = workbench.main_menu;
    for (;;) {
        workbench.screen.clear_display(0);
        workbench.shared.reset_for_tool();
        load_screen(workbench.screen, MAIN_MENU_SCREEN);
        workbench.screen.window_names = MAIN_MENU_WINDOW_NAMES;
        std::array<std::string_view, TOOL_COUNT> menu_titles{};
        for (int i = 0; i < menu.menu_count; ++i) menu_titles[i] = menu.menu[i].title;
        MenuChoice choice;
        // Esc does not leave the main menu; it shows the list again with the first entry
        // highlighted.
        while (!(choice = menu_select(workbench, LIST_WINDOW, menu_titles, menu.menu_count,
                                      menu.current_tool, MenuRedraw::Redraw)))
            menu.current_tool = 0;
        const int chosen = *choice;
        // Set before the handler runs, because enter_tool_screen and current_tool_byte find the
        // tool's record through it. It also makes the menu open on this entry next time.
        menu.current_tool = static_cast<std::uint8_t>(chosen);

        menu.in_tool = true;
        workbench.platform.name_activity(utf8_of_cp866(menu.menu[chosen].title));
        // in_tool must be false again even when the handler leaves by an exception, as Ctrl-C in
        // edit_line does; the exception then goes on unchanged.
        try {
            menu.menu[chosen].handler();
        } catch (...) {
            menu.in_tool = false;
            throw;
        }
        menu.in_tool = false;
        workbench.platform.name_activity("");

        // Windows are blanked before the grid is copied. The other way round, their contents would
        // be in the save area and come back at the next visit.
        apply_window_clear_list(workbench, menu.menu[chosen].clear_list);
        menu.save_areas[chosen] = workbench.screen.grid();
        // A value the tool has put there itself is kept: a count of 3 stays 3, and only 0 becomes
        // 1.
        if (menu.tool_records[chosen].visited == 0) menu.tool_records[chosen].visited = 1;
    }
}

}  // namespace workbench
