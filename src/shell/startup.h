#pragma once

#include <span>
#include <string>

#include "shell/shell_context.h"

namespace workbench {

// The program's entry: reads the command line, switches the display and
// shows the title screen, then runs the workbench until the program end.
[[noreturn]] void start_workbench(ShellContext& workbench, std::span<const std::string> arguments);

}  // namespace workbench
