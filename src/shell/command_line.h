// The workbench's own command line: which tools the main menu offers, and
// an optional keystroke file.
#pragma once

#include <span>
#include <string>

#include "shell/command_line_state.h"

namespace workbench {

// Arguments beginning with "0" or "1" are tool flags, one per menu entry in
// order; the first other argument ends the scan and names the keystroke
// file, unless it begins with "+". Later arguments are ignored.
CommandLine scan_command_line(std::span<const std::string> arguments);

}  // namespace workbench
