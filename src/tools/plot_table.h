// The plot of tabulated data that several tools end with, and the drawing
// helpers it shares with the function graphs.
#pragma once

#include <cstdint>

namespace workbench {

class ToolContext;

// Whether the plot writes the ends of its ranges beside the axes.
enum class AxisLabels : std::uint8_t { None = 0, Shown = 1 };

// Where an axis label stands from its point: to the right or the left of x,
// below or above y.
enum class HorizontalSide : char { Right = '+', Left = '-' };
enum class VerticalSide : char { Below = '+', Above = '-' };

// Draws rows 1 .. rows of the plot table against the abscissae of row 0,
// columns 0 .. columns - 1, scaled into frame `frame` of the current screen:
// the axes where zero lies inside the ranges, optionally the ranges' ends,
// then each row in its colour and style. Missing values (MISSING_ORDINATE, or any
// value that is not finite, or a column whose abscissa is not finite) are
// not drawn and take no part in the scaling.
// The caller has drawn the empty frame; the drawing colour is restored.
// Rows are held to 0 .. 3 and columns to 0 .. 200; a frame that the current
// screen does not have draws nothing.
void plot_table(ToolContext& workbench, int frame, int rows, int columns, AxisLabels labels);

// The grid cells a label takes: one row, its first and last column (they
// may lie off the grid; drawing keeps within it).
struct LabelCells {
    long long row = 0;
    long long first_col = 0;
    long long last_col = 0;
    // Whether the two would be drawn over each other.
    bool covers(const LabelCells& other) const;
};
LabelCells axis_label_cells(double value, int x, HorizontalSide horizontal_side, int y,
                            VerticalSide vertical_side);

// Writes the value, rounded to 0.1, with a decimal comma and small digits
// beside the pixel (x, y), into the grid cells' pixels only: the character
// grid does not record it.
void draw_axis_label(ToolContext& workbench, double value, int x, HorizontalSide horizontal_side,
                     int y, VerticalSide vertical_side);

// Moves the pen to (x1, y1) and draws a line to (x2, y2) in the current
// colour, in pixels from the drawing origin.
void draw_segment(ToolContext& workbench, int x1, int y1, int x2, int y2);

}  // namespace workbench
