#include "shell/startup.h"

#include "shell/command_line.h"
#include "shell/keyboard.h"
#include "shell/keystroke_file.h"
#include "shell/main_menu.h"
#include "shell/title_screen.h"

namespace workbench {

void start_workbench(ShellContext& workbench, std::span<const std::string> arguments) {
    workbench.command_line = scan_command_line(arguments);
    // A keystroke file that cannot be opened is found out before the display changes.
    std::string error;
    if (!prepare_keystroke_file(workbench, error)) throw ProgramEnd{false, 1, error};
    mark_clock(workbench);
    workbench.platform.enter_graphics_mode();
    show_title_screen(workbench.screen);
    run_main_menu(workbench);
}

}  // namespace workbench
