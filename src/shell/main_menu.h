// The main menu and tool dispatch: the tool table, the per-tool records and
// save areas, and the contract between the shell and a tool handler.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "shell/command_line.h"
#include "shell/screen.h"
#include "shell/screen_description.h"

namespace workbench {

class Workbench;

using ToolHandler = void (*)(Workbench&);

struct ToolEntry {
    std::string_view title;
    ToolHandler handler = nullptr;
};

// window-clear list: count, mode, window indexes. Mode 1 blanks every grid
// window not listed; any other mode blanks exactly the listed ones.
using WindowClearList = std::span<const std::uint8_t>;

struct ToolRecord {
    std::uint8_t visited = 0;
    WindowClearList clear_list;
};

using GridImage = std::array<std::uint8_t, GRID_ROWS * GRID_COLUMNS>;

struct MainMenuState {
    std::array<ToolEntry, TOOL_COUNT> menu{};  // compacted: the first menu_count are offered
    int menu_count = 0;
    std::uint8_t current_tool = 0;
    std::array<ToolRecord, TOOL_COUNT> tool_records{};
    std::array<GridImage, TOOL_COUNT> save_areas{};
};

// The fifteen entries in table order.
std::span<const ToolEntry, TOOL_COUNT> tool_table();

// Every tool calls this first with its own screen description.
void enter_tool_screen(Workbench& workbench, ScreenBytes description);
// The handler of "Конец работы".
void quit_program(Workbench& workbench);

// The title wait, the setup screen when no tool is enabled, then the main
// loop for ever.
[[noreturn]] void run_main_menu(Workbench& workbench);

// The steps of run_main_menu, each on its own for tests.
void title_wait(Workbench& workbench);
void compact_tool_table(Workbench& workbench);
void choose_permitted_tools(Workbench& workbench);  // returns once an entry is enabled
[[noreturn]] void main_loop(Workbench& workbench);

}  // namespace workbench
