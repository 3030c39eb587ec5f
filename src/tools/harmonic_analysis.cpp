// "Гармонический анализ": a function on an interval, given as a table of
// equally spaced values or as a formula in x that the tool samples, is
// expanded into the series F(x) ≈ A₀ + Σ A_k·cos(kωx + φ_k). The tool lists
// the amplitude and phase of each harmonic, draws the phase and amplitude
// spectra as bars, and the sum of as many harmonics as the user asks for
// against the samples.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "formula/evaluator.h"
#include "formula/formula_editor.h"
#include "formula/input_driver.h"
#include "shell/cp866.h"
#include "shell/glyph_codes.h"
#include "shell/main_menu.h"
#include "shell/menus.h"
#include "shell/screen_description.h"
#include "shell/text_output.h"
#include "tools/number_table.h"
#include "tools/numeric/fourier.h"
#include "tools/plot_table.h"
#include "tools/slot_function.h"
#include "tools/table_count.h"
#include "tools/tool_context.h"
#include "tools/tool_handlers.h"
#include "tools/tool_layout.h"
#include "tools/tool_screen_parts.h"

namespace workbench {

namespace {

using namespace tool_screen;

constexpr int COUNT_WINDOW = 1;
constexpr int FORMULA_MENU = 4;
constexpr int FIRST_HEAD_WINDOW = 5;
constexpr int FORMULA_WINDOW = 19;
constexpr int LOWER_END = 35;
constexpr int UPPER_END = 36;
constexpr int SAMPLED_HARMONICS_WINDOW = 44;
constexpr int CONSTANT_WINDOW = 57;
constexpr int OMEGA_WINDOW = 58;
constexpr std::uint8_t MESSAGE_WINDOW = 59;
constexpr int FIRST_LIST = 66;   // k, A_k, φ_k of harmonics 1 .. 10
constexpr int SECOND_LIST = 69;  // and of 11 .. 20
constexpr int SUMMED_WINDOW = 84;

constexpr int FORMULA_SLOT = 0;

constexpr int PHASE_FRAME = 14;
constexpr int AMPLITUDE_FRAME = 21;
constexpr int SUM_FRAME = 25;

// The table: 14 rows of six cells (x, y, x, y, x, y), every third grid row
// from row 6, its rows' windows between the others in the order of their
// grid rows.
constexpr int TABLE_ROWS = 14;
constexpr int TABLE_COLUMNS = 6;
constexpr std::array<int, TABLE_ROWS> FIRST_CELL_WINDOWS{11, 21, 29, 37, 45, 51, 60, 72, 78, 85, 91, 97, 103, 109};
constexpr std::array<int, TABLE_COLUMNS> CELL_LEFT{47, 52, 58, 63, 69, 74};
constexpr std::array<int, TABLE_COLUMNS> CELL_RIGHT{50, 56, 61, 67, 72, 78};

// The cells of one grid row (the table's row, or the heads above it); the
// x cells the editor fills by itself are grey, those typed (x0, x1 and
// every y) white on blue.
constexpr std::array<WindowRecord, TABLE_COLUMNS> cell_row(int grid_row, int table_row, bool heads) {
    std::array<WindowRecord, TABLE_COLUMNS> cells{};
    for (int column = 0; column < TABLE_COLUMNS; ++column) {
        const bool typed = column % 2 == 1 || (column == 0 && table_row < 2);
        const std::uint8_t colour = heads ? 0x0F : typed ? 0x1F : 0x8F;
        cells[column] = grid_window(grid_row, grid_row, CELL_LEFT[column], CELL_RIGHT[column], colour);
    }
    return cells;
}
constexpr std::array<WindowRecord, TABLE_COLUMNS> table_row(int row) { return cell_row(6 + 3 * row, row, false); }

constexpr char ELEMENT_OF_TEXT[] = {'x', static_cast<char>(ELEMENT_OF), '[', 0};

constexpr auto HARMONIC_ANALYSIS_SCREEN = [] {
    const RunList<FrameRun, 32> frames{
        BORDER,
        outline_frame(7, 414, 1, 576, 14),    // the number of intervals
        outline_frame(7, 4, 4, 370, 34),      // the series
        outline_frame(11, 373, 17, 634, 333), // the table, its column rules and head
        outline_frame(7, 460, 18, 460, 332),
        outline_frame(7, 548, 18, 548, 332),
        outline_frame(7, 375, 40, 633, 40),
        outline_frame(7, 150, 41, 208, 55),   // "Формула"
        outline_frame(7, 359, 41, 368, 98),   // the formula numbers
        outline_frame(7, 4, 55, 352, 92),     // the formula
        outline_frame(7, 173, 95, 354, 113),  // the interval
        outline_frame(13, 4, 97, 163, 114),   // the phase diagram
        outline_frame(13, 3, 114, 163, 164),
        filled_frame(8, 4, 115, 162, 163),
        outline_frame(7, 188, 124, 337, 142), // the number of harmonics
        outline_frame(7, 172, 150, 356, 172), // A0 and omega
        outline_frame(10, 3, 167, 163, 184),  // the amplitude diagram's caption
        outline_frame(7, 167, 174, 368, 330), // the lists of harmonics, their rules
        outline_frame(7, 267, 174, 267, 329),
        outline_frame(10, 3, 184, 163, 220),  // the amplitude diagram
        filled_frame(8, 4, 185, 162, 219),
        outline_frame(7, 168, 188, 367, 188),
        outline_frame(7, 6, 223, 142, 239),   // the harmonics to sum
        outline_frame(14, 3, 242, 163, 332),  // the sum of the series
        filled_frame(3, 4, 243, 162, 331),
        outline_frame(7, 31, 335, 344, 349),  // the message line
    };
    RunList<WindowRun, 48> windows{
        text_window(0, 0, 52, 69, 0x0B),      // "Число интервалов:"
        numbered(COUNT_WINDOW, grid_window(0, 0, 70, 71, 0x1F)),
        text_window(1, 1, 1, 21, 0x0A),       // "Гармонический анализ:"
        text_window(3, 3, 19, 25, 0x0B),      // "Формула"
        numbered(FORMULA_MENU, text_window(3, 6, 45, 45, 0x1E)),
        // The heads of the table's columns: windows no input reaches.
        numbered(FIRST_HEAD_WINDOW, cell_row(3, 0, true)),
    };
    const auto cells = [&](int row) { windows.add({numbered(FIRST_CELL_WINDOWS[row], table_row(row))}); };
    cells(0);
    windows.add({text_window(7, 7, 1, 14, 0x0B),   // "Фазовая диагр."
                 text_window(7, 7, 22, 29, 0x0B),  // "Отрезок:"
                 numbered(FORMULA_WINDOW, grid_window(8, 11, 6, 43, 0x1F)),
                 text_window(9, 9, 24, 38, 0x0B)});  // "Число гармоник:"
    cells(1);
    windows.add({text_window(11, 11, 22, 28, 0x0B),  // "Коэфф.:"
                 text_window(12, 12, 1, 12, 0x0B)}); // "Ампл. диагр."
    cells(2);
    windows.add({numbered(LOWER_END, grid_window(14, 14, 34, 37, 0x1F)),
                 numbered(UPPER_END, grid_window(14, 14, 39, 42, 0x1F))});
    cells(3);
    windows.add({text_window(16, 16, 1, 11, 0x0B),   // "Сумма ряда:"
                 numbered(SAMPLED_HARMONICS_WINDOW, grid_window(18, 18, 40, 41, 0x1F))});
    cells(4);
    cells(5);
    windows.add({numbered(CONSTANT_WINDOW, grid_window(22, 22, 33, 36, 0x1F)),
                 numbered(OMEGA_WINDOW, grid_window(22, 22, 40, 43, 0x1F)),
                 numbered(MESSAGE_WINDOW, text_window(24, 24, 4, 42, 0x1E))});
    cells(6);
    windows.add({numbered(FIRST_LIST, std::array{grid_window(27, 45, 21, 22, 0x1F),
                                                 grid_window(27, 45, 24, 27, 0x1F),
                                                 grid_window(27, 45, 29, 32, 0x1F),
                                                 grid_window(27, 45, 34, 35, 0x1F),
                                                 grid_window(27, 45, 37, 40, 0x1F),
                                                 grid_window(27, 45, 42, 45, 0x1F)})});
    cells(7);
    cells(8);
    windows.add({numbered(SUMMED_WINDOW, grid_window(32, 32, 15, 16, 0x1F))});
    for (int row = 9; row < TABLE_ROWS; ++row) cells(row);

    const RunList<RowRun> text_rows{
        RowText(0, 52, "Число интервалов:"_cp866), RowText(1, 1, "Гармонический анализ:"_cp866),
        RowText(3, 19, "Формула"_cp866),           RowText(7, 1, "Фазовая диагр."_cp866),
        RowText(7, 22, "Отрезок:"_cp866),          RowText(9, 24, "Число гармоник:"_cp866),
        RowText(11, 22, "Коэфф.:"_cp866),          RowText(12, 1, "Ампл. диагр."_cp866),
        RowText(16, 1, "Сумма ряда:"_cp866),
    };

    // The series as a pupil writes it (w stands for omega, f for phi), with
    // its indices half a line lower.
    constexpr char SERIES[] = {'F', '(', 'x', ')', static_cast<char>(0xF7), 'A', ' ', '+', ' ',
                               static_cast<char>(SUMMATION_SIGN), ' ', 'A', ' ', 'c', 'o', 's', '(',
                               'k', 'w', 'x', '+', 'f', ' ', ')', 0};
    constexpr char SERIES_INDICES[] = {static_cast<char>(SMALL_DIGIT_0), ' ', 'k', '=',
                                       static_cast<char>(SMALL_DIGIT_0 + 1), ' ', 'k', 0};
    constexpr char SMALL_ZERO[] = {static_cast<char>(SMALL_DIGIT_0), 0};
    RunList<RowRun, 32> grid_rows{
        RowText(0, 31, "n"),
        RowText(2, 22, SERIES),
        RowText(3, 28, SERIES_INDICES),
        RowText(3, 44, "k"),
    };
    for (int column = 0; column < TABLE_COLUMNS; ++column) {
        const int head = CELL_LEFT[column] + 1;
        grid_rows.add_record(RowText(3, head, column % 2 == 0 ? "x" : "y"));
        grid_rows.add_record(RowText(4, head + 1, "i"));
    }
    grid_rows.add({RowText(10, 1, "F(x)="), RowText(14, 16, "f(k)"), RowText(14, 31, ELEMENT_OF_TEXT),
                   RowText(14, 38, ";")});
    grid_rows.add({RowText(14, 43, "]"), RowText(22, 30, "A ="), RowText(22, 38, "w="),
                   RowText(23, 31, SMALL_ZERO)});
    grid_rows.add({RowText(24, 14, "A(k)"), RowText(25, 22, "k A(k) f(k)"), RowText(25, 35, "k A(k) f(k)"),
                   RowText(32, 13, "n=")});
    return describe_screen_from(1, frames, windows, text_rows, grid_rows);
}();

// The plots' frames are where the screen says.
static_assert(described_frame(HARMONIC_ANALYSIS_SCREEN, PHASE_FRAME).x1 == 4 &&
              described_frame(HARMONIC_ANALYSIS_SCREEN, PHASE_FRAME).y1 == 115);
static_assert(described_frame(HARMONIC_ANALYSIS_SCREEN, AMPLITUDE_FRAME).y1 == 185);
static_assert(described_frame(HARMONIC_ANALYSIS_SCREEN, SUM_FRAME).y1 == 243 &&
              described_frame(HARMONIC_ANALYSIS_SCREEN, SUM_FRAME).fill == 1);

// The coefficients and omega are blanked on leaving; the data stays.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {8, 0, CONSTANT_WINDOW, OMEGA_WINDOW, FIRST_LIST, FIRST_LIST + 1,
                                              FIRST_LIST + 2, SECOND_LIST, SECOND_LIST + 1, SECOND_LIST + 2};

// The two lists of harmonics (1 .. 10, 11 .. 20) are index 0 and 1 of
// their columns; the table's cells are numbered row by row, x y x y x y.
constexpr int FIXED_NAMES = 18;
constexpr auto WINDOW_NAMES = [] {
    std::array<WindowName, FIXED_NAMES + TABLE_ROWS> names{{
        {COUNT_WINDOW, 1, "count"},
        {2, 1, "title"},
        {FORMULA_MENU, 1, "formula numbers"},
        {FIRST_HEAD_WINDOW, TABLE_COLUMNS, "head"},
        {FORMULA_WINDOW, 1, "formula"},
        {LOWER_END, 1, "lower end"},
        {UPPER_END, 1, "upper end"},
        {SAMPLED_HARMONICS_WINDOW, 1, "harmonic count"},
        {CONSTANT_WINDOW, 1, "constant term"},
        {OMEGA_WINDOW, 1, "omega"},
        {MESSAGE_WINDOW, 1, "message"},
        {FIRST_LIST, 1, "harmonic", 0},
        {FIRST_LIST + 1, 1, "amplitude", 0},
        {FIRST_LIST + 2, 1, "phase", 0},
        {SECOND_LIST, 1, "harmonic", 1},
        {SECOND_LIST + 1, 1, "amplitude", 1},
        {SECOND_LIST + 2, 1, "phase", 1},
        {SUMMED_WINDOW, 1, "summed harmonics"},
    }};
    for (int row = 0; row < TABLE_ROWS; ++row)
        names[FIXED_NAMES + row] = {FIRST_CELL_WINDOWS[row], TABLE_COLUMNS, "cell", TABLE_COLUMNS * row};
    return names;
}();

constexpr WindowName FRAME_NAMES[] = {
    {PHASE_FRAME, 1, "phase diagram"}, {AMPLITUDE_FRAME, 1, "amplitude diagram"}, {SUM_FRAME, 1, "sum"}};

constexpr ToolLayout LAYOUT = ToolLayout{HARMONIC_ANALYSIS_SCREEN, WINDOW_CLEAR_LIST, MESSAGE_WINDOW, NO_KEY_HELP}
                                  .named(WINDOW_NAMES)
                                  .named_frames(FRAME_NAMES);

// One line of a list: k, A_k and φ_k over a rule.
constexpr char RULE = static_cast<char>(0xC4);
constexpr char LINE_RULES[] = {RULE, RULE, ' ', RULE, RULE, RULE, RULE, ' ', RULE, RULE, RULE, RULE, 0};
constexpr auto HARMONIC_LINE = describe_window_block(
    {
        grid_window(0, 1, 0, 11, 0x1F),
        grid_window(0, 0, 0, 1, 0x1F),   // 1: k
        grid_window(0, 0, 3, 6, 0x1F),   // 2: A_k
        grid_window(0, 0, 8, 11, 0x1F),  // 3: phi_k
    },
    {RowText(1, 0, LINE_RULES)});
constexpr int LINE_K = 1;
constexpr int LINE_AMPLITUDE = 2;
constexpr int LINE_PHASE = 3;
constexpr int LINES_PER_LIST = 10;
constexpr int LISTED_HARMONICS = 2 * LINES_PER_LIST;
constexpr int FIRST_LINE_ROW = 27;

constexpr std::string_view TABULATED_QUESTION = "Функция задана таблично"_cp866;
constexpr std::string_view CANNOT_COMPUTE = "Вычисление невозможно"_cp866;

constexpr int MIN_INTERVALS = 3;
constexpr int MAX_INTERVALS = 41;  // the 42 entries of the table's cells
constexpr int MIN_SAMPLED_HARMONICS = 10;
constexpr int MAX_SAMPLED_HARMONICS = 25;

constexpr std::uint8_t PHASE_COLOUR = 11;
constexpr std::uint8_t AMPLITUDE_COLOUR = 12;
constexpr std::uint8_t SUM_COLOUR = 12;
constexpr std::uint8_t SAMPLE_COLOUR = 14;

constexpr TableCount INTERVALS{COUNT_WINDOW, MIN_INTERVALS, MAX_INTERVALS};

TableShape table_shape(int limit) { return {TABLE_ROWS, TABLE_COLUMNS, limit, ArgumentSpacing::Equal}; }

bool input_number(ToolContext& workbench, int win, double& value) {
    return input_formula(workbench, win, InputMode::ConstantExpression, FieldExit::DialogField,
                         MenuWindow::None, SCRATCH_SLOT, {&value, nullptr}).key != KEY_ESC;
}

// ---- The answers ----

// The lists' windows, and the rule under the tenth line of each, which
// stands one row below them.
void clear_lists(ToolContext& workbench) {
    for (int win = FIRST_LIST; win < SECOND_LIST + 3; ++win) clear_window(workbench, win);
    for (int list_window : {FIRST_LIST, SECOND_LIST}) {
        const WindowRecord& list = workbench.screen.window(list_window);
        const int last_row = FIRST_LINE_ROW + 2 * (LINES_PER_LIST - 1);
        paste_formula(workbench.screen, HARMONIC_LINE, last_row, list.left, PasteMode::WindowsOnly);
        clear_window_rows(workbench, workbench.screen.window_count, 1);
    }
}

void list_harmonic(ToolContext& workbench, int k, const numeric::Harmonic& harmonic) {
    const int list = k <= LINES_PER_LIST ? FIRST_LIST : SECOND_LIST;
    const int row = FIRST_LINE_ROW + 2 * ((k - 1) % LINES_PER_LIST);
    paste_formula(workbench.screen, HARMONIC_LINE, row, workbench.screen.window(list).left,
                  PasteMode::WindowsAndGlyphs);
    show_integer(workbench, LINE_K, static_cast<std::int16_t>(k));
    show_real(workbench, LINE_AMPLITUDE, harmonic.amplitude);
    show_real(workbench, LINE_PHASE, harmonic.phase);
}

void clear_frame(ToolContext& workbench, int frame) {
    draw_frame(workbench.screen, workbench.screen.frame_table[frame]);
}

// The phase and the amplitude spectra as bars over k = 0 .. H; the
// amplitude bar of k = 0 is the constant term A0. The bars stand half a
// step inside the frame's edges, after a zero at the left margin: a first
// column gets no bar, so without it A0 would have none, and the zero puts
// the bars' foot at 0 rather than at the smallest of them.
void draw_spectra(ToolContext& workbench, const numeric::FourierSeries& series) {
    for (int frame : {SUM_FRAME, AMPLITUDE_FRAME, PHASE_FRAME}) clear_frame(workbench, frame);
    PlotTable& plot = workbench.plot;
    const int highest = series.highest();
    const int columns = highest + 3;
    auto& k_row = plot.abscissae().values;
    PlotRow& bars = plot.rows[1];
    bars.style = PlotStyle::Bars;
    k_row[0] = -0.5;
    bars.values[0] = 0;
    k_row[highest + 2] = highest + 0.5;
    bars.values[highest + 2] = MISSING_ORDINATE;
    const auto bar_values = [&](auto value_of) {
        for (int k = 0; k <= highest; ++k) {
            k_row[k + 1] = k;
            bars.values[k + 1] = value_of(series.harmonics[static_cast<std::size_t>(k)], k);
        }
    };
    bar_values([](const numeric::Harmonic& h, int) { return h.phase; });
    bars.colour = PHASE_COLOUR;
    plot_table(workbench, PHASE_FRAME, 1, columns, AxisLabels::None);
    bar_values([&](const numeric::Harmonic& h, int k) { return k == 0 ? series.constant : h.amplitude; });
    bars.colour = AMPLITUDE_COLOUR;
    plot_table(workbench, AMPLITUDE_FRAME, 1, columns, AxisLabels::None);
}

// The sum of the first m harmonics across the whole period, one column a
// pixel of the frame, and the samples joined through it.
void draw_sum(ToolContext& workbench, const numeric::FourierSeries& series, int m, std::span<const double> x,
              std::span<const double> y) {
    const FrameRecord& area = workbench.screen.frame_table[SUM_FRAME];
    const int steps = std::min(area.x2 - area.x1 + 1, PLOT_COLUMNS - 1);
    PlotTable& plot = workbench.plot;
    const double first = x.front();
    const double step = (x.back() - first) / steps;
    const std::vector<std::optional<double>> samples = numeric::samples_on_grid(x, y, steps);
    for (int i = 0; i <= steps; ++i) {
        const double t = first + i * step;
        plot.abscissae().values[i] = t;
        plot.rows[1].values[i] = numeric::partial_sum(series, m, t);
        plot.rows[2].values[i] = samples[static_cast<std::size_t>(i)].value_or(MISSING_ORDINATE);
    }
    plot.rows[1].style = PlotStyle::BrokenPolyline;
    plot.rows[1].colour = SUM_COLOUR;
    plot.rows[2].style = PlotStyle::Polyline;
    plot.rows[2].colour = SAMPLE_COLOUR;
    plot_table(workbench, SUM_FRAME, 2, steps + 1, AxisLabels::Shown);
}

// Expands the samples in entries 0 .. n of the table, shows the series and
// its spectra, and draws the sum of as many harmonics as the user asks for.
// False, with nothing shown, when the series cannot be computed.
bool expand_and_show(ToolContext& workbench, int n) {
    std::vector<double> x, y;
    for (int i = 0; i <= n; ++i) {
        x.push_back(workbench.number_table.entries[static_cast<std::size_t>(i)].x);
        y.push_back(workbench.number_table.entries[static_cast<std::size_t>(i)].y);
    }
    const std::optional<numeric::FourierSeries> series =
        numeric::fourier_series(x, y, workbench.shared.precision);
    if (!series) return false;

    clear_window(workbench, OMEGA_WINDOW);
    show_real_at(workbench, OMEGA_WINDOW, series->omega);
    clear_lists(workbench);
    clear_window(workbench, CONSTANT_WINDOW);
    show_real_at(workbench, CONSTANT_WINDOW, series->constant);
    // Harmonics above 20 are drawn in the spectra but not listed.
    const int highest = series->highest();
    for (int k = 1; k <= std::min(highest, LISTED_HARMONICS); ++k)
        list_harmonic(workbench, k, series->harmonics[static_cast<std::size_t>(k)]);
    draw_spectra(workbench, *series);

    const std::optional<int> m = ask_whole_number(workbench, SUMMED_WINDOW, 0, highest);
    if (!m) return true;
    draw_sum(workbench, *series, *m, x, y);
    return true;
}

// ---- The two ways ----

// A cell the rebuild could not read back has no value to expand.
bool table_has_values(const ToolContext& workbench, int n) {
    for (int i = 0; i <= n; ++i) {
        const NumberEntry& entry = workbench.number_table.entries[static_cast<std::size_t>(i)];
        if (entry.x == UNREADABLE_CELL || entry.y == UNREADABLE_CELL) return false;
    }
    return true;
}

void tabulated_way(ToolContext& workbench, int& n) {
    std::string_view message;
    for (;;) {
        const std::optional<TableMode> mode = ask_table_count(workbench, INTERVALS, n, message);
        if (!mode) return;
        // The formula way writes its samples into the entries: the table is
        // read back from its cells before it is edited.
        enter_number_table(workbench, table_shape(0), TableMode::Rebuild);
        if (enter_number_table(workbench, table_shape(n + 1), *mode) == EntryResult::Cancelled) return;
        if (table_has_values(workbench, n) && expand_and_show(workbench, n)) return;
        message = CANNOT_COMPUTE;
    }
}

void sampled_way(ToolContext& workbench, double& x) {
    std::string_view message;
    for (;;) {
        if (input_formula(workbench, FORMULA_WINDOW, InputMode::Formula, FieldExit::BorderStops,
                          menu_in_window(FORMULA_MENU), FORMULA_SLOT, {}, std::exchange(message, {})).key == KEY_ESC)
            return;
        double a = 0, b = 0;
        do {
            if (!input_number(workbench, LOWER_END, a)) return;
            if (!input_number(workbench, UPPER_END, b)) return;
        } while (!(a < b));
        const std::optional<int> k =
            ask_whole_number(workbench, SAMPLED_HARMONICS_WINDOW, MIN_SAMPLED_HARMONICS, MAX_SAMPLED_HARMONICS);
        if (!k) return;
        // The formula's other variables keep the values they have.
        const int n = 2 * *k;
        const std::optional<numeric::Samples> samples =
            numeric::sample_function(slot_many_function(workbench, FORMULA_SLOT, x), a, b, n);
        if (samples) {
            // Into the table's entries, not shown in its cells.
            for (int i = 0; i <= n; ++i)
                workbench.number_table.entries[static_cast<std::size_t>(i)] = {
                    samples->x[static_cast<std::size_t>(i)], samples->y[static_cast<std::size_t>(i)]};
            if (expand_and_show(workbench, n)) return;
        }
        // Back at the formula, whose editor shows why at once.
        message = CANNOT_COMPUTE;
    }
}

}  // namespace

void harmonic_analysis_tool(ToolContext& workbench) {
    enter_tool(workbench, LAYOUT);
    for (int row = 0; row < TABLE_ROWS; ++row)
        set_table_row_windows(workbench, FIRST_CELL_WINDOWS[row], TABLE_COLUMNS, row);
    // The rule under a tenth harmonic is outside the cleared windows.
    clear_lists(workbench);
    // Only a count the table holds is a kept table: the visited byte of a
    // first visit is 1, and a table of one interval is none.
    int n = kept_table_count(workbench, INTERVALS);
    double& x = variable_value_address(workbench, 'x');
    enter_number_table(workbench, table_shape(0), TableMode::Rebuild);

    Answer tabulated = Answer::Yes;
    for (;;) {
        const Answer answer = ask_yes_no_at(workbench, MESSAGE_WINDOW, TABULATED_QUESTION, 0, CENTRE, tabulated);
        if (answer == Answer::Cancelled) return;
        tabulated = answer;
        if (tabulated == Answer::Yes)
            tabulated_way(workbench, n);
        else
            sampled_way(workbench, x);
    }
}

constexpr ToolDefinition HARMONIC_ANALYSIS_TOOL = define_tool(harmonic_analysis_tool, LAYOUT);

}  // namespace workbench
