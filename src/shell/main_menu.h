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
