// "Построение графиков функций": the user chooses how the function is given
// (y = F(x), polar r(f), or parametric x(t), y(t)), writes it, gives its
// parameters and, for the polar and parametric kinds, the argument's
// interval, chooses the scale by sliding a unit mark along the x-axis, and
// sees the curve. Several curves can share one picture, each in the next
// colour.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "formula/evaluator.h"
#include "formula/formula_editor.h"
#include "formula/input_driver.h"
#include "shell/cp866.h"
#include "shell/glyph_codes.h"
#include "shell/grid_cursor.h"
#include "shell/keyboard.h"
#include "shell/main_menu.h"
#include "shell/menus.h"
#include "shell/text_output.h"
#include "tools/function_kind.h"
#include "tools/numeric/curve.h"
#include "tools/plot_table.h"
#include "tools/slot_function.h"
#include "tools/tool_context.h"
#include "tools/tool_handlers.h"
#include "tools/tool_layout.h"
#include "tools/tool_screen_parts.h"

namespace workbench {

namespace {

using numeric::FunctionKind;
using namespace tool_screen;

constexpr int KIND_MENU = 2;
constexpr int FIRST_MENU = 3;        // F1/F2 formula numbers of the first formula
constexpr int FIRST_FORMULA = 4;
constexpr int TOP_LABEL = 5;         // the scale at the top of the y-axis
constexpr int FIRST_LABEL = 6;       // "F(x)", "r(f)" or "x(t)"
constexpr int ARGUMENT_WINDOW = 7;   // the argument's letter inside that label
constexpr int SECOND_MENU = 8;
constexpr int SECOND_FORMULA = 10;   // y(t)
constexpr std::uint8_t MESSAGE_WINDOW = 12;
constexpr int SECOND_LABEL = 13;     // "y(t)"
constexpr int SECOND_ARGUMENT = 14;  // the letter inside "y(t)"
constexpr int UNIT_MARK = 15;        // where the unit mark starts
constexpr int LEFT_LABEL = 16;
constexpr int RIGHT_LABEL = 17;
constexpr int FIRST_PARAMETER = 18;
constexpr int INTERVAL_WINDOW = 22;  // the interval template is pasted here
constexpr int BOTTOM_LABEL = 23;

constexpr int FIRST_SLOT = 0;   // F(x), r(f) or x(t)
constexpr int SECOND_SLOT = 1;  // y(t)

// The graph area and its axes, by their places in the frame list.
constexpr int GRAPH_AREA_FRAME = 8;
constexpr int Y_AXIS_FRAME = 9;
constexpr int X_AXIS_FRAME = 15;
constexpr FrameRecord GRAPH_AREA = filled_frame(3, 269, 34, 633, 337);
constexpr FrameRecord Y_AXIS = outline_frame(15, 451, 34, 451, 337);
constexpr FrameRecord X_AXIS = outline_frame(15, 269, 186, 632, 186);

constexpr auto FUNCTION_GRAPHS_SCREEN = describe_screen(
    1,
    {
        BORDER,
        outline_frame(7, 102, 11, 177, 29),
        filled_frame(1, 103, 12, 176, 28),   // behind "ФУНКЦИЯ"
        outline_frame(7, 406, 12, 481, 28),  // around "ГРАФИКИ"
        outline_frame(15, 481, 28, 481, 28),
        outline_frame(14, 268, 33, 634, 338),
        outline_frame(7, 7, 34, 248, 120),   // the first formula
        GRAPH_AREA,
        Y_AXIS,
        outline_frame(7, 253, 53, 264, 113),
        filled_frame(1, 254, 54, 263, 112),  // its formula-number column
        outline_frame(7, 7, 132, 248, 218),  // the second formula
        outline_frame(7, 253, 151, 264, 211),
        filled_frame(1, 254, 152, 263, 210), // its formula-number column
        X_AXIS,
        outline_frame(7, 59, 222, 221, 239),
        filled_frame(1, 60, 223, 220, 238),  // behind "ЗНАЧЕНИЯ ПАРАМЕТРОВ"
        outline_frame(7, 15, 244, 128, 274), // the two parameters
        outline_frame(7, 135, 244, 256, 274),
        outline_frame(7, 12, 292, 257, 310),
        filled_frame(1, 13, 293, 256, 309),  // the interval
        outline_frame(7, 6, 319, 265, 338),
        filled_frame(1, 7, 320, 264, 337),   // behind the message line
    },
    {
        text_window(1, 1, 13, 21, 0x1B),     // caption "ФУНКЦИЯ"
        text_window(1, 1, 52, 58, 0x0B),     // caption "ГРАФИКИ"
        numbered(KIND_MENU, text_window(4, 6, 6, 30, 0x1E)),
        numbered(FIRST_MENU, text_window(4, 7, 32, 32, 0x1E)),
        numbered(FIRST_FORMULA, grid_window(5, 15, 6, 30, 0x1F)),
        numbered(TOP_LABEL, grid_window(5, 5, 57, 60, 0x8F)),
        numbered(FIRST_LABEL, grid_window(10, 10, 1, 4, 0x0F)),
        numbered(ARGUMENT_WINDOW, grid_window(10, 10, 3, 3, 0x0F)),
        numbered(SECOND_MENU, text_window(11, 14, 32, 32, 0x1E)),
        text_window(16, 16, 8, 26, 0x1B),    // caption "ЗНАЧЕНИЯ ПАРАМЕТРОВ"
        numbered(SECOND_FORMULA, grid_window(19, 29, 6, 30, 0x1F)),
        text_window(21, 21, 2, 13, 0x1A),    // caption "Промежуток:"
        numbered(MESSAGE_WINDOW, text_window(23, 23, 1, 32, 0x1E)),
        numbered(SECOND_LABEL, grid_window(24, 24, 1, 4, 0x0F)),
        numbered(SECOND_ARGUMENT, grid_window(24, 24, 3, 3, 0x0F)),
        numbered(UNIT_MARK, grid_window(24, 24, 63, 63, 0x5F)),
        numbered(LEFT_LABEL, grid_window(27, 27, 34, 38, 0x8F)),
        numbered(RIGHT_LABEL, grid_window(27, 27, 75, 78, 0x8F)),
        numbered(FIRST_PARAMETER, grid_window(35, 37, 5, 15, 0x1F)),
        grid_window(35, 37, 20, 31, 0x1F),   // value of parameter 2
        grid_window(36, 37, 2, 3, 0x0F),     // names of parameters 1, 2
        grid_window(36, 37, 17, 18, 0x0F),
        numbered(INTERVAL_WINDOW, grid_window(42, 42, 14, 31, 0x1F)),
        numbered(BOTTOM_LABEL, grid_window(46, 46, 57, 61, 0x8F)),
    },
    {
        RowText(1, 14, "ФУНКЦИЯ"_cp866),
        RowText(1, 52, "ГРАФИКИ"_cp866),
        RowText(16, 8, "ЗНАЧЕНИЯ ПАРАМЕТРОВ"_cp866),
        RowText(21, 2, "Промежуток:"_cp866),
    },
    {
        RowText(5, 32, "\x4E"),  // over the formula-number menus
        RowText(19, 32, "\x4E"),
        RowText(10, 5, "="),
        RowText(24, 5, "="),
    });

static_assert(described_frame(FUNCTION_GRAPHS_SCREEN, GRAPH_AREA_FRAME) == GRAPH_AREA);
static_assert(described_frame(FUNCTION_GRAPHS_SCREEN, Y_AXIS_FRAME) == Y_AXIS);
static_assert(described_frame(FUNCTION_GRAPHS_SCREEN, X_AXIS_FRAME) == X_AXIS);

// The formulas, their labels and the interval stay for the next visit;
// every other grid window is blanked.
constexpr std::uint8_t WINDOW_CLEAR_LIST[] = {7, 1, FIRST_FORMULA, SECOND_FORMULA, FIRST_LABEL,
                                              SECOND_LABEL, ARGUMENT_WINDOW, SECOND_ARGUMENT,
                                              INTERVAL_WINDOW};

constexpr ParameterFields PARAMETER_FIELDS{2, 2, {FIRST_PARAMETER, FIRST_PARAMETER + 1}};

// The first formula and its windows are index 0, the second (y(t)) index 1.
constexpr WindowName WINDOW_NAMES[] = {
    {0, 2, "caption"},  // "ФУНКЦИЯ", "ГРАФИКИ"
    {KIND_MENU, 1, "kind"},
    {FIRST_MENU, 1, "formula numbers", 0},
    {FIRST_FORMULA, 1, "formula", 0},
    {TOP_LABEL, 1, "top scale"},
    {FIRST_LABEL, 1, "label", 0},
    {ARGUMENT_WINDOW, 1, "argument", 0},
    {SECOND_MENU, 1, "formula numbers", 1},
    {SECOND_FORMULA, 1, "formula", 1},
    {MESSAGE_WINDOW, 1, "message"},
    {SECOND_LABEL, 1, "label", 1},
    {SECOND_ARGUMENT, 1, "argument", 1},
    {UNIT_MARK, 1, "unit mark"},
    {LEFT_LABEL, 1, "left scale"},
    {RIGHT_LABEL, 1, "right scale"},
    {FIRST_PARAMETER, 2, "parameter"},
    {FIRST_PARAMETER + 2, 2, "parameter name"},
    {INTERVAL_WINDOW, 1, "interval"},
    {BOTTOM_LABEL, 1, "bottom scale"},
};

constexpr WindowName FRAME_NAMES[] = {
    {GRAPH_AREA_FRAME, 1, "graph area"}, {Y_AXIS_FRAME, 1, "y-axis"}, {X_AXIS_FRAME, 1, "x-axis"}};

constexpr ToolLayout LAYOUT = ToolLayout{FUNCTION_GRAPHS_SCREEN, WINDOW_CLEAR_LIST, MESSAGE_WINDOW,
                                         NO_KEY_HELP, PARAMETER_FIELDS}
                                  .named(WINDOW_NAMES)
                                  .named_frames(FRAME_NAMES);

// The interval of the polar and parametric argument, pasted at window 22:
// the argument's letter (window 1) ∈ [lower end (2), upper end (3)].
constexpr int INTERVAL_LETTER = 1;
constexpr int INTERVAL_LOWER = 2;
constexpr int INTERVAL_UPPER = 3;
constexpr auto INTERVAL_TEMPLATE = describe_window_block(
    {
        grid_window(0, 0, 0, 15, 0x1F),
        grid_window(0, 0, 2, 2, 0x1F),
        grid_window(0, 0, 6, 9, 0x1F),
        grid_window(0, 0, 11, 14, 0x1F),
    },
    {
        RowText(0, 3, "\x17"),  // the element sign
        RowText(0, 5, "["),
        RowText(0, 10, ","),
        RowText(0, 15, "]"),
    });

constexpr std::array<std::string_view, 3> KIND_TITLES{
    "Уравнение вида y=F(x)"_cp866,
    "Полярные уравнения"_cp866,
    "Параметрические уравнения"_cp866,
};

// The curves of one picture take these colours in turn, the first 10.
constexpr std::array<std::uint8_t, 7> CURVE_COLOURS{9, 10, 11, 12, 13, 14, 15};

constexpr std::string_view TOO_MANY_PARAMETERS = "Слишком много параметров!"_cp866;
constexpr std::string_view CHOOSE_SCALE = "Выберите масштаб и нажмите Enter"_cp866;
constexpr std::string_view COMBINE_GRAPHS = "Совместить графики"_cp866;

// The tool's own byte keeps the kind as kind + 1 across visits; a visit
// left before any kind was chosen keeps NO_KIND_YET, since the main menu
// turns 0 into 1 (which would read as y = F(x), whose label was never drawn).
constexpr std::uint8_t NO_KIND_YET = 4;

std::optional<FunctionKind> kept_kind(std::uint8_t byte) {
    if (byte >= 1 && byte <= 3) return static_cast<FunctionKind>(byte - 1);
    return std::nullopt;
}

// The graph area in pixels: the origin where the axes cross, and the room
// on each side of it.
struct GraphArea {
    int origin_x = 0;
    int origin_y = 0;
    int half_width = 0;
    int half_height = 0;
    int right_edge = 0;
};

GraphArea graph_area(const Screen& screen) {
    const FrameRecord& area = screen.frame_table[GRAPH_AREA_FRAME];
    GraphArea g;
    g.origin_x = screen.frame_table[Y_AXIS_FRAME].x1;
    g.origin_y = screen.frame_table[X_AXIS_FRAME].y1;
    g.half_width = area.x2 - g.origin_x;
    g.half_height = g.origin_y - area.y1;
    g.right_edge = area.x2;
    return g;
}

void set_up_interval_template(ToolContext& workbench, PasteMode mode) {
    const WindowRecord& at = workbench.screen.window(INTERVAL_WINDOW);
    paste_formula(workbench.screen, INTERVAL_TEMPLATE, at.top, at.left, mode);
}

std::uint8_t letter_in(const ToolContext& workbench, int win) {
    const WindowRecord& w = workbench.screen.window(win);
    return workbench.screen.grid_cell(w.top, w.left);
}

// A new kind: its labels, its interval template with 0 and 2π, and empty formulas.
void show_kind(ToolContext& workbench, FunctionKind kind) {
    clear_window(workbench, FIRST_LABEL);
    clear_window(workbench, SECOND_LABEL);
    clear_window(workbench, INTERVAL_WINDOW);
    char letter = 'x';
    switch (kind) {
    case FunctionKind::Explicit: show_centred(workbench, FIRST_LABEL, "F(x)"); break;
    case FunctionKind::Polar:
        show_centred(workbench, FIRST_LABEL, "r(f)");
        letter = 'f';
        break;
    case FunctionKind::Parametric:
        show_centred(workbench, FIRST_LABEL, "x(t)");
        show_centred(workbench, SECOND_LABEL, "y(t)");
        letter = 't';
        break;
    }
    if (kind != FunctionKind::Explicit) {
        set_up_interval_template(workbench, PasteMode::WindowsAndGlyphs);
        show_integer(workbench, INTERVAL_LOWER, 0);
        show_text(workbench, INTERVAL_UPPER, std::string_view{"2\x70"});  // 2π
        show_char(workbench, INTERVAL_LETTER, letter);
    }
    clear_window(workbench, FIRST_FORMULA);
    clear_window(workbench, SECOND_FORMULA);
}

// Slot 1's variables join slot 0's list, so that the parameters of both
// are asked for; false when together they are more than a list holds.
bool merge_second_formula_variables(FormulaEngineState& engine) {
    FormulaRecord& first = engine.slot(FIRST_SLOT);
    const FormulaRecord& second = engine.slot(SECOND_SLOT);
    std::array<std::uint16_t, MAX_FORMULA_VARIABLES> merged = first.variables;
    int count = std::min<int>(first.variable_count, MAX_FORMULA_VARIABLES);
    for (int i = 0; i < std::min<int>(second.variable_count, MAX_FORMULA_VARIABLES); ++i) {
        const std::uint16_t variable = second.variables[i];
        bool known = false;
        for (int j = 0; j < count; ++j) known = known || merged[j] == variable;
        if (known) continue;
        if (count == MAX_FORMULA_VARIABLES) return false;
        merged[count++] = variable;
    }
    first.variables = merged;
    first.variable_count = static_cast<std::uint8_t>(count);
    return true;
}

// The scale: the half-range R in units on both axes, and the pixels of one unit.
struct Scale {
    double range = 1;
    int unit_pixels = 1;
};

void show_scale_labels(ToolContext& workbench, double range) {
    for (int win : {RIGHT_LABEL, TOP_LABEL, LEFT_LABEL, BOTTOM_LABEL}) clear_window(workbench, win);
    double shown = range;
    round_to_multiple(0.1, shown);
    const double negative = -shown;
    show_real_at(workbench, RIGHT_LABEL, shown);
    show_real_at(workbench, TOP_LABEL, shown);
    show_real_at(workbench, LEFT_LABEL, negative);
    show_real_at(workbench, BOTTOM_LABEL, negative);
}

// The unit mark slides along the x-axis with the arrows; Enter takes the
// scale it gives, Esc gives none.
std::optional<Scale> choose_scale(ToolContext& workbench, const GraphArea& area) {
    print_at(workbench, workbench.shared.message_window, CHOOSE_SCALE, 0, CENTRE, Bell::Silent);
    Screen& screen = workbench.screen;
    const WindowRecord mark = screen.window(UNIT_MARK);
    const int row = mark.top;
    int col = mark.left;
    for (;;) {
        screen.colour_word = make_colour_word(colour_word_character(screen.colour_word),
                                              window_foreground(mark), window_background(mark));
        draw_grid_cursor(workbench, row, col);
        screen.put_glyph('1', row, col);
        const Scale scale{static_cast<double>(area.half_width) / (8 * col - area.origin_x),
                          8 * col - area.origin_x};
        show_scale_labels(workbench, scale.range);
        const KeyCode key = read_key(workbench);
        screen.colour_word = make_colour_word(colour_word_character(screen.colour_word),
                                              window_foreground(mark), window_background(mark));
        screen.put_glyph(BLANK, row, col);
        erase_grid_cursor(workbench, row, col);
        switch (key) {
        case KEY_ENTER: return scale;
        case KEY_ESC: return std::nullopt;
        case KEY_LEFT:
            if (8 * col - 8 > area.origin_x) --col;
            break;
        case KEY_RIGHT:
            if (8 * col + 16 <= area.right_edge) ++col;
            break;
        default: break;
        }
    }
}

// The tick marks of the units on both axes, in the axes' colour; the y
// ticks are closer, as the screen's pixels are taller than wide.
void draw_ticks(ToolContext& workbench, const GraphArea& area, const Scale& scale) {
    Framebuffer& display = workbench.display;
    display.set_colour(workbench.screen.frame_table[Y_AXIS_FRAME].colour);
    display.set_origin(area.origin_x, area.origin_y);
    for (int d = scale.unit_pixels; d <= area.half_width; d += scale.unit_pixels) {
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) display.plot(sx * d, sy);
        const int e = static_cast<int>(d / 1.19);
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) display.plot(sx, sy * e);
    }
}

void draw_curve(ToolContext& workbench, FunctionKind kind, const GraphArea& area, const Scale& scale,
                int graph_count, double& argument, double t0, double t1) {
    Framebuffer& display = workbench.display;
    display.set_origin(area.origin_x, area.origin_y);
    display.set_colour(CURVE_COLOURS[graph_count % CURVE_COLOURS.size()]);
    // Every pixel column's argument is known in advance: the slots are
    // evaluated at all of them at once.
    const numeric::ManyFunction first = slot_many_function(workbench, FIRST_SLOT, argument);
    const numeric::ManyFunction second = kind == FunctionKind::Parametric
                                             ? slot_many_function(workbench, SECOND_SLOT, argument)
                                             : numeric::ManyFunction{};
    const numeric::CurveArea curve_area{area.half_width, area.half_height, scale.range};
    for (const numeric::CurveStroke& stroke : numeric::trace_curve(kind, first, second, t0, t1, curve_area)) {
        if (stroke.kind == numeric::CurveStroke::Kind::Pixel)
            display.plot(stroke.x1, stroke.y1);
        else
            draw_segment(workbench, stroke.x1, stroke.y1, stroke.x2, stroke.y2);
    }
    display.set_origin(0, 0);
}

// The ends of the argument's interval, asked until the lower one is less
// than the upper one; false on Esc.
bool input_interval(ToolContext& workbench, double& t0, double& t1) {
    const int pasted = workbench.screen.window_count;
    for (;;) {
        if (input_formula(workbench, pasted + INTERVAL_LOWER, InputMode::ConstantExpression,
                          FieldExit::DialogField, MenuWindow::None, SCRATCH_SLOT, {&t0, nullptr}).key == KEY_ESC)
            return false;
        if (input_formula(workbench, pasted + INTERVAL_UPPER, InputMode::ConstantExpression,
                          FieldExit::DialogField, MenuWindow::None, SCRATCH_SLOT, {&t1, nullptr}).key == KEY_ESC)
            return false;
        if (t0 < t1) return true;
    }
}

enum class Next : std::uint8_t { EndTool, ChooseKind };

// One picture's worth of work for the chosen kind: the argument, the
// formulas, the parameters, the interval, the scale and the curve; Esc at
// any step goes back to the argument's letter, or ends the tool there.
struct Picture {
    GraphArea area;
    Scale scale;
    int graph_count = 0;
};

Next draw_graph(ToolContext& workbench, FunctionKind kind, Picture& picture) {
    std::string_view message;
    for (;;) {
        Cell argument_cell;
        if (input_formula(workbench, ARGUMENT_WINDOW, InputMode::Variable, FieldExit::DialogField,
                          MenuWindow::None, SCRATCH_SLOT, {nullptr, &argument_cell}, std::exchange(message, {}))
                .key == KEY_ESC)
            return Next::EndTool;
        const std::uint8_t letter = letter_in(workbench, ARGUMENT_WINDOW);
        if (kind != FunctionKind::Explicit) show_char(workbench, INTERVAL_LETTER, static_cast<char>(letter));

        if (input_formula(workbench, FIRST_FORMULA, InputMode::Formula, FieldExit::BorderStops,
                          menu_in_window(FIRST_MENU), FIRST_SLOT).key == KEY_ESC)
            return Next::EndTool;
        if (kind == FunctionKind::Parametric) {
            show_centred(workbench, SECOND_ARGUMENT, std::string_view(reinterpret_cast<const char*>(&letter), 1));
            if (input_formula(workbench, SECOND_FORMULA, InputMode::Formula, FieldExit::BorderStops,
                              menu_in_window(SECOND_MENU), SECOND_SLOT).key == KEY_ESC)
                return Next::EndTool;
            if (!merge_second_formula_variables(workbench.engine)) {
                message = TOO_MANY_PARAMETERS;
                continue;
            }
        }
        if (const ParametersInput parameters = enter_parameters(workbench, FIRST_SLOT, argument_cell);
            parameters.cancelled()) {
            message = parameters.message;
            continue;
        }

        double t0 = 0, t1 = 0;
        if (kind != FunctionKind::Explicit && !input_interval(workbench, t0, t1)) continue;

        bool combine = false;
        if (picture.graph_count != 0) {
            const Answer answer = ask_yes_no_at(workbench, MESSAGE_WINDOW, COMBINE_GRAPHS, 0, CENTRE, Answer::Yes);
            if (answer == Answer::Cancelled) continue;
            combine = answer == Answer::Yes;
            if (!combine) picture.graph_count = 0;
        }
        if (!combine)
            for (int frame : {GRAPH_AREA_FRAME, X_AXIS_FRAME, Y_AXIS_FRAME})
                draw_frame(workbench.screen, workbench.screen.frame_table[frame]);

        if (picture.graph_count++ == 0) {
            const std::optional<Scale> scale = choose_scale(workbench, picture.area);
            if (!scale) {
                picture.graph_count = 0;
                return Next::ChooseKind;
            }
            picture.scale = *scale;
            draw_ticks(workbench, picture.area, picture.scale);
        }
        draw_curve(workbench, kind, picture.area, picture.scale, picture.graph_count,
                   workbench.engine.value(argument_cell), t0, t1);
        return Next::ChooseKind;
    }
}

}  // namespace

void function_graphs_tool(ToolContext& workbench) {
    enter_tool(workbench, LAYOUT);
    std::uint8_t& kept = current_tool_byte(workbench);
    if (kept == 0) kept = NO_KIND_YET;
    std::optional<FunctionKind> kind = kept_kind(kept);
    // The template's glyphs and the typed ends came back with the grid.
    if (kind && *kind != FunctionKind::Explicit)
        set_up_interval_template(workbench, PasteMode::WindowsOnly);

    Picture picture{graph_area(workbench.screen), {}, 0};
    for (;;) {
        prompt_function_kind(workbench);
        const MenuChoice chosen = menu_select(workbench, KIND_MENU, KIND_TITLES, static_cast<int>(KIND_TITLES.size()),
                                              kind ? static_cast<int>(*kind) : 0, MenuRedraw::Redraw);
        clear_window_rows(workbench, KIND_MENU, ALL_ROWS);
        redraw_window(workbench, FIRST_FORMULA);
        if (!chosen) return;
        const auto chosen_kind = static_cast<FunctionKind>(*chosen);
        if (kind != chosen_kind) {
            show_kind(workbench, chosen_kind);
            kind = chosen_kind;
            kept = static_cast<std::uint8_t>(*chosen + 1);
        }
        if (draw_graph(workbench, *kind, picture) == Next::EndTool) return;
    }
}

constexpr ToolDefinition FUNCTION_GRAPHS_TOOL = define_tool(function_graphs_tool, LAYOUT);

}  // namespace workbench
