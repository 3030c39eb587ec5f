// The plot of tabulated data that several tools end with, and the drawing
// helpers it shares with the function graphs.
#pragma once

namespace workbench {

class ToolContext;

// Moves the pen to (x1, y1) and draws a line to (x2, y2) in the current
// colour, in pixels from the drawing origin.
void draw_segment(ToolContext& workbench, int x1, int y1, int x2, int y2);

}  // namespace workbench
