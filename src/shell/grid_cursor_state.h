// The pixels under the grid cursor.
#pragma once

#include "platform/framebuffer.h"

namespace workbench {

struct GridCursorState {
    SavedImage saved;  // the cell's pixels under the outline
};

}  // namespace workbench
