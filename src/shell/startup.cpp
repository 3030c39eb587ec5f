#include "shell/startup.h"

#include "shell/title_screen.h"

namespace workbench {

void start_workbench(Workbench& workbench, std::span<const std::string> arguments) {
    workbench.command_line = scan_command_line(arguments);
    workbench.platform.enter_graphics_mode();
    show_title_screen(workbench.screen);
    workbench.platform.idle();
    // The title stays until a key is pressed.
    workbench.platform.read_key_byte();
    workbench.end_program();
}

}  // namespace workbench
