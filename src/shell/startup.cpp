#include "shell/startup.h"

#include "shell/command_line.h"
#include "shell/keyboard.h"
#include "shell/keystroke_file.h"
#include "shell/main_menu.h"
#include "shell/title_screen.h"

namespace workbench {

void start_workbench(ShellContext& workbench, std::span<const std::string> arguments) {
    // A command line that would not do what was meant, and a keystroke file
    // that cannot be opened, are found out before the display changes.
    if (const auto refused = command_line_error(arguments)) throw ProgramEnd{false, 1, *refused};
    workbench.command_line = scan_command_line(arguments);
    std::string error;
    if (!prepare_keystroke_file(workbench, error)) throw ProgramEnd{false, 1, error};
    mark_clock(workbench);
    workbench.platform.enter_graphics_mode();
    show_title_screen(workbench.screen);
    run_main_menu(workbench);
}

}  // namespace workbench
