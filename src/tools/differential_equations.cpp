// "Решение системы диф. уравнений": one to three equations dx/dt, dy/dt,
// dz/dt in t, x, y, z with their initial values, an interval of t and an
// accuracy. The system is integrated by the classical Runge-Kutta method at
// a fixed step chosen from the accuracy; the solution is listed in a table
// while it runs, then drawn against t and, for two equations, as the phase
// portrait y(x).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "formula/editor_keys.h"
#include "formula/evaluator.h"
#include "formula/formula_editor.h"
#include "formula/input_driver.h"
#include "shell/cp866.h"
#include "shell/glyph_codes.h"
#include "shell/key_codes.h"
#include "shell/keyboard.h"
#include "shell/main_menu.h"
#include "shell/menus.h"
#include "shell/screen_description.h"
#include "shell/text_output.h"
#include "tools/numeric/runge_kutta.h"
#include "tools/plot_table.h"
#include "tools/slot_system.h"
#include "tools/table_count.h"
#include "tools/tool_context.h"
#include "tools/tool_handlers.h"
#include "tools/tool_layout.h"
#include "tools/tool_screen_parts.h"

namespace workbench {

namespace {

using namespace tool_screen;
using numeric::MAX_EQUATIONS;

constexpr int COUNT_WINDOW = 2;
constexpr int KEY_HELP_WINDOW = 3;
constexpr int TABLE_WINDOW = 7;
constexpr std::uint8_t MESSAGE_WINDOW = 14;
constexpr int START_WINDOW = 15;  // t0
constexpr int END_WINDOW = 16;    // t1
constexpr int ACCURACY_WINDOW = 17;

// Per equation: its right-hand side's window, its initial value's, and the
// frame round the initial value, whose colour the equation's curve takes.
constexpr std::array<int, MAX_EQUATIONS> EQUATION_WINDOWS{5, 8, 12};
constexpr std::array<int, MAX_EQUATIONS> INITIAL_VALUE_WINDOWS{6, 11, 13};
constexpr std::array<int, MAX_EQUATIONS> INITIAL_VALUE_FRAMES{9, 11, 13};
constexpr int PLOT_FRAME = 19;

constexpr std::uint8_t GRID_COLOUR = 0x1F;

// The fraction d?/dt before an equation's window and "?₀ =" before its
// initial value, on the three rows of the initial value's window.
constexpr std::array<RowText, 4> equation_signs(int top, char letter) {
    const char d_letter[] = {'d', letter, 0};
    const char letter_equals[] = {letter, ' ', '=', 0};
    return {RowText(top, 2, d_letter), RowText(top + 1, 2, "__ ="), RowText(top + 2, 2, "dt"),
            RowText(top + 1, 39, letter_equals)};
}
constexpr char SMALL_ZERO[] = {static_cast<char>(SMALL_DIGIT_0), 0};

constexpr auto ODE_SCREEN = [] {
    const RunList<FrameRun> frames{
        BORDER,
        TITLE_BOX,                              // behind "Количество уравнений:"
        KEY_HELP_FRAMES,                        // also the table's box
        outline_frame(10, 8, 34, 304, 78),      // dx/dt
        outline_frame(10, 309, 41, 368, 71),    // frame 9: x0, the colour of x
        outline_frame(11, 8, 83, 304, 127),     // dy/dt
        outline_frame(11, 308, 89, 368, 120),   // frame 11: y0
        outline_frame(12, 8, 132, 304, 176),    // dz/dt
        outline_frame(12, 308, 138, 368, 169),  // frame 13: z0
        std::array{outline_frame(7, 12, 180, 209, 197), outline_frame(7, 219, 180, 354, 197),
                   filled_frame(1, 13, 181, 208, 196), filled_frame(1, 220, 181, 353, 196)},
        outline_frame(14, 10, 201, 353, 316),
        filled_frame(3, 11, 202, 352, 315),     // frame 19: the plot area
        MESSAGE_LINE_FRAMES,
    };
    const RunList<WindowRun, 24> windows{
        TITLE_WINDOW,
        KEY_HELP_TITLE_WINDOW,
        numbered(COUNT_WINDOW, grid_window(2, 2, 31, 31, GRID_COLOUR)),
        numbered(KEY_HELP_WINDOW, KEY_HELP_WINDOWS),
        numbered(EQUATION_WINDOWS[0], grid_window(5, 9, 6, 37, GRID_COLOUR)),
        numbered(INITIAL_VALUE_WINDOWS[0], grid_window(6, 8, 42, 45, GRID_COLOUR)),
        numbered(TABLE_WINDOW, grid_window(6, 44, 48, 78, GRID_COLOUR)),  // over the key help
        numbered(EQUATION_WINDOWS[1], grid_window(12, 16, 6, 37, GRID_COLOUR)),
        text_window(13, 13, 2, 10, 0x1A),   // "Интервал:"
        text_window(13, 13, 28, 36, 0x1A),  // "Точность:"
        numbered(INITIAL_VALUE_WINDOWS[1], grid_window(13, 15, 42, 45, GRID_COLOUR)),
        numbered(EQUATION_WINDOWS[2], grid_window(19, 23, 6, 37, GRID_COLOUR)),
        numbered(INITIAL_VALUE_WINDOWS[2], grid_window(20, 22, 42, 45, GRID_COLOUR)),
        numbered(MESSAGE_WINDOW, text_window(23, 23, 1, 42, 0x1E)),
        numbered(START_WINDOW, grid_window(26, 26, 15, 18, GRID_COLOUR)),
        numbered(END_WINDOW, grid_window(26, 26, 20, 24, GRID_COLOUR)),
        numbered(ACCURACY_WINDOW, grid_window(26, 26, 38, 43, GRID_COLOUR)),
    };
    const RunList<RowRun> text_rows{
        RowText(1, 9, "Количество уравнений:"_cp866),
        KEY_HELP_TITLE,
        RowText(13, 2, "Интервал:"_cp866),
        RowText(13, 28, "Точность:"_cp866),
    };
    RunList<RowRun> grid_rows{equation_signs(6, 'x'), equation_signs(13, 'y'), equation_signs(20, 'z')};
    for (const int row : {8, 15, 22}) grid_rows.add_record(RowText(row, 40, SMALL_ZERO));
    grid_rows.add_record(RowText(26, 12, "t\x17[    ;     ]"));  // t ∈ [t0; t1]
    return describe_screen_from(1, frames, windows, text_rows, grid_rows);
}();
static_assert(described_frame(ODE_SCREEN, PLOT_FRAME).colour == 3);
static_assert(described_frame(ODE_SCREEN, INITIAL_VALUE_FRAMES[0]).colour == 10);
static_assert(described_frame(ODE_SCREEN, INITIAL_VALUE_FRAMES[1]).colour == 11);
static_assert(described_frame(ODE_SCREEN, INITIAL_VALUE_FRAMES[2]).colour == 12);

// The equations, initial values, interval and accuracy stay for the next
// visit; the table is blanked.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {1, 0, TABLE_WINDOW};

constexpr WindowName WINDOW_NAMES[] = {
    {COUNT_WINDOW, 1, "count"},
    {KEY_HELP_WINDOW, 2, "key help"},
    {TABLE_WINDOW, 1, "table"},
    {EQUATION_WINDOWS[0], 1, "equation", 0},
    {EQUATION_WINDOWS[1], 1, "equation", 1},
    {EQUATION_WINDOWS[2], 1, "equation", 2},
    {INITIAL_VALUE_WINDOWS[0], 1, "initial value", 0},
    {INITIAL_VALUE_WINDOWS[1], 1, "initial value", 1},
    {INITIAL_VALUE_WINDOWS[2], 1, "initial value", 2},
    {MESSAGE_WINDOW, 1, "message"},
    {START_WINDOW, 1, "start"},
    {END_WINDOW, 1, "end"},
    {ACCURACY_WINDOW, 1, "accuracy"},
};

constexpr WindowName FRAME_NAMES[] = {
    {INITIAL_VALUE_FRAMES[0], 1, "initial value box", 0},
    {INITIAL_VALUE_FRAMES[1], 1, "initial value box", 1},
    {INITIAL_VALUE_FRAMES[2], 1, "initial value box", 2},
    {PLOT_FRAME, 1, "plot area"},
};

constexpr ToolLayout LAYOUT = ToolLayout{ODE_SCREEN, WINDOW_CLEAR_LIST, MESSAGE_WINDOW, KEY_HELP_WINDOW}
                                  .named(WINDOW_NAMES)
                                  .named_frames(FRAME_NAMES);

// ---- The table's rows: one grid row of 31 columns, a cell for t and one
// for each unknown, between full-height rules. ----

constexpr WindowRecord table_cell(int left, int right) { return grid_window(0, 0, left, right, GRID_COLOUR); }
constexpr char RULE[] = {static_cast<char>(VERTICAL_RULE), 0};

// One or two equations: t, x and y in wider cells.
constexpr auto NARROW_TABLE_ROW = describe_window_block(
    {table_cell(0, 30), table_cell(0, 7), table_cell(9, 17), table_cell(19, 30)},
    {RowText(0, 8, RULE), RowText(0, 18, RULE)});
// Three equations: t, x, y and z.
constexpr auto WIDE_TABLE_ROW = describe_window_block(
    {table_cell(0, 30), table_cell(0, 5), table_cell(7, 14), table_cell(16, 22), table_cell(24, 30)},
    {RowText(0, 6, RULE), RowText(0, 15, RULE), RowText(0, 23, RULE)});

// The pasted row's cell of t; the unknowns' cells follow it.
constexpr int TIME_CELL = 1;
constexpr std::array<char, 1 + MAX_EQUATIONS> COLUMN_LETTERS{'t', 'x', 'y', 'z'};

// How many rows of values the table shows at most: one every second grid
// row of its window, less the header's.
constexpr int TABLE_ROWS = [] {
    const WindowRecord table = described_window(ODE_SCREEN, TABLE_WINDOW);
    return (table.bottom - table.top + 1) / 2 - 1;
}();
static_assert(TABLE_ROWS == 18);

constexpr std::string_view TABLE_TITLE = "ТАБЛИЦА"_cp866;
constexpr std::string_view KEY_HELP_TITLE_TEXT = "НАЗНАЧЕНИЕ КЛАВИШ"_cp866;
constexpr std::string_view STOP_HINT = "Прервать поиск решения - ESC"_cp866;
constexpr std::string_view OTHER_VARIABLES = "Лишние переменные"_cp866;
constexpr std::string_view INTERVAL_TOO_SHORT = "Слишком маленький промежуток!"_cp866;
constexpr std::string_view INTERVAL_TOO_LONG = "Слишком большой промежуток!"_cp866;
constexpr std::string_view CANNOT_SOLVE = "Вычисление невозможно"_cp866;
constexpr std::string_view PHASE_PORTRAIT_QUESTION = "Построить фазовый портрет"_cp866;

// The value cells of t, x, y and z, found once on entry.
struct SystemVariables {
    double* t = nullptr;
    std::array<double*, MAX_EQUATIONS> unknowns{};
};

SystemVariables look_up_variables(ToolContext& workbench) {
    SystemVariables v;
    v.t = &variable_value_address(workbench, 't');
    for (int i = 0; i < MAX_EQUATIONS; ++i) v.unknowns[i] = &variable_value_address(workbench, COLUMN_LETTERS[1 + i]);
    return v;
}

// Where a pass goes on: to its next step, back to the count, or out of the tool.
enum class Next : std::uint8_t { Continue, Again, EndTool };

// Where a step of a pass leads, and what the user is told there.
struct Step {
    Next next = Next::Continue;
    std::string_view message;
};

// The number of equations, asked until it is 1, 2 or 3, greeting the user
// with `message`; nothing on Esc.
std::optional<int> ask_count(ToolContext& workbench, std::string_view message) {
    return ask_whole_number(workbench, COUNT_WINDOW, 1, MAX_EQUATIONS, message);
}

// Whether equation i names only t and the unknowns of a system of n
// equations: any other variable, y or z among them when it has no equation
// of its own, would be a value the user never gave.
bool uses_own_variables(ToolContext& workbench, int i, int n, const SystemVariables& v) {
    const FormulaRecord& equation = workbench.engine.slot(i);
    const int count = std::min<int>(equation.variable_count, MAX_FORMULA_VARIABLES);
    for (int k = 0; k < count; ++k) {
        const double* cell = &workbench.engine.value(variable_cell(equation.variables[k]));
        bool own = cell == v.t;
        for (int u = 0; u < n; ++u) own = own || cell == v.unknowns[u];
        if (!own) return false;
    }
    return true;
}

// The right-hand sides and initial values of n equations into `start`.
// Again: a foreign variable (the message says so); EndTool: Esc.
Step input_equations(ToolContext& workbench, int n, const SystemVariables& v, numeric::OdePoint& start) {
    for (int i = 0; i < n; ++i) {
        if (input_formula(workbench, EQUATION_WINDOWS[i], InputMode::Formula, FieldExit::BorderStops,
                          MenuWindow::None, i).key == KEY_ESC)
            return {Next::EndTool, {}};
        if (!uses_own_variables(workbench, i, n, v)) return {Next::Again, OTHER_VARIABLES};
        if (input_formula(workbench, INITIAL_VALUE_WINDOWS[i], InputMode::ConstantExpression, FieldExit::BorderStops,
                          MenuWindow::None, SCRATCH_SLOT, {&start.unknowns[i], nullptr}).key == KEY_ESC)
            return {Next::EndTool, {}};
    }
    return {Next::Continue, {}};
}

bool input_number(ToolContext& workbench, int win, InputMode mode, FieldExit exit, double& value,
                  std::string_view message = {}) {
    return input_formula(workbench, win, mode, exit, MenuWindow::None, SCRATCH_SLOT, {&value, nullptr}, message).key !=
           KEY_ESC;
}

// The interval and the accuracy, asked until they give a usable step, with
// t0 into `start`; nothing on Esc.
std::optional<numeric::StepPlan> input_step(ToolContext& workbench, numeric::OdePoint& start) {
    std::string_view message;
    for (;;) {
        double t0 = 0, t1 = 0;
        do {
            if (!input_number(workbench, START_WINDOW, InputMode::ConstantExpression, FieldExit::DialogField, t0,
                              std::exchange(message, {})))
                return std::nullopt;
            if (!input_number(workbench, END_WINDOW, InputMode::ConstantExpression, FieldExit::DialogField, t1))
                return std::nullopt;
        } while (!(t0 < t1));
        double accuracy = 0;
        if (!input_number(workbench, ACCURACY_WINDOW, InputMode::Decimal, FieldExit::BorderStops, accuracy))
            return std::nullopt;
        const numeric::StepPlan plan = numeric::choose_step(t0, t1, accuracy);
        switch (plan.choice) {
        case numeric::StepChoice::Usable:
            start.t = t0;
            return plan;
        case numeric::StepChoice::IntervalTooShort:
            message = INTERVAL_TOO_SHORT;
            break;
        case numeric::StepChoice::IntervalTooLong:
            message = INTERVAL_TOO_LONG;
            break;
        }
    }
}

// A table row at grid row `row` of the table window: its rules, and its
// cells as the windows after the screen's own.
void paste_table_row(ToolContext& workbench, int n, int row) {
    const WindowRecord& table = workbench.screen.window(TABLE_WINDOW);
    paste_formula(workbench.screen, n == MAX_EQUATIONS ? ScreenBytes(WIDE_TABLE_ROW) : ScreenBytes(NARROW_TABLE_ROW),
                  row, table.left, PasteMode::WindowsAndGlyphs);
}

void show_point(ToolContext& workbench, int n, const numeric::OdePoint& point) {
    show_real(workbench, TIME_CELL, point.t);
    for (int i = 0; i < n; ++i) show_real(workbench, TIME_CELL + 1 + i, point.unknowns[i]);
}

// How a run ended: the number of points kept, or nothing when it failed
// (the message says why) or was stopped by Esc (no message).
struct Integration {
    std::optional<int> kept;
    std::string_view message;
};

// Integrates, listing every P_print-th point in the table and keeping every
// P_store-th in the plot table.
Integration integrate(ToolContext& workbench, int n, const SystemVariables& v, const numeric::OdePoint& start,
                      const numeric::StepPlan& plan) {
    print_at(workbench, 1, TABLE_TITLE, 0, CENTRE, Bell::Silent);
    print_at(workbench, MESSAGE_WINDOW, STOP_HINT, 0, CENTRE, Bell::Silent);
    clear_window(workbench, TABLE_WINDOW);
    int row = workbench.screen.window(TABLE_WINDOW).top;
    paste_table_row(workbench, n, row);
    for (int k = 0; k <= n; ++k) show_char(workbench, TIME_CELL + k, COLUMN_LETTERS[k]);

    const int store_every = plan.whole_steps / PLOT_COLUMNS + 1;
    const int print_every = plan.whole_steps / TABLE_ROWS + 1;
    PlotTable& plot = workbench.plot;
    int kept = 0;
    const auto after_step = [&](int j, const numeric::OdePoint& point) {
        if (j % store_every == 0 && kept < PLOT_COLUMNS) {
            plot.rows[0].values[kept] = point.t;
            for (int i = 0; i < n; ++i) plot.rows[1 + i].values[kept] = point.unknowns[i];
            ++kept;
        }
        if (j % print_every == 0) {
            row += 2;
            paste_table_row(workbench, n, row);
            show_point(workbench, n, point);
        }
        return !(key_waiting(workbench) != 0 && read_key(workbench) == KEY_ESC);
    };

    SlotSystem equations{workbench, n, v.t, v.unknowns};
    const numeric::OdeRun run = numeric::solve_ode_system(equations, n, start, plan.step, plan.steps_made(), after_step);
    // The variables keep the last point reached, not the last stage's.
    *v.t = run.last.t;
    for (int i = 0; i < n; ++i) *v.unknowns[i] = run.last.unknowns[i];

    switch (run.end) {
    case numeric::OdeEnd::Complete: return {kept, {}};
    case numeric::OdeEnd::Failed: return {std::nullopt, CANNOT_SOLVE};
    case numeric::OdeEnd::Stopped: break;
    }
    return {std::nullopt, {}};
}

void draw_plot_frame(ToolContext& workbench) {
    draw_frame(workbench.screen, workbench.screen.frame_table[PLOT_FRAME]);
}

// The solution against t; for two equations, y against x when asked.
void plot_solution(ToolContext& workbench, int n, int kept) {
    PlotTable& plot = workbench.plot;
    for (int i = 1; i <= n; ++i) plot.rows[i].style = PlotStyle::BrokenPolyline;
    plot_table(workbench, PLOT_FRAME, n, kept, AxisLabels::Shown);
    if (n != 2 || ask_yes_no_at(workbench, MESSAGE_WINDOW, PHASE_PORTRAIT_QUESTION, 0, CENTRE, Answer::Yes) != Answer::Yes)
        return;
    // x becomes the abscissa, y the only ordinate, each with its style and colour.
    plot.rows[0] = plot.rows[1];
    plot.rows[1] = plot.rows[2];
    draw_plot_frame(workbench);
    plot_table(workbench, PLOT_FRAME, 1, kept, AxisLabels::Shown);
}

// One pass: the count (greeting the user with `message`), the equations,
// the interval and the accuracy, then the solution. Again: back to the
// count, with the message for it.
Step solve_system(ToolContext& workbench, const SystemVariables& v, std::string_view message) {
    for (int i = 0; i < MAX_EQUATIONS; ++i)
        workbench.plot.rows[1 + i].colour = workbench.screen.frame_table[INITIAL_VALUE_FRAMES[i]].colour;

    const std::optional<int> count = ask_count(workbench, message);
    if (!count) return {Next::EndTool, {}};
    const int n = *count;
    // A new count starts a new system. A first visit left before any count
    // was typed leaves 1 in the byte, which reads as one equation: harmless,
    // as no equation was typed then.
    std::uint8_t& saved = current_tool_byte(workbench);
    if (saved != n) {
        saved = static_cast<std::uint8_t>(n);
        for (int i = 0; i < MAX_EQUATIONS; ++i) {
            clear_window(workbench, INITIAL_VALUE_WINDOWS[i]);
            clear_window(workbench, EQUATION_WINDOWS[i]);
        }
    }
    clear_window(workbench, TABLE_WINDOW);
    show_editor_keys(workbench, KEY_HELP_WINDOW);
    draw_plot_frame(workbench);
    print_at(workbench, 1, KEY_HELP_TITLE_TEXT, 0, CENTRE, Bell::Silent);

    numeric::OdePoint start;
    if (const Step step = input_equations(workbench, n, v, start); step.next != Next::Continue) return step;
    const std::optional<numeric::StepPlan> plan = input_step(workbench, start);
    if (!plan) return {Next::Again, {}};
    const Integration run = integrate(workbench, n, v, start, *plan);
    if (!run.kept) return {Next::Again, run.message};
    plot_solution(workbench, n, *run.kept);
    return {Next::Again, {}};
}

}  // namespace

void ode_system_tool(ToolContext& workbench) {
    enter_tool(workbench, LAYOUT);
    const SystemVariables variables = look_up_variables(workbench);
    if (current_tool_byte(workbench) == 0) {
        // The first visit offers t ∈ [0; 5] and the accuracy 0,01.
        show_centred(workbench, START_WINDOW, "0");
        show_centred(workbench, END_WINDOW, "5");
        show_centred(workbench, ACCURACY_WINDOW, "0,01");
    }
    std::string_view message;
    for (;;) {
        const Step pass = solve_system(workbench, variables, message);
        if (pass.next != Next::Again) return;
        message = pass.message;
    }
}

constexpr ToolDefinition DIFFERENTIAL_EQUATIONS_TOOL = define_tool(ode_system_tool, LAYOUT);

}  // namespace workbench
