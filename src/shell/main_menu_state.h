// The main menu's tables: the offered entries, the tool records and save areas.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "shell/command_line_state.h"
#include "shell/screen.h"

namespace workbench {

class ShellContext;

// A handler runs its tool until the user presses Esc. The application binds
// each to the context its tool works on, so the shell calls it as it is.
using ToolHandler = std::function<void()>;

// window-clear list: count, mode, window indexes. Mode 1 blanks every grid
// window not listed; any other mode blanks exactly the listed ones.
using WindowClearList = std::span<const std::uint8_t>;

// One entry of the main menu as the application hands it over: the shell
// blanks the clear list's windows when the handler returns.
struct ToolEntry {
    std::string_view title;
    ToolHandler handler;
    WindowClearList clear_list;
};

// A tool may keep one byte of its own (a count, a kind of function) here;
// 0 until its first visit ends.
struct ToolRecord {
    std::uint8_t visited = 0;
};

using GridImage = std::array<std::uint8_t, GRID_ROWS * GRID_COLUMNS>;

struct MainMenuState {
    std::span<const ToolEntry> tool_table;     // all entries, in table order
    std::array<ToolEntry, TOOL_COUNT> menu{};  // compacted: the first menu_count are offered
    int menu_count = 0;
    std::uint8_t current_tool = 0;
    std::array<ToolRecord, TOOL_COUNT> tool_records{};
    std::array<GridImage, TOOL_COUNT> save_areas{};
    bool in_tool = false;  // a tool's screen, with its message line, is shown
};

}  // namespace workbench
