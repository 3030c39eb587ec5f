// The one table that the tools fill with computed numbers before they draw
// them with plot_table: a row of abscissae and up to three rows of
// ordinates, column q of every row belonging to abscissa q.
#pragma once

#include <array>
#include <cstdint>

namespace workbench {

inline constexpr int PLOT_COLUMNS = 200;
inline constexpr int PLOT_ORDINATE_ROWS = 3;  // rows 1 .. 3; row 0 holds the abscissae

// An ordinate that is missing: it is neither drawn nor scaled. The number is
// the one a failed evaluation leaves (and so a table cell that could not be
// read back), and an ordinate computed to that very value is missing too.
inline constexpr double MISSING_ORDINATE = 123456789.0;

// How a row of ordinates is drawn. Any other byte draws like Polyline.
enum class PlotStyle : std::uint8_t {
    BrokenPolyline = 0,  // a missing value lifts the pen: the line is broken there
    Staircase = 1,       // across to the new abscissa at the old height, then up or down
    Bars = 2,            // a vertical bar from the x-axis (or the bottom edge) to each value
    Polyline = 3,        // a line that passes over missing values
};

struct PlotRow {
    PlotStyle style = PlotStyle::BrokenPolyline;
    std::uint8_t colour = 0;  // drawing colour 0 .. 15
    std::array<double, PLOT_COLUMNS> values{};  // MISSING_ORDINATE where a value is missing
};

// No owner between plots: each tool fills the rows, styles and colours it
// needs right before it draws.
struct PlotTable {
    std::array<PlotRow, 1 + PLOT_ORDINATE_ROWS> rows{};

    PlotRow& abscissae() { return rows[0]; }
    const PlotRow& abscissae() const { return rows[0]; }
};

}  // namespace workbench
