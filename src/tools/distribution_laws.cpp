// The second half of "Статистика": the user picks one of six distribution
// laws; its density is drawn in school notation into the formula area and
// read back by the translator as the function to evaluate, two small
// curves show its shape, and with the parameters typed the density is
// drawn over the histogram and Pearson's chi-square is worked out from the
// class probabilities (Simpson's rule over each class).
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "formula/compiler.h"
#include "formula/evaluator.h"
#include "formula/formula_engine.h"
#include "formula/input_driver.h"
#include "formula/translator.h"
#include "shell/cp866.h"
#include "shell/glyph_codes.h"
#include "shell/menus.h"
#include "shell/screen_description.h"
#include "shell/text_output.h"
#include "tools/numeric/distribution_laws.h"
#include "tools/plot_table.h"
#include "tools/slot_function.h"
#include "tools/statistics.h"
#include "tools/tool_context.h"

namespace workbench {

namespace {

using namespace statistics_screen;
using numeric::Law;

constexpr int DENSITY_SLOT = 0;

constexpr std::array<std::string_view, numeric::LAW_COUNT> LAW_NAMES{
    "Нормальное"_cp866,   "Равномерное"_cp866, "Показательное"_cp866,
    "Логонормальное"_cp866, "Гамма"_cp866,       "Вейбулла"_cp866,
};

constexpr std::string_view CHOOSE_LAW = "Выберите закон распределения"_cp866;
constexpr std::string_view INVALID_PARAMETERS = "Недопустимые значения параметров"_cp866;

// ---- The laws' formula blocks ----
// The first window of each is the formula area itself, so the rows and
// columns below are the screen's; the second is the density that is read
// back. The rest is for the eye: "F(x)=", the brace of the cases and the
// law's mean, variance, skewness and excess. Glyphs beyond the letters go
// by their codes: 03 the small 2, 0B/0C/0D root tick, stroke and corner,
// 16 the brace's stroke, D5/D6/D7 its top, middle and bottom, D2 λ, D4 σ,
// 83 Г, 17 ∈, D1 ∉, F2 ≥, F3 ≤, 12/0F/0E and 15/14/13 the tall parentheses.

constexpr WindowRecord area_window() {
    return grid_window(FORMULA_AREA_TOP, 40, FORMULA_AREA_LEFT, 45, 0x1F);
}

constexpr auto NORMAL_BLOCK = describe_window_block(
    {area_window(), grid_window(26, 33, 23, 37, 0x1F)},
    {
        RowText(26, 37, "\x03"),
        RowText(27, 32, "(x-m)"),
        std::array{RowText(28, 30, "-"), RowText(28, 32, "______")},
        RowText(29, 35, "\x03"),
        std::array{RowText(30, 25, "1"), RowText(30, 33, "2\xD4")},
        std::array{RowText(31, 17, "F(x)="), RowText(31, 23, "_____*e"), RowText(31, 38, ",")},
        RowText(32, 25, "\x0D__"),
        RowText(33, 23, "\xD4\x0B\x0C" "2p"),
        RowText(37, 32, "\x03"),
        std::array{RowText(38, 18, "M[x]=m,"), RowText(38, 26, "D[x]=\xD4"), RowText(38, 33, ","),
                   RowText(38, 35, "A")},
        std::array{RowText(38, 37, "=0,"), RowText(38, 41, "E"), RowText(38, 43, "=0")},
        std::array{RowText(39, 36, "s"), RowText(39, 42, "x")},
    });

// 1/(b-a) on [a, b]; its moments as fractions like the mean's.
constexpr auto UNIFORM_BLOCK = describe_window_block(
    {area_window(), grid_window(27, 29, 26, 28, 0x1F)},
    {
        RowText(26, 24, "\xD5"),
        std::array{RowText(27, 24, "\x16"), RowText(27, 27, "1")},
        std::array{RowText(28, 24, "\x16"), RowText(28, 26, "___"), RowText(28, 31, ","),
                   RowText(28, 33, "x\x17[a,b]")},
        std::array{RowText(29, 24, "\x16"), RowText(29, 26, "b-a")},
        RowText(30, 19, "F(x)=\xD6"),
        RowText(31, 24, "\x16"),
        std::array{RowText(32, 24, "\x16"), RowText(32, 27, "0"), RowText(32, 31, ","),
                   RowText(32, 33, "x\xD1[a,b]")},
        RowText(33, 24, "\xD7"),
        RowText(34, 40, "\x03"),
        std::array{RowText(35, 25, "a+b"), RowText(35, 35, "(b-a)")},
        std::array{RowText(36, 20, "M[x]=___,"), RowText(36, 30, "D[x]=______,")},
        std::array{RowText(37, 26, "2"), RowText(37, 37, "12")},
        std::array{RowText(39, 20, "A"), RowText(39, 22, "=0,"), RowText(39, 26, "E"), RowText(39, 28, "=-1,2")},
        std::array{RowText(40, 21, "s"), RowText(40, 27, "x")},
    });

// λe^(-λx) from x = 0 on: the density is λ at 0 itself.
constexpr auto EXPONENTIAL_BLOCK = describe_window_block(
    {area_window(), grid_window(26, 28, 25, 29, 0x1F)},
    {
        std::array{RowText(26, 24, "\xD5"), RowText(26, 27, "-\xD2x")},
        std::array{RowText(27, 24, "\x16"), RowText(29, 24, "\x16"), RowText(31, 24, "\x16")},
        std::array{RowText(28, 24, "\x16\xD2" "e"), RowText(28, 31, ","), RowText(28, 33, "x\xF2" "0")},
        RowText(30, 19, "F(x)=\xD6"),
        std::array{RowText(32, 24, "\x16"), RowText(32, 27, "0"), RowText(32, 31, ","), RowText(32, 33, "x<0")},
        RowText(33, 24, "\xD7"),
        std::array{RowText(37, 22, "1"), RowText(37, 31, "1")},
        std::array{RowText(38, 17, "M[x]=_,"), RowText(38, 26, "D[x]=__,"), RowText(38, 35, "A"),
                   RowText(38, 37, "=2,")},
        std::array{RowText(38, 41, "E"), RowText(38, 43, "=6")},
        std::array{RowText(39, 22, "\xD2"), RowText(39, 32, "\x03"), RowText(39, 36, "s"), RowText(39, 42, "x")},
        RowText(40, 31, "\xD2"),
    });

constexpr auto LOGNORMAL_BLOCK = describe_window_block(
    {area_window(), grid_window(26, 33, 22, 41, 0x1F)},
    {
        std::array{RowText(26, 21, "\xD5"), RowText(26, 41, "\x03")},
        std::array{RowText(27, 21, "\x16"), RowText(27, 32, "(lnx-lna)")},
        std::array{RowText(28, 21, "\x16"), RowText(28, 30, "-"), RowText(28, 32, "__________")},
        std::array{RowText(29, 21, "\x16"), RowText(29, 37, "\x03")},
        std::array{RowText(30, 21, "\x16"), RowText(30, 24, "1"), RowText(30, 35, "2\xD4")},
        std::array{RowText(31, 16, "F(x)=\xD6______*e"), RowText(31, 42, ",x>0")},
        std::array{RowText(32, 21, "\x16"), RowText(32, 25, "\x0D__")},
        RowText(33, 21, "\x16x\xD4\x0B\x0C" "2p"),
        std::array{RowText(34, 21, "\x16"), RowText(35, 21, "\x16")},
        std::array{RowText(36, 21, "\x16" "0"), RowText(36, 42, ",x\xF3" "0")},
        RowText(37, 21, "\xD7"),
        RowText(38, 45, "\x03"),
        std::array{RowText(39, 23, "\x0D_"), RowText(39, 33, "\x03"), RowText(39, 36, "\x03"),
                   RowText(39, 44, "\xD4")},
        std::array{RowText(40, 16, "M[x]=a\x0B\x0Cw,"), RowText(40, 27, "D[x]=a"), RowText(40, 34, "(w"),
                   RowText(40, 37, "-w)")},
        RowText(40, 40, ",w=e"),
    });

// e^(-λx)·λ^m·x^(m-1)/Г(m), with its moments in λ and m.
constexpr auto GAMMA_BLOCK = describe_window_block(
    {area_window(), grid_window(26, 29, 26, 36, 0x1F)},
    {
        std::array{RowText(26, 24, "\xD5"), RowText(26, 27, "-\xD2x"), RowText(26, 32, "m"),
                   RowText(26, 34, "m-1")},
        std::array{RowText(27, 24, "\x16"), RowText(27, 31, "\xD2"), RowText(27, 33, "x")},
        std::array{RowText(28, 24, "\x16"), RowText(28, 26, "e"), RowText(28, 30, "*______,"),
                   RowText(28, 39, "x>0")},
        std::array{RowText(29, 24, "\x16"), RowText(29, 32, "\x83(m)")},
        RowText(30, 19, "F(x)=\xD6"),
        RowText(31, 24, "\x16"),
        std::array{RowText(32, 24, "\x16"), RowText(32, 27, "0"), RowText(32, 37, ","),
                   RowText(32, 39, "x\xF3" "0")},
        RowText(33, 24, "\xD7"),
        std::array{RowText(37, 22, "m"), RowText(37, 31, "m"), RowText(37, 38, "2"), RowText(37, 44, "6")},
        std::array{RowText(38, 17, "M[x]=_,"), RowText(38, 25, "D[x]=__,"), RowText(38, 34, "A"),
                   RowText(38, 36, "=___,E")},
        RowText(38, 43, "=_"),
        std::array{RowText(39, 22, "\xD2"), RowText(39, 31, "\x03"), RowText(39, 35, "s"),
                   RowText(39, 38, "\x0D_")},
        std::array{RowText(39, 42, "x"), RowText(39, 44, "m")},
        std::array{RowText(40, 30, "\xD2"), RowText(40, 37, "\x0B\x0Cm")},
    });

// (b/a)·(x/a)^(b-1)·e^(-(x/a)^b); the brace's stroke runs on to its foot.
constexpr auto WEIBULL_BLOCK = describe_window_block(
    {area_window(), grid_window(26, 31, 25, 38, 0x1F)},
    {
        std::array{RowText(26, 24, "\xD5"), RowText(26, 38, "b")},
        std::array{RowText(27, 24, "\x16"), RowText(27, 35, "\x12x\x15")},
        std::array{RowText(28, 24, "\x16"), RowText(28, 29, "b-1"), RowText(28, 34, "-\x0F_\x14")},
        std::array{RowText(29, 24, "\x16" "b\x12x\x15"), RowText(29, 35, "\x0E" "a\x13")},
        std::array{RowText(30, 19, "F(x)=\xD6_\x0F_\x14"), RowText(30, 32, "*e"), RowText(30, 39, ","),
                   RowText(30, 41, "x>0")},
        RowText(31, 24, "\x16" "a\x0E" "a\x13"),
        std::array{RowText(32, 24, "\x16"), RowText(33, 24, "\x16"), RowText(34, 24, "\x16")},
        std::array{RowText(35, 24, "\xD7"), RowText(35, 26, "0"), RowText(35, 39, ","),
                   RowText(35, 41, "x\xF3" "0.")},
        RowText(38, 16, "Параметры распределения оцени-"_cp866),
        RowText(40, 16, "ваются по вероятностной бумаге"_cp866),
    });

constexpr std::array<ScreenBytes, numeric::LAW_COUNT> LAW_BLOCKS{
    NORMAL_BLOCK, UNIFORM_BLOCK, EXPONENTIAL_BLOCK, LOGNORMAL_BLOCK, GAMMA_BLOCK, WEIBULL_BLOCK,
};
constexpr int DENSITY_WINDOW_IN_BLOCK = 1;

// ---- The demonstration curves ----
// The first curve, in the lower small plot, has the first variable 1 and
// the second 2; the second curve, in the upper one, the second variable
// 0,5. The gamma law's curves vary m, which its density is written in.
struct Demonstration {
    char first = 0;
    char second = 0;
    double from = 0.1;  // the first abscissa; 20 of them, 0,25 apart
    std::string_view upper_caption{};  // for the second curve, if there is one
    std::string_view lower_caption{};
};

constexpr char SIGMA = static_cast<char>(GREEK_SIGMA);
constexpr char LAMBDA = static_cast<char>(GREEK_LAMBDA);

constexpr std::array<Demonstration, numeric::LAW_COUNT> DEMONSTRATIONS{{
    {SIGMA, 'm', -1},
    {'a', 'b'},
    {LAMBDA, 'm'},
    {SIGMA, 'a'},
    {LAMBDA, 'm', 0.1, "0<m<1", "m>1"},
    {'a', 'b', 0.1, "0<b<1", "b>1"},
}};

constexpr int DEMONSTRATION_POINTS = 20;
constexpr double DEMONSTRATION_STEP = 0.25;
constexpr double SECOND_CURVE_VALUE = 0.5;
constexpr std::uint8_t DENSITY_COLOUR = 12;

// ---- Steps ----

Cell variable_x(ToolContext& workbench) {
    variable_value_address(workbench, 'x');  // makes the variable when no formula has named it
    const std::optional<int> index = find_variable(workbench.engine.variables, "X");
    return variable_cell(index.value_or(0));
}

numeric::UniformInterval uniform_interval(ToolContext& workbench) {
    return {variable_value_address(workbench, 'a'), variable_value_address(workbench, 'b')};
}

// The law's density as a function of x, from the formula in the slot.
numeric::Function density_of(ToolContext& workbench, Law law, Cell x) {
    return numeric::law_density(law, slot_function(workbench, DENSITY_SLOT, workbench.engine.value(x)),
                                uniform_interval(workbench));
}

void draw_screen_frame(ToolContext& workbench, int frame) {
    draw_frame(workbench.screen, workbench.screen.frame_table[frame]);
}

// The law's name under the menu, its block in the formula area, and its
// density read back into the slot. False if the drawing could not be read.
bool show_law(ToolContext& workbench, Law law) {
    const auto index = static_cast<std::size_t>(law);
    draw_screen_frame(workbench, UPPER_PLOT_FRAME);
    draw_screen_frame(workbench, LOWER_PLOT_FRAME);
    clear_window(workbench, UPPER_CAPTION);
    clear_window(workbench, LOWER_CAPTION);
    const Demonstration& demo = DEMONSTRATIONS[index];
    if (!demo.upper_caption.empty()) {
        show_centred(workbench, LOWER_CAPTION, demo.lower_caption);
        show_centred(workbench, UPPER_CAPTION, demo.upper_caption);
    }
    clear_window_rows(workbench, LAW_MENU, ALL_ROWS);
    print_at(workbench, LAW_MENU, LAW_NAMES[index], 2, CENTRE, Bell::Silent);
    clear_window(workbench, FORMULA_AREA);

    Screen& screen = workbench.screen;
    paste_formula(screen, LAW_BLOCKS[index], FORMULA_AREA_TOP, FORMULA_AREA_LEFT, PasteMode::WindowsAndGlyphs);
    const WindowRecord density = screen.window(screen.window_count + DENSITY_WINDOW_IN_BLOCK);
    workbench.editor.editor_cursor_row = density.top;
    const FormulaReading reading = translate_formula(workbench, density);
    return reading.status == TRANSLATED &&
           compile_formula(workbench, reading.linear_text, DENSITY_SLOT) == EngineStatus::Ok;
}

// One or two small curves of the density; where it fails the curve has a gap.
void show_demonstration(ToolContext& workbench, Law law, Cell x) {
    const Demonstration& demo = DEMONSTRATIONS[static_cast<std::size_t>(law)];
    variable_value_address(workbench, demo.first) = 1;
    variable_value_address(workbench, demo.second) = 2;
    const int curves = demo.upper_caption.empty() ? 1 : 2;
    PlotTable& plot = workbench.plot;
    for (int curve = 0; curve < curves; ++curve) {
        const numeric::Function density = density_of(workbench, law, x);
        for (int k = 0; k < DEMONSTRATION_POINTS; ++k) {
            const double at = demo.from + DEMONSTRATION_STEP * k;
            plot.abscissae().values[k] = at;
            plot.rows[1].values[k] = density(at).value_or(MISSING_ORDINATE);
        }
        plot.rows[1].style = PlotStyle::BrokenPolyline;
        plot.rows[1].colour = DENSITY_COLOUR;
        plot_table(workbench, curve == 0 ? LOWER_PLOT_FRAME : UPPER_PLOT_FRAME, 1, DEMONSTRATION_POINTS,
                   AxisLabels::None);
        variable_value_address(workbench, demo.second) = SECOND_CURVE_VALUE;
    }
}

// The density over the histogram and the chi-square; false when the
// parameters give no density on the plot or no class probability.
bool fit(ToolContext& workbench, Law law, Cell x, const GroupedData& data) {
    const numeric::Function density = density_of(workbench, law, x);
    if (!build_histogram_plot(workbench, data, &density)) return false;
    draw_screen_frame(workbench, HISTOGRAM_FRAME);
    plot_table(workbench, HISTOGRAM_FRAME, 2, PLOT_COLUMNS, AxisLabels::Shown);

    const std::optional<std::vector<double>> probabilities =
        numeric::class_probabilities(density, data.borders, numeric::law_support(law, uniform_interval(workbench)));
    if (!probabilities) return false;
    const std::optional<numeric::GoodnessOfFit> result = numeric::chi_square_fit(
        data.frequencies, *probabilities, data.total, numeric::law_parameter_count(law));
    if (!result) return false;
    clear_window(workbench, CHI_SQUARE);
    show_real_at(workbench, CHI_SQUARE, result->chi_square);
    return true;
}

// The parameters, asked until the law fits the sample; false on Esc.
bool fit_with_parameters(ToolContext& workbench, Law law, const GroupedData& data) {
    const Cell x = variable_x(workbench);
    show_demonstration(workbench, law, x);
    std::string_view message;
    for (;;) {
        if (enter_parameters(workbench, DENSITY_SLOT, x, std::exchange(message, {})).cancelled()) return false;
        if (fit(workbench, law, x, data)) return true;
        message = INVALID_PARAMETERS;
    }
}

}  // namespace

void fit_distribution_law(ToolContext& workbench, const GroupedData& data) {
    int current = static_cast<int>(Law::Normal);
    for (;;) {
        print_at(workbench, MESSAGE, CHOOSE_LAW, 0, CENTRE, Bell::Silent);
        const MenuChoice chosen = menu_select(workbench, LAW_MENU, LAW_NAMES, numeric::LAW_COUNT, current, MenuRedraw::Redraw);
        if (!chosen) return;
        current = *chosen;
        const auto law = static_cast<Law>(*chosen);
        // Every block reads back (the tests fit each law); were one not to,
        // it would have no density to ask parameters for.
        if (!show_law(workbench, law)) continue;
        if (fit_with_parameters(workbench, law, data)) return;
    }
}

}  // namespace workbench
