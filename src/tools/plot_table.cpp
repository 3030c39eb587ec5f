#include "tools/plot_table.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "formula/evaluator.h"
#include "shell/glyph_codes.h"
#include "shell/number_text.h"
#include "tools/numeric/plot_scale.h"
#include "tools/tool_context.h"

namespace workbench {

namespace {

constexpr std::uint8_t AXIS_COLOUR = 15;
constexpr double LABEL_STEP = 0.1;

// Rounds towards minus infinity, so that a label pushed past the screen's
// left or top edge is cut there rather than moved back onto the screen.
long long floor_div(long long a, long long b) {
    const long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A grid row or column far enough off the grid to draw nothing, so that a
// caller's wild pixel position cannot overflow what follows.
int within_reach(long long cell) { return static_cast<int>(std::clamp(cell, -1000LL, 1000LL)); }

// A failed evaluation, or a table cell that could not be read back, left
// in a row is a missing ordinate.
static_assert(MISSING_ORDINATE == NO_VALUE);

// Whether a value can be drawn: a value that is not finite has no place in
// the plot, the same as a missing one.
bool present(double value) { return value != MISSING_ORDINATE && std::isfinite(value); }

// The axis is drawn only where zero lies inside the range. The ends' signs
// are compared rather than their product, which underflows to 0 for ranges
// of very small values of one sign.
bool zero_outside(const numeric::PlotRange& range) {
    return (range.low > 0 && range.high > 0) || (range.low < 0 && range.high < 0);
}

}  // namespace

void plot_table(ToolContext& workbench, int frame, int rows, int columns, AxisLabels labels) {
    const Screen& screen = workbench.screen;
    if (frame < 0 || frame >= std::min<int>(screen.frame_count, FRAME_TABLE_SIZE)) return;
    const FrameRecord area = screen.frame_table[frame];
    rows = std::clamp(rows, 0, PLOT_ORDINATE_ROWS);
    columns = std::clamp(columns, 0, PLOT_COLUMNS);
    const PlotTable& table = workbench.plot;
    const auto& abscissae = table.abscissae().values;

    numeric::PlotRange x_range, y_range;
    for (int q = 0; q < columns; ++q) x_range.include(abscissae[q]);
    for (int p = 1; p <= rows; ++p)
        for (int q = 0; q < columns; ++q)
            if (present(table.rows[p].values[q]) && std::isfinite(abscissae[q]))
                y_range.include(table.rows[p].values[q]);
    const numeric::PlotRange x = numeric::scaled_range(x_range, workbench.shared.precision);
    const numeric::PlotRange y = numeric::scaled_range(y_range, workbench.shared.precision);

    // x from the left edge at x_min; y from the top edge at y_max, downwards.
    const numeric::PlotScale x_scale(x.low, x.high, area.x2 - area.x1);
    const numeric::PlotScale y_scale(y.high, y.low, area.y2 - area.y1 - 1);
    const auto pixel_x = [&](double value) {
        return area.x1 + numeric::pixel_offset(x_scale.offset(value));
    };
    const auto pixel_y = [&](double value) {
        return area.y1 + numeric::pixel_offset(y_scale.offset(value));
    };

    Framebuffer& display = workbench.display;
    const std::uint8_t remembered_colour = display.colour();
    display.set_colour(AXIS_COLOUR);

    // The x-axis, or the bottom edge in its place; the abscissa range at its
    // ends, on the side of the axis with more room.
    int y0 = area.y2;
    VerticalSide x_label_side = VerticalSide::Above;
    if (!zero_outside(y)) {
        y0 = pixel_y(0);
        draw_segment(workbench, area.x1, y0, area.x2, y0);
        x_label_side = y0 - area.y1 < area.y2 - y0 ? VerticalSide::Below : VerticalSide::Above;
    }
    if (labels == AxisLabels::Shown) {
        draw_axis_label(workbench, x.low, area.x1, HorizontalSide::Right, y0, x_label_side);
        draw_axis_label(workbench, x.high, area.x2, HorizontalSide::Left, y0, x_label_side);
    }

    // The y-axis, or the left edge in its place; the ordinate range below
    // the top edge and above the bottom edge.
    int x0 = area.x1;
    HorizontalSide y_label_side = HorizontalSide::Right;
    if (!zero_outside(x)) {
        x0 = pixel_x(0);
        draw_segment(workbench, x0, area.y1, x0, area.y2);
        y_label_side = x0 - area.x1 > area.x2 - x0 ? HorizontalSide::Left : HorizontalSide::Right;
    }
    if (labels == AxisLabels::Shown) {
        // Where an ordinate's label would cover an abscissa's (both axes at
        // the edges, or the x-axis along one of them), it moves one text
        // line further into the plot.
        const LabelCells x_labels[] = {
            axis_label_cells(x.low, area.x1, HorizontalSide::Right, y0, x_label_side),
            axis_label_cells(x.high, area.x2, HorizontalSide::Left, y0, x_label_side)};
        const auto clear_of_x_labels = [&](double value, int y_at, VerticalSide side, int step) {
            for (int tries = 0; tries < 2; ++tries) {
                const LabelCells cells = axis_label_cells(value, x0, y_label_side, y_at, side);
                if (!cells.covers(x_labels[0]) && !cells.covers(x_labels[1])) break;
                y_at += step;
            }
            return y_at;
        };
        constexpr int TEXT_LINE = 2 * GRID_ROW_PIXELS;
        draw_axis_label(workbench, y.high, x0, y_label_side,
                        clear_of_x_labels(y.high, area.y1, VerticalSide::Below, TEXT_LINE), VerticalSide::Below);
        draw_axis_label(workbench, y.low, x0, y_label_side,
                        clear_of_x_labels(y.low, area.y2, VerticalSide::Above, -TEXT_LINE), VerticalSide::Above);
    }

    for (int p = 1; p <= rows; ++p) {
        const PlotRow& row = table.rows[p];
        display.set_colour(row.colour);
        bool pen_down = false;
        int previous_y = 0;
        for (int q = 0; q < columns; ++q) {
            const double value = row.values[q];
            if (!present(value) || !std::isfinite(abscissae[q])) {
                if (row.style == PlotStyle::BrokenPolyline) pen_down = false;
                continue;
            }
            const int point_x = pixel_x(abscissae[q]);
            const int point_y = pixel_y(value);
            if (pen_down) {
                switch (row.style) {
                    case PlotStyle::Staircase:
                        display.line_to(point_x, previous_y);
                        display.line_to(point_x, point_y);
                        break;
                    case PlotStyle::Bars:
                        draw_segment(workbench, point_x, y0, point_x, point_y);
                        break;
                    default:
                        display.line_to(point_x, point_y);
                        break;
                }
            } else {
                // A first point, and the first after a break, is only where
                // the line starts; a bar needs a point before it.
                display.move_to(point_x, point_y);
                pen_down = true;
            }
            previous_y = point_y;
        }
    }

    display.set_colour(remembered_colour);
}

namespace {

// The text of a label: the value rounded to 0.1.
std::string axis_label_text(double value) {
    double rounded = value;
    round_to_multiple(LABEL_STEP, rounded);
    // Near the largest reals the rounding overflows; such a value has no
    // tenths to round anyway.
    if (!std::isfinite(rounded)) rounded = value;
    return real_to_text(rounded);
}

}  // namespace

LabelCells axis_label_cells(double value, int x, HorizontalSide horizontal_side, int y,
                            VerticalSide vertical_side) {
    const long long length = static_cast<long long>(axis_label_text(value).size());
    const long long col = horizontal_side == HorizontalSide::Right
                              ? floor_div(x + 8LL, 8)
                              : floor_div(x - 8 * (length + 1), 8);
    const long long row = vertical_side == VerticalSide::Below ? floor_div(y + 7LL, GRID_ROW_PIXELS)
                                                               : floor_div(y - 14LL, GRID_ROW_PIXELS);
    return {row, col, col + length - 1};
}

bool LabelCells::covers(const LabelCells& other) const {
    // Rows overlap by half a glyph: labels one row apart still touch.
    const bool rows_meet = row - other.row < 2 && other.row - row < 2;
    return rows_meet && first_col <= other.last_col && other.first_col <= last_col;
}

void draw_axis_label(ToolContext& workbench, double value, int x, HorizontalSide horizontal_side,
                     int y, VerticalSide vertical_side) {
    const std::string text = axis_label_text(value);
    const LabelCells cells = axis_label_cells(value, x, horizontal_side, y, vertical_side);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        std::uint8_t code = static_cast<std::uint8_t>(c);
        if (c == '.') code = ',';
        if (c >= '0' && c <= '9') code = static_cast<std::uint8_t>(SMALL_DIGIT_0 + (c - '0'));
        workbench.screen.put_glyph_coloured(code, within_reach(cells.row),
                                            within_reach(cells.first_col + static_cast<long long>(i)),
                                            GridRecord::Forget);
    }
}

void draw_segment(ToolContext& workbench, int x1, int y1, int x2, int y2) {
    workbench.display.move_to(x1, y1);
    workbench.display.line_to(x2, y2);
}

}  // namespace workbench
