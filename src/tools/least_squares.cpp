// "Метод наименьших квадратов": the user types 4 to 20 measured points and
// sees the line and the parabola that fit them best by least squares, their
// coefficients with their signs, and a plot of the points and both curves.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "formula/evaluator.h"
#include "formula/input_driver.h"
#include "shell/cp866.h"
#include "shell/glyph_codes.h"
#include "shell/main_menu.h"
#include "shell/screen_description.h"
#include "shell/text_output.h"
#include "tools/number_table.h"
#include "tools/numeric/least_squares.h"
#include "tools/plot_table.h"
#include "tools/tool_context.h"
#include "tools/table_count.h"
#include "tools/table_tool.h"
#include "tools/tool_handlers.h"
#include "tools/tool_layout.h"
#include "tools/tool_screen_parts.h"

namespace workbench {

namespace {

using namespace tool_screen;

constexpr int COUNT_WINDOW = 5;
constexpr int LINE_WINDOWS = 9;       // a1, a0
constexpr int PARABOLA_WINDOWS = 19;  // a2, a1, a0
constexpr std::uint8_t MESSAGE_WINDOW = 30;

// Ten rows of four cells (x, y, x, y) on every third grid row from 13 on;
// the windows of a row are consecutive, the rows are not, since other
// windows stand between them in the order of their rows.
constexpr int TABLE_ROWS = 10;
constexpr int TABLE_COLUMNS = 4;
constexpr std::array<int, TABLE_ROWS> FIRST_CELL_WINDOWS{11, 15, 22, 26, 31, 35, 39, 43, 47, 51};
constexpr std::array<int, TABLE_COLUMNS> CELL_LEFT{2, 11, 20, 29};
constexpr int CELL_WIDTH = 8;

constexpr std::array<WindowRecord, TABLE_COLUMNS> table_row(int row) {
    std::array<WindowRecord, TABLE_COLUMNS> cells{};
    const int grid_row = 13 + 3 * row;
    for (int column = 0; column < TABLE_COLUMNS; ++column)
        cells[column] = grid_window(grid_row, grid_row, CELL_LEFT[column],
                                    CELL_LEFT[column] + CELL_WIDTH - 1, 0x1F);
    return cells;
}

constexpr int PLOT_FRAME = 14;
constexpr FrameRecord PLOT_AREA = filled_frame(3, 322, 179, 626, 339);

constexpr auto LEAST_SQUARES_SCREEN = [] {
    const RunList<FrameRun> frames{
        BORDER,
        outline_frame(7, 47, 12, 257, 28),    // the title
        std::array{outline_frame(7, 329, 33, 630, 136),  // the table of the two fits
                   outline_frame(7, 330, 34, 629, 135),
                   outline_frame(7, 442, 35, 442, 134),
                   outline_frame(7, 70, 41, 240, 57)},   // the count question
        std::array{outline_frame(11, 10, 59, 300, 299),  // the points, a rule between
                   outline_frame(7, 155, 60, 155, 298),  // their column pairs
                   outline_frame(7, 331, 77, 628, 77),
                   outline_frame(7, 10, 87, 299, 87),    // under the column heads
                   outline_frame(7, 331, 104, 628, 104),
                   outline_frame(7, 430, 153, 488, 168)},  // "Графики"
        outline_frame(14, 321, 178, 627, 340),
        PLOT_AREA,
        outline_frame(7, 7, 321, 312, 336),   // the message line
    };
    RunList<WindowRun, 32> windows{
        std::array{text_window(1, 1, 6, 31, 0x1A),     // the title
                   text_window(3, 3, 9, 25, 0x0B),     // "Количество точек:"
                   text_window(3, 3, 47, 49, 0x06),    // "Вид"
                   text_window(3, 3, 63, 69, 0x06),    // "Формула"
                   text_window(4, 4, 43, 54, 0x06)},   // "апроксимации"
        numbered(COUNT_WINDOW, grid_window(6, 6, 27, 28, 0x1F)),
        std::array{text_window(6, 6, 43, 50, 0x0A),    // "Линейная"
                   text_window(8, 8, 43, 54, 0x0B),    // "Квадратичная"
                   text_window(11, 11, 54, 60, 0x0B)}, // "Графики"
        numbered(LINE_WINDOWS, std::array{grid_window(12, 12, 61, 65, 0x1F),
                                          grid_window(12, 12, 68, 72, 0x1F)}),
        numbered(FIRST_CELL_WINDOWS[0], table_row(0)),
        numbered(FIRST_CELL_WINDOWS[1], table_row(1)),
        numbered(PARABOLA_WINDOWS, std::array{grid_window(16, 16, 58, 62, 0x1F),
                                              grid_window(16, 16, 66, 70, 0x1F),
                                              grid_window(16, 16, 73, 77, 0x1F)}),
        numbered(FIRST_CELL_WINDOWS[2], table_row(2)),
        numbered(FIRST_CELL_WINDOWS[3], table_row(3)),
        numbered(MESSAGE_WINDOW, text_window(23, 23, 1, 38, 0x1D)),
    };
    for (int row = 4; row < TABLE_ROWS; ++row)
        windows.add({numbered(FIRST_CELL_WINDOWS[row], table_row(row))});

    const RunList<RowRun> text_rows{
        RowText(1, 6, "Метод наименьших квадратов"_cp866), RowText(3, 9, "Количество точек:"_cp866),
        RowText(3, 47, "Вид"_cp866), RowText(3, 63, "Формула"_cp866),
        RowText(4, 43, "апроксимации"_cp866), RowText(6, 43, "Линейная"_cp866),
        RowText(8, 43, "Квадратичная"_cp866), RowText(11, 54, "Графики"_cp866)};
    RunList<RowRun> grid_rows{};
    for (int column = 0; column < TABLE_COLUMNS; ++column) {
        const int head = 5 + 9 * column;
        grid_rows.add_record(RowText(9, head, column % 2 == 0 ? "x" : "y"));
        grid_rows.add_record(RowText(10, head + 1, "i"));
    }
    // y = a1*x + a0 and y = a2*x² + a1*x + a0 around the coefficient windows.
    constexpr char SQUARE[] = {static_cast<char>(SMALL_DIGIT_0 + 2), 0};
    grid_rows.add_record(RowText(12, 59, "y="));
    grid_rows.add_record(RowText(12, 66, "*x"));
    grid_rows.add_record(RowText(16, 56, "y="));
    grid_rows.add_record(RowText(16, 63, "*x"));
    grid_rows.add_record(RowText(15, 65, SQUARE));
    grid_rows.add_record(RowText(16, 71, "*x"));
    return describe_screen_from(1, frames, windows, text_rows, grid_rows);
}();

static_assert(described_frame(LEAST_SQUARES_SCREEN, PLOT_FRAME) == PLOT_AREA,
              "the plot is drawn into the frame it names");

// The coefficients are not kept between visits; the typed points are.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {5, 0, PARABOLA_WINDOWS, PARABOLA_WINDOWS + 1,
                                              PARABOLA_WINDOWS + 2, LINE_WINDOWS, LINE_WINDOWS + 1};

// The line's coefficients a1, a0 and the parabola's a2, a1, a0 in the
// order they stand; the points' cells row by row, x y x y in each.
constexpr auto WINDOW_NAMES = [] {
    std::array<WindowName, 5 + TABLE_ROWS> names{{
        {0, 1, "title"}, {COUNT_WINDOW, 1, "count"}, {LINE_WINDOWS, 2, "line coefficient"},
        {PARABOLA_WINDOWS, 3, "parabola coefficient"}, {MESSAGE_WINDOW, 1, "message"},
    }};
    for (int row = 0; row < TABLE_ROWS; ++row)
        names[5 + row] = {FIRST_CELL_WINDOWS[row], TABLE_COLUMNS, "cell", TABLE_COLUMNS * row};
    return names;
}();

constexpr WindowName FRAME_NAMES[] = {{PLOT_FRAME, 1, "plot area"}};

constexpr ToolLayout LAYOUT = ToolLayout{LEAST_SQUARES_SCREEN, WINDOW_CLEAR_LIST, MESSAGE_WINDOW, NO_KEY_HELP}
                                  .named(WINDOW_NAMES)
                                  .named_frames(FRAME_NAMES);

constexpr int MIN_POINTS = 4;
constexpr int MAX_POINTS = 20;

constexpr std::string_view INVALID_DATA = "Недопустимые данные"_cp866;
constexpr std::string_view CANNOT_COMPUTE = "Вычисление невозможно!"_cp866;

// The plot's rows: the line, the parabola and the points joined up.
constexpr int LINE_ROW = 1;
constexpr int PARABOLA_ROW = 2;
constexpr int POINTS_ROW = 3;
constexpr std::array<std::uint8_t, 1 + PLOT_ORDINATE_ROWS> ROW_COLOURS{0, 10, 11, 12};

constexpr TableCount POINTS{COUNT_WINDOW, MIN_POINTS, MAX_POINTS};

TableShape table_shape(int n) {
    return {TABLE_ROWS, TABLE_COLUMNS, n, ArgumentSpacing::AsTyped, FirstY::Edited, MonotonicCheck::On};
}


// The sign in the window's first column and the magnitude centred after
// it. A coefficient that is 0 to the precision (a rounding remainder such
// as -2e-16) takes the sign "+": "-0" would read as a negative coefficient.
void show_coefficient(ToolContext& workbench, int win, double a) {
    WindowRecord& window = workbench.screen.window(win);
    ++window.left;
    show_real_at(workbench, win, std::fabs(a));
    --window.left;
    const bool negative = a < 0 && !(std::fabs(a) < workbench.shared.precision / 2);
    print_at(workbench, win, negative ? "-" : "+", 0, 0, Bell::Silent);
}

void clear_fits(ToolContext& workbench) {
    for (int i = 0; i < 2; ++i) clear_window(workbench, LINE_WINDOWS + i);
    for (int i = 0; i < 3; ++i) clear_window(workbench, PARABOLA_WINDOWS + i);
    // The plot of earlier data must not stand beside these.
    draw_frame(workbench.screen, workbench.screen.frame_table[PLOT_FRAME]);
}

enum class Fitting : std::uint8_t { Done, Singular, Failed };

// One fitted curve: its coefficients shown and its samples in its plot row. A fit the points cannot give
// (Singular) leaves both empty; one that fails in its arithmetic ends the whole computation.
Fitting fit_curve(ToolContext& workbench, std::span<const numeric::MeasuredPoint> points, int degree,
                  int first_window, const numeric::FitSamples& samples) {
    PlotRow& row = workbench.plot.rows[degree == 1 ? LINE_ROW : PARABOLA_ROW];
    row.values.fill(MISSING_ORDINATE);
    const numeric::PolynomialFit fit = numeric::fit_polynomial(points, degree, workbench.shared.precision);
    if (fit.outcome == numeric::FitOutcome::Failed) return Fitting::Failed;
    if (fit.outcome == numeric::FitOutcome::Singular) return Fitting::Singular;
    for (int i = 0; i < numeric::FIT_SAMPLES; ++i) {
        const double value = fit(samples.abscissae[i]);
        if (!std::isfinite(value)) return Fitting::Failed;
        row.values[i] = value;
    }
    // The highest power first.
    for (int l = 0; l <= degree; ++l)
        show_coefficient(workbench, first_window + degree - l, fit.coefficients[l]);
    return Fitting::Done;
}

std::string_view fit_and_plot(ToolContext& workbench, int n) {
    clear_fits(workbench);
    std::vector<numeric::MeasuredPoint> points;
    for (int i = 0; i < n; ++i) {
        const NumberEntry& entry = workbench.number_table.entries[i];
        points.push_back({entry.x, entry.y});
    }

    const std::optional<numeric::FitSamples> samples = numeric::sample_fit(points);
    if (!samples) return INVALID_DATA;
    PlotTable& plot = workbench.plot;
    for (int i = 0; i < numeric::FIT_SAMPLES; ++i) {
        plot.abscissae().values[i] = samples->abscissae[i];
        plot.rows[POINTS_ROW].values[i] = samples->points[i].value_or(MISSING_ORDINATE);
    }
    const Fitting line = fit_curve(workbench, points, 1, LINE_WINDOWS, *samples);
    if (line == Fitting::Failed) return INVALID_DATA;
    const Fitting parabola = fit_curve(workbench, points, 2, PARABOLA_WINDOWS, *samples);
    if (parabola == Fitting::Failed) return INVALID_DATA;
    plot.rows[LINE_ROW].style = PlotStyle::BrokenPolyline;
    plot.rows[PARABOLA_ROW].style = PlotStyle::BrokenPolyline;
    plot.rows[POINTS_ROW].style = PlotStyle::Polyline;  // the points joined by straight lines
    for (int p = 1; p <= PLOT_ORDINATE_ROWS; ++p) plot.rows[p].colour = ROW_COLOURS[p];
    plot_table(workbench, PLOT_FRAME, PLOT_ORDINATE_ROWS, numeric::FIT_SAMPLES, AxisLabels::Shown);
    // The other curve is drawn all the same.
    if (line == Fitting::Singular || parabola == Fitting::Singular) return CANNOT_COMPUTE;
    return {};
}

constexpr TableTool POINTS_TABLE{.count = POINTS, .shape = table_shape, .compute = fit_and_plot};

}  // namespace

void least_squares_tool(ToolContext& workbench) {
    enter_tool(workbench, LAYOUT);
    for (int row = 0; row < TABLE_ROWS; ++row)
        set_table_row_windows(workbench, FIRST_CELL_WINDOWS[row], TABLE_COLUMNS, row);
    run_table_tool(workbench, POINTS_TABLE);
}

constexpr ToolDefinition LEAST_SQUARES_TOOL = define_tool(least_squares_tool, LAYOUT);

}  // namespace workbench
