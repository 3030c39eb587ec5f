// The grid cursor: an outline around one cell of the character grid, drawn
// over the pixels it covers and taken away by putting them back.
#pragma once

#include "platform/framebuffer.h"
#include "shell/screen_coordinates.h"
#include "shell/grid_cursor_state.h"

namespace workbench {

class ShellContext;

// Keeps the pixels of the grid cell (8 x 14 at 8 col, 7 row), then outlines
// the cell in light red; the drawing colour is left as it was.
void draw_grid_cursor(ShellContext& workbench, int row, int col);
// Puts the kept pixels back at the cell.
void erase_grid_cursor(ShellContext& workbench, int row, int col);

}  // namespace workbench
