// "Статистика": grouped sample data typed as class borders and class
// frequencies; the histogram, the mean, variance, standard deviation,
// coefficient of variation, skewness and excess, and then a distribution
// law fitted to the sample (distribution_laws.cpp).
#include "tools/statistics.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "formula/formula_engine.h"
#include "formula/input_driver.h"
#include "shell/cp866.h"
#include "shell/main_menu.h"
#include "shell/screen_description.h"
#include "shell/text_output.h"
#include "tools/number_table.h"
#include "tools/numeric/find_limit.h"
#include "tools/numeric/statistics.h"
#include "tools/plot_table.h"
#include "tools/table_count.h"
#include "tools/tool_context.h"
#include "tools/tool_handlers.h"
#include "tools/tool_layout.h"
#include "tools/tool_screen_parts.h"

namespace workbench {

namespace {

using namespace tool_screen;
using namespace statistics_screen;

// The table: five rows of six cells (border, frequency, three times over),
// on every third grid row.
constexpr int TABLE_ROWS = 5;
constexpr int TABLE_COLUMNS = 6;
constexpr std::array<int, TABLE_ROWS> FIRST_CELL_WINDOWS{12, 21, 30, 37, 44};
constexpr std::array<int, TABLE_ROWS> CELL_GRID_ROWS{11, 14, 17, 20, 23};
constexpr std::array<int, TABLE_COLUMNS> CELL_LEFT{1, 7, 14, 20, 27, 33};
constexpr int CELL_WIDTH = 5;

constexpr int MIN_BORDERS = 3;   // two classes
constexpr int MAX_BORDERS = 15;  // fourteen, all the cells hold

constexpr std::array<WindowRecord, TABLE_COLUMNS> table_row(int grid_row) {
    std::array<WindowRecord, TABLE_COLUMNS> cells{};
    for (int column = 0; column < TABLE_COLUMNS; ++column)
        cells[column] = grid_window(grid_row, grid_row, CELL_LEFT[column], CELL_LEFT[column] + CELL_WIDTH - 1, 0x1F);
    return cells;
}

constexpr std::array<WindowRecord, TABLE_COLUMNS> column_heads() {
    std::array<WindowRecord, TABLE_COLUMNS> heads{};
    for (int column = 0; column < TABLE_COLUMNS; ++column)
        heads[column] = text_window(3, 4, CELL_LEFT[column], CELL_LEFT[column] + CELL_WIDTH - 1, 0x1A);
    return heads;
}

constexpr FrameRecord UPPER_PLOT = filled_frame(8, 313, 47, 378, 99);
constexpr FrameRecord FIRST_CELL_COVER = filled_frame(0, 55, 77, 95, 92);
constexpr FrameRecord LOWER_PLOT = filled_frame(8, 313, 122, 379, 174);
constexpr FrameRecord HISTOGRAM_AREA = filled_frame(3, 375, 230, 633, 345);

constexpr auto STATISTICS_SCREEN = [] {
    const RunList<FrameRun> frames{
        BORDER,
        std::array{outline_frame(7, 406, 12, 609, 28),    // 2: the characteristics' title
                   outline_frame(7, 46, 13, 248, 29),     // 3: the count question
                   outline_frame(7, 231, 14, 231, 28),    // 4
                   outline_frame(7, 319, 26, 376, 43),    // 5
                   outline_frame(12, 388, 33, 629, 193),  // 6: the characteristics
                   outline_frame(7, 4, 39, 99, 179),      // 7: the table's column pairs
                   outline_frame(7, 106, 39, 204, 178),   // 8
                   outline_frame(7, 211, 39, 307, 178)},  // 9
        std::array{outline_frame(14, 312, 46, 379, 100),  // 10
                   UPPER_PLOT,                            // 11
                   outline_frame(7, 5, 73, 98, 73),       // 12: under the column heads
                   outline_frame(7, 107, 73, 202, 73),    // 13
                   outline_frame(7, 212, 73, 306, 73),    // 14
                   FIRST_CELL_COVER,                      // 15
                   outline_frame(7, 318, 104, 376, 120),  // 16
                   outline_frame(14, 312, 121, 380, 175)},  // 17
        std::array{LOWER_PLOT,                            // 18
                   outline_frame(10, 127, 181, 368, 316),  // 19: the formula area
                   outline_frame(7, 6, 194, 120, 210),    // 20: "Распределение:"
                   outline_frame(7, 393, 202, 627, 226),  // 21: "ГИСТОГРАММА" and the chi-square
                   outline_frame(11, 6, 222, 120, 308),   // 22: the law menu
                   outline_frame(7, 374, 229, 634, 346),  // 23
                   HISTOGRAM_AREA,                        // 24
                   outline_frame(11, 128, 295, 367, 295)},  // 25
        MESSAGE_LINE_FRAMES,                              // 26, 27
    };
    const RunList<WindowRun, 24> windows{
        text_window(1, 1, 6, 27, 0x0B),    // "Количество интервалов?"
        text_window(1, 1, 51, 75, 0x0B),   // "ВЫБОРОЧНЫЕ ХАРАКТЕРИСТИКИ"
        numbered(COUNT, grid_window(2, 2, 29, 30, 0x1F)),
        column_heads(),
        numbered(UPPER_CAPTION, grid_window(4, 4, 40, 46, 0x0F)),
        numbered(MEAN, std::array{grid_window(6, 6, 54, 60, 0x1F), grid_window(6, 6, 70, 76, 0x1F)}),
        numbered(FIRST_CELL_WINDOWS[0], table_row(CELL_GRID_ROWS[0])),
        numbered(DEVIATION, std::array{grid_window(11, 11, 54, 60, 0x1F), grid_window(11, 11, 70, 76, 0x1F)}),
        text_window(14, 14, 1, 14, 0x0B),  // "Распределение:"
        numbered(FIRST_CELL_WINDOWS[1], table_row(CELL_GRID_ROWS[1])),
        numbered(LOWER_CAPTION, grid_window(15, 15, 40, 46, 0x0F)),
        text_window(15, 15, 50, 60, 0x0B),  // "ГИСТОГРАММА"
        numbered(LAW_MENU, text_window(16, 21, 1, 14, 0x1E)),
        numbered(FIRST_CELL_WINDOWS[2], table_row(CELL_GRID_ROWS[2])),
        numbered(SKEWNESS, grid_window(17, 17, 55, 63, 0x1F)),
        numbered(FIRST_CELL_WINDOWS[3], table_row(CELL_GRID_ROWS[3])),
        numbered(MESSAGE, MESSAGE_LINE_WINDOW),
        numbered(FIRST_CELL_WINDOWS[4], table_row(CELL_GRID_ROWS[4])),
        numbered(EXCESS, grid_window(24, 24, 55, 63, 0x1F)),
        numbered(FORMULA_AREA, grid_window(26, 40, 16, 45, 0x1F)),
        numbered(CHI_SQUARE, grid_window(29, 30, 67, 77, 0x1F)),
        numbered(FIRST_PARAMETER - 1, std::array{grid_window(43, 43, 20, 21, 0x0F),   // its name
                                                 grid_window(43, 43, 23, 27, 0x1F),
                                                 grid_window(43, 43, 33, 34, 0x0F),   // its name
                                                 grid_window(43, 43, 36, 40, 0x1F)}),
    };
    const RunList<RowRun> text_rows{
        RowText(1, 6, "Количество интервалов?"_cp866),
        RowText(1, 51, "ВЫБОРОЧНЫЕ ХАРАКТЕРИСТИКИ"_cp866),
        RowText(3, 1, "Гра-  Попа-  Гра-  Попа-  Гра-  Попа-"_cp866),
        RowText(4, 1, "ницы  дания  ницы  дания  ницы  дания"_cp866),
        RowText(14, 1, "Распределение:"_cp866),
        RowText(15, 50, "ГИСТОГРАММА"_cp866),
    };
    // The names of the results: x̄ and D with its index b (sample), S and V,
    // A and E each barred with its index s, and X² for chi-square.
    const RunList<RowRun> grid_rows{
        std::array{RowText(5, 50, "_"), RowText(6, 50, "x"), RowText(6, 52, "="), RowText(6, 65, "D")},
        std::array{RowText(7, 66, "b"), RowText(6, 68, "=")},
        std::array{RowText(11, 50, "S"), RowText(11, 52, "="), RowText(11, 65, "V"), RowText(11, 67, "=")},
        std::array{RowText(16, 50, "_"), RowText(17, 50, "A"), RowText(18, 51, "s"), RowText(17, 53, "=")},
        std::array{RowText(23, 50, "_"), RowText(24, 50, "E"), RowText(25, 51, "s"), RowText(24, 53, "=")},
        std::array{RowText(30, 64, "X"), RowText(29, 65, "\x03"), RowText(30, 66, "=")},
    };
    return describe_screen_from(1, frames, windows, text_rows, grid_rows);
}();

static_assert(described_frame(STATISTICS_SCREEN, UPPER_PLOT_FRAME) == UPPER_PLOT);
static_assert(described_frame(STATISTICS_SCREEN, FIRST_CELL_COVER_FRAME) == FIRST_CELL_COVER);
static_assert(described_frame(STATISTICS_SCREEN, LOWER_PLOT_FRAME) == LOWER_PLOT);
static_assert(described_frame(STATISTICS_SCREEN, HISTOGRAM_FRAME) == HISTOGRAM_AREA);

// The parameters, the law's formula and every result are blanked on
// leaving; the count and the table come back.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {
    12, 0, FIRST_PARAMETER, FIRST_PARAMETER - 1, SECOND_PARAMETER, SECOND_PARAMETER - 1, FORMULA_AREA,
    CHI_SQUARE, VARIANCE, MEAN, DEVIATION, VARIATION, SKEWNESS, EXCESS};

// Two parameters at most, each name in the window before its value.
constexpr ParameterFields PARAMETER_FIELDS{2, 255, {FIRST_PARAMETER, SECOND_PARAMETER}};

// The table's cells are numbered row by row (border, frequency, three times
// over in each). The law's half of the tool writes into the same windows.
constexpr int FIXED_NAMES = 19;
constexpr auto WINDOW_NAMES = [] {
    std::array<WindowName, FIXED_NAMES + TABLE_ROWS> names{{
        {0, 1, "title"},
        {COUNT, 1, "count"},
        {COUNT + 1, TABLE_COLUMNS, "head"},
        {UPPER_CAPTION, 1, "upper plot caption"},
        {MEAN, 1, "mean"},
        {VARIANCE, 1, "variance"},
        {DEVIATION, 1, "deviation"},
        {VARIATION, 1, "variation"},
        {LOWER_CAPTION, 1, "lower plot caption"},
        {LAW_MENU, 1, "law"},
        {SKEWNESS, 1, "skewness"},
        {MESSAGE, 1, "message"},
        {EXCESS, 1, "excess"},
        {FORMULA_AREA, 1, "formula"},
        {CHI_SQUARE, 1, "chi-square"},
        {FIRST_PARAMETER - 1, 1, "parameter name", 0},
        {FIRST_PARAMETER, 1, "parameter", 0},
        {SECOND_PARAMETER - 1, 1, "parameter name", 1},
        {SECOND_PARAMETER, 1, "parameter", 1},
    }};
    for (int row = 0; row < TABLE_ROWS; ++row)
        names[FIXED_NAMES + row] = {FIRST_CELL_WINDOWS[row], TABLE_COLUMNS, "cell", TABLE_COLUMNS * row};
    return names;
}();

constexpr WindowName FRAME_NAMES[] = {
    {UPPER_PLOT_FRAME, 1, "upper plot"}, {LOWER_PLOT_FRAME, 1, "lower plot"}, {HISTOGRAM_FRAME, 1, "histogram"}};

constexpr ToolLayout LAYOUT =
    ToolLayout{STATISTICS_SCREEN, WINDOW_CLEAR_LIST, MESSAGE, NO_KEY_HELP, PARAMETER_FIELDS}
        .named(WINDOW_NAMES)
        .named_frames(FRAME_NAMES);

constexpr std::string_view INVALID_DATA = "Недопустимые исходные данные"_cp866;
constexpr std::string_view NOT_MONOTONIC = "Значения аргумента не монотонны!"_cp866;

constexpr std::array RESULT_WINDOWS{MEAN, VARIANCE, DEVIATION, VARIATION, SKEWNESS, EXCESS, CHI_SQUARE};

bool valid_borders(int n) { return n >= MIN_BORDERS && n <= MAX_BORDERS; }

// The first frequency cell has no class: it is neither cleared nor visited.
TableShape table_shape(int borders) {
    return {TABLE_ROWS, TABLE_COLUMNS, borders, ArgumentSpacing::AsTyped, FirstY::Skipped, MonotonicCheck::On};
}

void draw_screen_frame(ToolContext& workbench, int frame) {
    draw_frame(workbench.screen, workbench.screen.frame_table[frame]);
}

// The number of intervals, asked until it is one the table holds, greeting
// the user with `message`; the table mode that goes with it. Esc: nothing.
std::optional<TableMode> ask_count(ToolContext& workbench, int& borders, std::string_view message) {
    for (;;) {
        const std::optional<double> typed = input_whole_number(workbench, COUNT, std::exchange(message, {}));
        if (!typed) return std::nullopt;
        const double intervals = *typed;
        if (valid_borders(borders) && intervals == borders - 1) return TableMode::Edit;
        if (!(intervals >= MIN_BORDERS - 1 && intervals <= MAX_BORDERS - 1)) continue;
        borders = static_cast<int>(intervals) + 1;
        current_tool_byte(workbench) = static_cast<std::uint8_t>(borders);
        return TableMode::New;
    }
}

// The table, edited until its borders increase. The editor takes
// decreasing borders as monotonic, but classes run from left to right:
// refused with the same message. False on Esc.
bool enter_sample(ToolContext& workbench, int borders, TableMode mode) {
    std::string_view message;
    for (;;) {
        if (enter_number_table(workbench, table_shape(borders), mode, std::exchange(message, {})) ==
            EntryResult::Cancelled)
            return false;
        const NumberTable& table = workbench.number_table;
        if (table.entries[1].x > table.entries[0].x) return true;
        message = NOT_MONOTONIC;
        mode = TableMode::Edit;
    }
}

GroupedData typed_data(const ToolContext& workbench, int borders) {
    GroupedData data;
    const NumberTable& table = workbench.number_table;
    for (int i = 0; i < borders && i < NUMBER_TABLE_ENTRIES; ++i) {
        data.borders.push_back(table.entries[i].x);
        if (i > 0) data.frequencies.push_back(table.entries[i].y);
    }
    for (double y : data.frequencies) data.total += y;
    return data;
}

void show_result(ToolContext& workbench, int win, double value) {
    clear_window(workbench, win);
    show_real_at(workbench, win, value);
}

// The histogram and the characteristics; false, with what was shown left
// standing, when the data admit none.
bool show_sample(ToolContext& workbench, const GroupedData& data) {
    // A value left from the last table must not pass for one of this table.
    for (int win : RESULT_WINDOWS) clear_window(workbench, win);
    draw_screen_frame(workbench, HISTOGRAM_FRAME);

    // No total (or a negative frequency) is no sample: not even a histogram.
    const std::optional<numeric::SampleMoments> moments = numeric::sample_moments(data.sample());
    if (!moments) return false;
    if (!build_histogram_plot(workbench, data)) return false;
    plot_table(workbench, HISTOGRAM_FRAME, 1, PLOT_COLUMNS, AxisLabels::Shown);

    show_result(workbench, MEAN, moments->mean);
    show_result(workbench, VARIANCE, numeric::sample_variance(*moments));
    const std::optional<numeric::SampleCharacteristics> c = numeric::sample_characteristics(*moments);
    if (!c) return false;
    show_result(workbench, DEVIATION, c->deviation);
    // A sample centred on 0 has no coefficient of variation; its window
    // stays blank and the other characteristics follow.
    if (c->variation) show_result(workbench, VARIATION, *c->variation);
    show_result(workbench, SKEWNESS, c->skewness);
    show_result(workbench, EXCESS, c->excess);
    return true;
}

}  // namespace

bool build_histogram_plot(ToolContext& workbench, const GroupedData& data, const numeric::Function* law_density) {
    const std::optional<numeric::HistogramSamples> histogram = numeric::histogram_samples(data.sample(), data.total);
    if (!histogram) return false;
    PlotTable& plot = workbench.plot;
    PlotRow& density = plot.rows[2];
    for (int k = 0; k < PLOT_COLUMNS; ++k) {
        const double x = histogram->abscissae[k];
        plot.abscissae().values[k] = x;
        plot.rows[1].values[k] = histogram->heights[k].value_or(MISSING_ORDINATE);
        if (!law_density) continue;
        const std::optional<double> value = (*law_density)(x);
        if (!value) return false;
        // A pole (the gamma and Weibull laws at 0) is not drawn.
        density.values[k] = std::isfinite(*value) ? *value : MISSING_ORDINATE;
    }
    plot.rows[1].style = PlotStyle::Staircase;
    plot.rows[1].colour = 14;
    density.style = PlotStyle::BrokenPolyline;
    density.colour = 12;
    return true;
}

void statistics_tool(ToolContext& workbench) {
    enter_tool(workbench, LAYOUT);
    for (int row = 0; row < TABLE_ROWS; ++row)
        set_table_row_windows(workbench, FIRST_CELL_WINDOWS[row], TABLE_COLUMNS, row);
    // Only a count of borders the table holds is a kept table: the visited
    // byte of a first visit is 1, which would be one border and no class.
    int borders = current_tool_byte(workbench);
    if (!valid_borders(borders)) borders = 0;
    enter_number_table(workbench, table_shape(borders), TableMode::Rebuild);
    // The window fills were drawn over it.
    draw_screen_frame(workbench, FIRST_CELL_COVER_FRAME);

    std::string_view message;
    for (;;) {
        const std::optional<TableMode> mode = ask_count(workbench, borders, std::exchange(message, {}));
        if (!mode) return;
        if (!enter_sample(workbench, borders, *mode)) continue;
        const GroupedData data = typed_data(workbench, borders);
        if (!show_sample(workbench, data)) {
            message = INVALID_DATA;
            continue;
        }
        fit_distribution_law(workbench, data);
    }
}

constexpr ToolDefinition STATISTICS_TOOL = define_tool(statistics_tool, LAYOUT);

}  // namespace workbench
