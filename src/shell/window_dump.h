// The current screen's windows as JSON, one object a line: number, the
// owner's name for it (null when it has none), kind, rectangle in its own
// cells, colours and the text read from its cells, row by row. After them
// the frames the owner named (plot areas, axes): frame number, name, fill,
// colour and rectangle in pixels.
#pragma once

#include <string>

#include "shell/screen.h"

namespace workbench {

// For the page's screen reader each named window also carries its label,
// the user's word for it (UTF-8).
enum class SpokenLabels { Omitted, Included };

std::string window_dump(const Screen& screen, SpokenLabels labels = SpokenLabels::Omitted);

}  // namespace workbench
