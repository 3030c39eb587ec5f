/*
 * Outlines one cell and later restores it from a copy of the pixels kept in the shell context.
 * There is a single copy, so each draw needs its erase, at the same row and col, before the next
 * draw.
 */
#include "shell/grid_cursor.h"

#include "shell/screen.h"
#include "shell/shell_context.h"

namespace workbench {

namespace {

constexpr std::uint8_t GRID_CURSOR_COLOUR = 12;

}  // namespace

void draw_grid_cursor(ShellContext& workbench, int row, int col) {
    Framebuffer& display = workbench.display;
    const ScreenCoordinates screen_coordinates(display);
    const int x = 8 * col, y = GRID_ROW_PIXELS * row;
    // The copy is taken before the outline, or erasing would restore the outline itself. Row 2,
    // col 3 covers pixels 24..31 by 14..27.
    workbench.grid_cursor.saved = display.save_image(x, y, x + 7, y + GLYPH_LINES - 1);
    const std::uint8_t colour = display.colour();
    display.set_colour(GRID_CURSOR_COLOUR);
    display.outline_rectangle(x, y, x + 7, y + GLYPH_LINES - 1);
    display.set_colour(colour);
}

void erase_grid_cursor(ShellContext& workbench, int row, int col) {
    Framebuffer& display = workbench.display;
    const ScreenCoordinates screen_coordinates(display);
    display.put_image(8 * col, GRID_ROW_PIXELS * row, workbench.grid_cursor.saved);
}

}  // namespace workbench
