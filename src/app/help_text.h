// What `workbench --help` prints: the options, then the tool flags with the
// main-menu entry each one offers, then the keystroke file.
#pragma once

#include <string>

namespace workbench {

std::string help_text();

}  // namespace workbench
