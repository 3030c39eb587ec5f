// The grid cursor: an outline around one cell of the character grid, drawn
// over the pixels it covers and taken away by putting them back.
#pragma once

#include "platform/framebuffer.h"

namespace workbench {

class Workbench;

// Cursors mark cells, which are screen positions whatever drawing origin a
// tool has set: for its lifetime this puts the origin at the screen's corner.
class ScreenCoordinates {
public:
    explicit ScreenCoordinates(Framebuffer& display)
        : display_(display), x_(display.origin_x()), y_(display.origin_y()) {
        display_.set_origin(0, 0);
    }
    ~ScreenCoordinates() { display_.set_origin(x_, y_); }
    ScreenCoordinates(const ScreenCoordinates&) = delete;
    ScreenCoordinates& operator=(const ScreenCoordinates&) = delete;

private:
    Framebuffer& display_;
    int x_, y_;
};

struct GridCursorState {
    SavedImage saved;  // the cell's pixels under the outline
};

// Keeps the pixels of the grid cell (8 x 14 at 8 col, 7 row), then outlines
// the cell in light red; the drawing colour is left as it was.
void draw_grid_cursor(Workbench& workbench, int row, int col);
// Puts the kept pixels back at the cell.
void erase_grid_cursor(Workbench& workbench, int row, int col);

}  // namespace workbench
