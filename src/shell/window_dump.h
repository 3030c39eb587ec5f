// The current screen's windows as JSON, one object a line: number, the
// owner's name for it (null when it has none), kind, rectangle in its own
// cells, colours and the text read from its cells, row by row.
#pragma once

#include <string>

#include "shell/screen.h"

namespace workbench {

std::string window_dump(const Screen& screen);

}  // namespace workbench
