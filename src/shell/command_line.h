// The workbench's own command line: which tools the main menu offers, and
// an optional keystroke file.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "shell/command_line_state.h"

namespace workbench {

// Arguments beginning with "0" or "1" are tool flags, one per menu entry in
// order, or one argument of fifteen such digits for all of them; the first
// other argument ends the scan and names the keystroke file, unless it
// begins with "+". Later arguments are ignored.
CommandLine scan_command_line(std::span<const std::string> arguments);

// Why the arguments would not do what the user meant, in one line, or
// nothing: an option the front end did not take, a group of fifteen digits
// beside other flags, or a recording name that is a number or has no
// extension (most likely a mistyped flag). Playback names are not judged.
std::optional<std::string> command_line_error(std::span<const std::string> arguments);

// Fifteen digits 0 or 1: every tool flag at once.
bool is_flag_group(const std::string& argument);

}  // namespace workbench
