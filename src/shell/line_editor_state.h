// The line editor's text cursor and the pixels under it.
#pragma once

#include "platform/framebuffer.h"

namespace workbench {

struct TextCursorState {
    bool shown = false;
    int row = 0;
    int col = 0;
    SavedImage saved;
};

}  // namespace workbench
