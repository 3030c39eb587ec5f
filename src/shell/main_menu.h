// The main menu and tool dispatch: the per-tool records and save areas, and
// the contract between the shell and a tool handler. The entries themselves
// (MainMenuState::tool_table) are the application's to hand over.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "shell/screen.h"
#include "shell/screen_description.h"
#include "shell/main_menu_state.h"

namespace workbench {

class ShellContext;

// Every tool calls this first with its own screen description.
void enter_tool_screen(ShellContext& workbench, ScreenBytes description);
// The current tool's own byte, its visited byte: 0 until its first visit
// ends, 1 after it, unless the tool keeps something of its own there (a
// count, a kind of function: any value but 0), which lasts the whole run.
std::uint8_t& current_tool_byte(ShellContext& workbench);

// The handler of "Конец работы".
void quit_program(ShellContext& workbench);

// The title wait, the setup screen when no tool is enabled, then the main
// loop for ever.
[[noreturn]] void run_main_menu(ShellContext& workbench);

// The steps of run_main_menu, each on its own for tests.
void title_wait(ShellContext& workbench);
void compact_tool_table(ShellContext& workbench);
void choose_permitted_tools(ShellContext& workbench);  // returns once an entry is enabled
[[noreturn]] void main_loop(ShellContext& workbench);

}  // namespace workbench
