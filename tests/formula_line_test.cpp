// Formulas typed as one line and drawn in school notation: the drawing's
// cells, the editor keys that draw them, and what the translator reads back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "../fuzz/translator_fuzz_input.h"
#include "formula/compiler.h"
#include "formula/drawing_keys.h"
#include "formula/evaluator.h"
#include "formula/formula_editor.h"
#include "formula/formula_line.h"
#include "formula/translator.h"
#include "grid_picture.h"
#include "shell/cp866.h"
#include "shell/screen_description.h"
#include "shell/screen_dump.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using testing::WorkbenchFixture;

// The windows of the test screen, by number.
constexpr int LARGE = 0;     // 9 rows x 30 columns: the cursor starts on row 4
constexpr int ONE_ROW = 1;   // 1 row x 20 columns
constexpr int TWO_ROWS = 2;  // 2 rows x 20 columns
constexpr int NARROW = 3;    // 7 rows x 6 columns
constexpr int HUGE = 4;      // 25 rows x 78 columns
constexpr int MESSAGES = 5;

constexpr auto TEST_SCREEN = describe_screen(
    0, {},
    {grid_window(10, 18, 10, 39, 0x1F), grid_window(30, 30, 10, 29, 0x1F),
     grid_window(33, 34, 10, 29, 0x1F), grid_window(36, 42, 10, 15, 0x1F),
     grid_window(0, 24, 1, 78, 0x1F), text_window(24, 24, 0, 79, 0x07)},
    {}, {});

// The cells as the grid dump shows them, one line per row, trailing blanks
// and trailing empty rows left off.
std::string picture_of(const std::vector<std::string>& cells) {
    std::string out;
    for (const std::string& row : cells) {
        std::string line;
        for (char code : row) line += utf8(grid_code_character(static_cast<std::uint8_t>(code)));
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + '\n';
    }
    return out;
}

// The message, readable in a failing test.
std::string readable(std::string_view cp866) {
    std::string out;
    for (char c : cp866) out += utf8(TEXT_FONT_CHARACTERS[static_cast<std::uint8_t>(c)]);
    return out;
}

class FormulaLineTest : public ::testing::Test, protected WorkbenchFixture {
protected:
    void SetUp() override {
        load_screen(bench.screen, TEST_SCREEN);
        bench.shared.message_window = MESSAGES;
    }
    const WindowRecord& window(int win) const { return bench.screen.window_table[win]; }
    DrawingWindow shape(int win, InputMode mode = InputMode::Formula) const {
        const WindowRecord& w = window(win);
        return {w.bottom - w.top + 1, w.right - w.left + 1, mode, false, false};
    }
};

// Puts drawn cells into the window, as the keys would leave them.
void put_cells(Screen& screen, const WindowRecord& window, const std::vector<std::string>& cells) {
    for (std::size_t r = 0; r < cells.size(); ++r)
        for (std::size_t c = 0; c < cells[r].size(); ++c)
            screen.set_grid_cell(window.top + static_cast<int>(r), window.left + static_cast<int>(c),
                                 static_cast<std::uint8_t>(cells[r][c]));
}

// What the translator reads in the window, from its first non-empty row.
FormulaReading read_window(const Screen& screen, const WindowRecord& window) {
    int first = window.top;
    for (bool blank = true; blank && first <= window.bottom;) {
        for (int c = window.left; c <= window.right; ++c) blank &= screen.grid_cell(first, c) == BLANK;
        if (blank) ++first;
    }
    return read_formula(screen.grid(), window, static_cast<std::uint8_t>(first));
}

struct DrawingCase {
    const char* text;
    std::vector<std::string_view> picture;  // the window's rows from its top
    const char* reads;                      // the translator's linear text
    int win = LARGE;
    InputMode mode = InputMode::Formula;
};

void PrintTo(const DrawingCase& c, std::ostream* out) { *out << c.text; }

std::string joined(const std::vector<std::string_view>& lines, int rows) {
    std::string out;
    for (std::string_view line : lines) out += std::string(line) + '\n';
    for (int r = static_cast<int>(lines.size()); r < rows; ++r) out += '\n';
    return out;
}

// The large window's base line is its row 4, where the editor starts.
const DrawingCase DRAWINGS[] = {
    {"x^2+1", {"", "", "", " ²", "x +1"}, "X^(2)+1"},
    {"x²-2x", {"", "", "", " ²", "x -2x"}, "X^(2)-2*X"},
    {"2^3^2", {"", "", "  ²", " ³", "2"}, "2^(3^(2))"},
    {"x^-1", {"", "", "", " -¹", "x"}, "X^(-1)"},
    {"x^(n+1)", {"", "", "", " n+¹", "x"}, "X^(N+1)"},
    {"e^x", {"", "", "", " x", "e"}, "EXP(X)"},
    {"exp(x/2)", {"", " x", " _", " ²", "e"}, "EXP((X)/(2))"},
    // An exponent on a parenthesis: level with a tall one's top.
    {"(x+1)^2", {"", "", "", "     ²", "(x+1)"}, "(X+1)^(2)"},
    {"(a/b)^2", {"", "", "", "⎛a⎞²", "⎜_⎟", "⎝b⎠"}, "((A)/(B))^(2)"},
    {"(x-1)/(x+2)", {"", "", "", "x-1", "___", "x+2"}, "(X-1)/(X+2)"},
    {"1/2+x", {"", "", "", "1", "_+x", "2"}, "(1)/(2)+X"},
    // A fraction in a fraction: the outer bar two cells wider than the
    // inner one in its first column, so that it is read as the outer bar.
    {"(1/2)/3", {"", " 1", " _", " 2", "___", " 3"}, "((1)/(2))/(3)"},
    {"1/(1+1/2)", {"", "", "", " 1", "___", "  1", "1+_", "  2"}, "(1)/(1+(1)/(2))"},
    {"sqrt(x)", {"", "", "", " ┌_", "√╵x"}, "SQR(X)"},
    {"√(x+1)", {"", "", "", " ┌___", "√╵x+1"}, "SQR(X+1)"},
    // A root over a fraction: the stroke as tall as the numerator.
    {"sqrt(1/x)", {"", "", " ┌_", " ╎1", "√╵_", "  x"}, "SQR((1)/(X))"},
    {"sqrt(x^2+1)", {"", "", " ┌____", " ╎ ²", "√╵x +1"}, "SQR(X^(2)+1)"},
    {"|-3|", {"", "", "", "", "|-3|"}, "ABS(-3)"},
    {"abs(x-1)", {"", "", "", "", "|x-1|"}, "ABS(X-1)"},
    // A modulus of a fraction: the bars as tall as the fraction.
    {"|a/b|", {"", "", "", "|a|", "|_|", "|b|"}, "ABS((A)/(B))"},
    {"sin(pi/6)", {"", "", "", "   ⎛π⎞", "sin⎜_⎟", "   ⎝6⎠"}, "SIN(((P)/(6)))"},
    {"sin(x)^2", {"", "", "", "   ²", "sin (x)"}, "SIN((X))^2"},
    {"tan(x)+cot(x)", {"", "", "", "", "tg(x)+ctg(x)"}, "TAN((X))+CTG((X))"},
    {"asin(x)*arccos(x)", {"", "", "", "", "arcsin(x)×arccos(x)"}, "ASN((X))*ACS((X))"},
    {"atan(1)-arcctg(1)", {"", "", "", "", "arctg(1)-arcctg(1)"}, "ATN((1))-ACT((1))"},
    {"log(x)+ln(2)+lg(x)", {"", "", "", "", "ln(x)+ln(2)+lg(x)"}, "LOG((X))+LOG((2))+(10)&((X))"},
    // Juxtaposed where that reads back; a cross where letters would spell
    // a name, and between numbers.
    {"2x y", {"", "", "", "", "2xy"}, "2*X*Y"},
    {"c*t g", {"", "", "", "", "c×t×g"}, "C*T*G"},
    {"x sin(x)", {"", "", "", "", "xsin(x)"}, "X*SIN((X))"},
    {"2 3", {"", "", "", "", "2×3"}, "2*3"},
    {"2pi r", {"", "", "", "", "2πr"}, "2*P*R"},
    {"2pi(r+1)", {"", "", "", "", "2π(r+1)"}, "2*P*(R+1)"},
    {"3.5+2,25", {"", "", "", "", "3,5+2,25"}, "3.5+2.25"},
    {"x1 + x2", {"", "", "", "", "x +x", " ¹  ²"}, "X1+X2"},
    {"6:3", {"", "", "", "6", "_", "3"}, "(6)/(3)"},
    {"x−1 \r\n", {"", "", "", "", "x-1"}, "X-1"},  // a copied line with its break
    // Too low for a bar: division on the line, the divisor in parentheses
    // where it is more than one operand, a cross after it.
    {"1/2", {"1/2"}, "1/(2)", ONE_ROW},
    {"(x+1)/(2x)*y", {"(x+1)/(2x)×y"}, "(X+1)/((2*X))*Y", ONE_ROW},
    {"1/2/3", {"1/2/3"}, "1/(2)/(3)", ONE_ROW},
    {"a/b^2", {"   ²", "a/b"}, "A/(B^(2))", TWO_ROWS},
    {"2,5", {"", "", "", "", "2,5"}, "2.5", LARGE, InputMode::Decimal},
    {"12", {"", "", "", "", "12"}, "12", LARGE, InputMode::Integer},
    {"-", {"", "", "", "", "-"}, "-", LARGE, InputMode::Sign},
    {"pi/4+e", {"", "", "", "π", "_+e", "4"}, "(P)/(4)+E", LARGE, InputMode::ConstantExpression},
};

class DrawingTest : public FormulaLineTest, public ::testing::WithParamInterface<DrawingCase> {};

TEST_P(DrawingTest, DrawsReadsAndTypes) {
    const DrawingCase& c = GetParam();
    const WindowRecord& w = window(c.win);
    const DrawingWindow target = shape(c.win, c.mode);
    const LineDrawing drawing = draw_formula_line(c.text, target);
    ASSERT_TRUE(drawing.drawn()) << readable(drawing.message);
    EXPECT_EQ(picture_of(drawing.cells), joined(c.picture, target.rows));

    // The translator reads it back.
    put_cells(bench.screen, w, drawing.cells);
    const FormulaReading reading = read_window(bench.screen, w);
    EXPECT_EQ(reading.status, TRANSLATED) << readable(reading.message);
    EXPECT_EQ(reading.linear_text, c.reads);

    // The keys draw the same cells with the editor into a window that held
    // something else, and leave the cursor after the formula.
    testing::draw_picture(bench.screen, w, "9999\n9999\n9999");
    bench.editor.editor_cursor_row = static_cast<std::uint8_t>(w.top);
    bench.editor.editor_cursor_col = static_cast<std::uint8_t>(w.left + 2);
    const std::optional<std::vector<KeyCode>> keys =
        keys_for_drawing(drawing.cells, target, {0, 2}, {drawing.cursor_row, drawing.cursor_col});
    ASSERT_TRUE(keys);
    for (KeyCode key : *keys) platform.type_key(key);
    // Where the cursor is left: a character the mode takes shows it.
    const char marker = c.mode == InputMode::Sign ? '+' : c.mode == InputMode::Formula ? 'q' : '7';
    platform.type_key(marker);
    EXPECT_THROW(edit_formula(bench, w, c.mode, FieldExit::BorderStops, MenuWindow::None), ProgramEnd);
    std::vector<std::string> expected = drawing.cells;
    expected[drawing.cursor_row][drawing.cursor_col] = marker;
    EXPECT_EQ(testing::window_picture(bench.screen, w), picture_of(expected));
}

INSTANTIATE_TEST_SUITE_P(Drawings, DrawingTest, ::testing::ValuesIn(DRAWINGS));


struct FailureCase {
    const char* text;
    const char* message;  // as the message line shows it
    int win = LARGE;
    InputMode mode = InputMode::Formula;
    int position = -1;    // the character it names, from 0
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.text; }

const FailureCase FAILURES[] = {
    {"2**3", "Пропущено число или буква (позиция 3)", LARGE, InputMode::Formula, 2},
    {"(x+1", "Нет закрывающей скобки (позиция 1)", LARGE, InputMode::Formula, 0},
    {"x+1)", "Лишняя закрывающая скобка (позиция 4)", LARGE, InputMode::Formula, 3},
    {"foo(x)", "Неизвестная функция foo (позиция 1)", LARGE, InputMode::Formula, 0},
    // A long name is cut, so that the message fits the message line.
    {"x+abcdefghijk(x)", "Неизвестная функция abcdefgh (позиция 3)", LARGE, InputMode::Formula, 2},
    {"2*sin x", "Нужна скобка после sin (позиция 3)", LARGE, InputMode::Formula, 2},
    {"x+", "Пропущено число или буква (позиция 3)", LARGE, InputMode::Formula, 2},
    {"()", "Пропущено число или буква (позиция 2)", LARGE, InputMode::Formula, 1},
    {"|x", "Нет второй черты модуля (позиция 1)", LARGE, InputMode::Formula, 0},
    {"||x|-1|", "Нельзя модуль в модуле (позиция 2)", LARGE, InputMode::Formula, 1},
    {"1,2,3", "Лишняя запятая (позиция 4)", LARGE, InputMode::Formula, 3},
    {"2p", "Буква p - это пи: пишите pi (позиция 2)", LARGE, InputMode::Formula, 1},
    {"gamma(x)", "Гамма-функция не рисуется (позиция 1)", LARGE, InputMode::Formula, 0},
    {"x#2", "Недопустимый символ (позиция 2)", LARGE, InputMode::Formula, 1},
    {"x+1\ny", "Недопустимый символ (позиция 4)", LARGE, InputMode::Formula, 3},
    {"  ", "Нет формулы!", LARGE, InputMode::Formula, -1},
    {"1+2+3+4+5+6+7+8+9+10+11+12+13+14", "Формула не помещается в окне"},
    {"x^2", "Формула не помещается в окне", ONE_ROW},
    // Pasted from anywhere: no text of any length or depth is read past
    // what a window could hold.
    {R"(((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((1)))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))))",
     "Формула не помещается в окне", HUGE},
    {"2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2^2",
     "Формула не помещается в окне", HUGE},
    {"sqrt(2)", "Формула не помещается в окне", ONE_ROW},
    {"1234567", "Формула не помещается в окне", NARROW},
    // The input mode decides, as for typed keys.
    {"2x", "Недопустимый символ (позиция 2)", LARGE, InputMode::ConstantExpression, 1},
    {"1/2", "Недопустимый символ (позиция 2)", LARGE, InputMode::Decimal, 1},
    {"1.5", "Недопустимый символ (позиция 2)", LARGE, InputMode::Integer, 1},
    {"1/0", "Недопустимый символ (позиция 1)", LARGE, InputMode::Sign, 0},
    {"inf", "Недопустимый символ (позиция 1)", LARGE, InputMode::Formula, 0},  // outside the limit tool
};

class FailureTest : public FormulaLineTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_F(FormulaLineTest, AHugeTextIsRefusedUnread) {
    const LineDrawing drawing = draw_formula_line(std::string(100000, '('), shape(HUGE));
    EXPECT_EQ(readable(drawing.message), "Формула не помещается в окне");
}

TEST_P(FailureTest, NamesWhatAndWhere) {
    const FailureCase& c = GetParam();
    const LineDrawing drawing = draw_formula_line(c.text, shape(c.win, c.mode));
    EXPECT_FALSE(drawing.drawn());
    EXPECT_EQ(readable(drawing.message), c.message);
    EXPECT_EQ(drawing.position, c.position);
    EXPECT_TRUE(drawing.cells.empty());
}

INSTANTIATE_TEST_SUITE_P(Failures, FailureTest, ::testing::ValuesIn(FAILURES));

TEST_F(FormulaLineTest, InfinityOnlyWhereTheWindowTakesIt) {
    DrawingWindow limit = shape(LARGE);
    limit.infinity_allowed = true;
    for (const char* text : {"inf", "∞"}) {
        const LineDrawing drawing = draw_formula_line(text, limit);
        ASSERT_TRUE(drawing.drawn()) << text;
        EXPECT_EQ(picture_of(drawing.cells), "\n\n\n\n∞\n\n\n\n\n");
    }
    limit.mode = InputMode::Integer;  // the limit tool's "~" key works in every mode
    EXPECT_TRUE(draw_formula_line("~", limit).drawn());
}

// A dialog field is left by typing into its last column: a drawing keeps
// clear of it, and its keys never go there.
TEST_F(FormulaLineTest, ADialogFieldsLastColumnStaysFree) {
    DrawingWindow field = shape(NARROW);
    EXPECT_TRUE(draw_formula_line("12345x", field).drawn());
    field.dialog_field = true;
    EXPECT_FALSE(draw_formula_line("12345x", field).drawn());
    const LineDrawing drawing = draw_formula_line("1234x", field);
    ASSERT_TRUE(drawing.drawn());
    EXPECT_EQ(drawing.cursor_col, 4);

    const WindowRecord& w = window(NARROW);
    const auto keys = keys_for_drawing(drawing.cells, field, {3, 0}, {drawing.cursor_row, drawing.cursor_col});
    ASSERT_TRUE(keys);
    for (KeyCode key : *keys) platform.type_key(key);
    bench.editor.editor_cursor_row = CURSOR_NOT_PLACED;
    EXPECT_THROW(edit_formula(bench, w, InputMode::Formula, FieldExit::DialogField, MenuWindow::None), ProgramEnd);
    EXPECT_EQ(testing::window_picture(bench.screen, w), "\n\n\n1234x\n\n\n\n");
}

// Cells the editor cannot draw get no keys.
TEST_F(FormulaLineTest, CellsTheEditorCannotDrawGetNoKeys) {
    const DrawingWindow target = shape(NARROW);
    const auto cells = [](std::vector<std::string> rows) {
        rows.resize(7);
        for (std::string& row : rows) row.resize(6, ' ');
        return rows;
    };
    const std::string tall_top = {static_cast<char>(LPAREN_TOP)};
    const std::string tall_middle = {static_cast<char>(LPAREN_MIDDLE)};
    const std::string tall_bottom = {static_cast<char>(LPAREN_BOTTOM)};
    const std::string tick_and_stroke = {static_cast<char>(ROOT_TICK), static_cast<char>(ROOT_STROKE_BOTTOM)};
    const std::string corner = {' ', static_cast<char>(ROOT_CORNER), '_'};
    // A tall parenthesis is typed at its bottom and made taller with Tab,
    // which the editor offers only below the window's third row.
    EXPECT_TRUE(keys_for_drawing(cells({"", tall_top, tall_middle, tall_bottom}), target, {}, {}));
    EXPECT_FALSE(keys_for_drawing(cells({tall_top, tall_middle, tall_bottom}), target, {}, {}));
    EXPECT_FALSE(keys_for_drawing(cells({"", tall_middle, tall_bottom}), target, {}, {}));  // no top
    // A root sign: its corner needs the row above, its radicand a column.
    EXPECT_TRUE(keys_for_drawing(cells({corner, tick_and_stroke + "x"}), target, {}, {}));
    EXPECT_FALSE(keys_for_drawing(cells({tick_and_stroke + "x"}), target, {}, {}));
    EXPECT_FALSE(keys_for_drawing(cells({"    " + corner.substr(0, 2), "    " + tick_and_stroke}), target, {}, {}));
    // Glyphs no key types.
    EXPECT_FALSE(keys_for_drawing(cells({"", "", "", {static_cast<char>(GREEK_GAMMA)}}), target, {}, {}));
    EXPECT_FALSE(keys_for_drawing(cells({"", "", "", "~"}), target, {}, {}));
}


// ---- The round trip: the translator's own text, drawn, read again ----

// A linear text of the translator as a pupil would type it on one line;
// nothing for what the line has no spelling of (a logarithm to a base other
// than 10, an odd root, the gamma function, the Greek letters).
std::optional<std::string> typed_line(std::string_view linear, bool times_left_out = false) {
    static constexpr std::pair<std::string_view, std::string_view> NAMES[] = {
        {"SIN(", "sin("}, {"COS(", "cos("}, {"TAN(", "tan("}, {"CTG(", "cot("},   {"ATN(", "atan("},
        {"ACT(", "acot("}, {"ACS(", "acos("}, {"ASN(", "asin("}, {"LOG(", "log("}, {"EXP(", "exp("},
        {"ABS(", "abs("}, {"SQR(", "sqrt("}, {"(10)&(", "lg("},
    };
    std::string out;
    for (std::size_t i = 0; i < linear.size();) {
        bool named = false;
        for (const auto& [from, to] : NAMES)
            if (linear.substr(i).starts_with(from)) {
                out += to;
                i += from.size();
                named = true;
                break;
            }
        if (named) continue;
        const char c = linear[i++];
        if (c == 'P') out += "pi";
        else if (c == 'E') out += "e";
        else if (c == '~') out += "inf";
        else if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
        else if (c == '&' || c == '$' || static_cast<unsigned char>(c) >= 0x80) return std::nullopt;
        // "*" left out, as pupils do, where no sign follows to make it a sum.
        else if (c == '*' && times_left_out && i < linear.size() && linear[i] != '-' && linear[i] != '+') out += ' ';
        else out += c;
    }
    return out;
}

// Compiles both texts into one engine and evaluates them at sample points:
// where one fails the other must, elsewhere they must agree. Empty when
// they do; what went wrong otherwise.
std::string value_difference(std::string_view expected, std::string_view actual) {
    auto engine = std::make_unique<FormulaEngineState>();
    EvaluatorState evaluator;
    if (compile_linear_text(*engine, expected, 0) != EngineStatus::Ok) return "the original does not compile";
    if (compile_linear_text(*engine, actual, 1) != EngineStatus::Ok) return "the reading does not compile";
    constexpr double SAMPLES[] = {0.5, -1.25, 2.0, 3.0, 0.0, -0.75, 1.0, 7.5};
    constexpr int COUNT = static_cast<int>(std::size(SAMPLES));
    for (int k = 0; k < COUNT; ++k) {
        for (int i = 0; i < engine->variables.count; ++i)
            variable_value(*engine, i) = SAMPLES[(3 * i + k) % COUNT];
        const Evaluation a = evaluate_slot(*engine, evaluator, 0);
        const Evaluation b = evaluate_slot(*engine, evaluator, 1);
        if (a.failed != b.failed) return "one fails, the other not, at sample " + std::to_string(k);
        if (!a.failed && std::abs(a.value - b.value) > 1e-9 * std::max(1.0, std::abs(a.value)))
            return "values " + std::to_string(a.value) + " and " + std::to_string(b.value) +
                   " at sample " + std::to_string(k);
    }
    return {};
}

class RoundTripTest : public FormulaLineTest {
protected:
    // Draws `typed` into the huge window and reads it back; the reading's
    // linear text, or nothing when the drawing failed with `message`.
    std::optional<std::string> drawn_and_read(const std::string& typed, std::string& message) {
        const WindowRecord& w = window(HUGE);
        const LineDrawing drawing = draw_formula_line(typed, shape(HUGE));
        if (!drawing.drawn()) {
            message = readable(drawing.message);
            return std::nullopt;
        }
        put_cells(bench.screen, w, drawing.cells);
        const FormulaReading reading = read_window(bench.screen, w);
        if (reading.status != TRANSLATED) {
            message = "read as: " + readable(reading.message) + " after " + reading.linear_text;
            return std::nullopt;
        }
        return reading.linear_text;
    }

    // The whole trip for one linear text that the compiler takes.
    void check(std::string_view linear) {
        SCOPED_TRACE(std::string(linear));
        const std::optional<std::string> typed = typed_line(linear);
        ASSERT_TRUE(typed);
        std::string message;
        const std::optional<std::string> read = drawn_and_read(*typed, message);
        ASSERT_TRUE(read) << *typed << ": " << message;
        EXPECT_EQ(value_difference(linear, *read), "") << *typed << " read as " << *read;
    }
};

TEST_F(RoundTripTest, TableOfFormulas) {
    for (const char* linear : {
             "X^(2)+1", "SIN((X))^2", "(X+1)/(X-1)", "SQR((1)/(X))", "ABS(X-1)/(2)", "EXP((X)/(2))",
             "2^(X+1)*3", "(X^(2)-1)/(X^(2)+1)", "SQR(X^(2)+Y^(2))", "((1)/(2))/(3)", "(1)/((2)/(3))",
             "-X^(2)", "(-X)^(2)", "X^(-1)", "2^(3^(2))", "(2^(3))^(2)", "SIN((X))*COS((X))",
             "TAN((X))+CTG((X))", "ATN((X))-ACT((X))", "ASN((X/4))+ACS((X/4))", "LOG((X))*(10)&((X))",
             "ABS(SIN((X)))", "SIN((X^(2)))", "SIN(X)^(2)", "P*X1+E*X2", "X/(Y)*Z", "X/(Y*Z)",
             "1-(X-1)", "X*(Y+Z)", "(X+Y)*(X-Y)", "SQR(ABS(X))", "ABS((X)/(Y))+1", "(A+B)/(C)/(D)",
             "2*X*Y^(3)", "X^(Y^(Z))", "(X^(Y))^(Z)", "EXP(X)^(2)", "(SQR(X))^(3)", "SQR(SQR(X)+1)", "3.25*X-0.5",
             "(1)/(X+(1)/(X+(1)/(X)))", "ABS(X)^(2)", "(X-1)^(2)/(4)",
         })
        check(linear);
}

// Random formulas in the translator's own language, built with a fixed seed.
class FormulaMaker {
public:
    std::string make(int depth) {
        if (depth == 0 || pick(4) == 0) return leaf();
        static constexpr const char* UNARY[] = {"SIN(", "COS(", "SQR(", "ABS(", "EXP(", "LOG(", "ATN(", "TAN("};
        switch (pick(9)) {
        case 0: return std::string(UNARY[pick(8)]) + make(depth - 1) + ")";
        case 1: return make(depth - 1) + "+" + make(depth - 1);
        case 2: return make(depth - 1) + "-(" + make(depth - 1) + ")";
        case 3: return "(" + make(depth - 1) + ")*(" + make(depth - 1) + ")";
        case 7: return leaf() + "*(" + make(depth - 1) + ")";
        case 4: return "(" + make(depth - 1) + ")/(" + make(depth - 1) + ")";
        case 5: return "(" + make(depth - 1) + ")^(" + make(depth - 1) + ")";
        case 6: return "-(" + make(depth - 1) + ")";
        case 8: return make(depth - 1) + "*" + leaf();
        default: return leaf();
        }
    }

private:
    int pick(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    std::string leaf() {
        static constexpr const char* LEAVES[] = {"X", "Y", "2", "3.5", "P", "E", "X1", "10", "A", "T", "G"};
        return LEAVES[pick(11)];
    }
    std::mt19937 random_{26};
};

TEST_F(RoundTripTest, RandomFormulas) {
    FormulaMaker maker;
    int drawn = 0;
    for (int i = 0; i < 800; ++i) {
        const std::string linear = maker.make(4);
        // Every other one with its multiplication signs left out.
        const std::optional<std::string> typed = typed_line(linear, i % 2 == 1);
        ASSERT_TRUE(typed);
        std::string message;
        const std::optional<std::string> read = drawn_and_read(*typed, message);
        if (!read) {
            // Too big for the window, or a modulus in a modulus (a bar
            // the translator would take for the closing one), are the only
            // reasons left not to draw it.
            EXPECT_TRUE(message == "Формула не помещается в окне" ||
                        message.starts_with("Нельзя модуль в модуле"))
                << linear << " typed as " << *typed << ": " << message;
            continue;
        }
        ++drawn;
        if (compile_linear_text(bench.engine, linear, 0) != EngineStatus::Ok) continue;
        EXPECT_EQ(value_difference(linear, *read), "") << linear << " typed as " << *typed << " read as " << *read;
    }
    EXPECT_GT(drawn, 600);
}

// Every seed of the translator's fuzzer that reads and compiles, drawn back
// from its reading, reads again as code of the same values.
TEST_F(RoundTripTest, TranslatorSeeds) {
    const auto corpus = std::filesystem::path(__FILE__).parent_path().parent_path() / "fuzz/corpus/translator";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        const FormulaReading reading = fuzzing::read_drawn_formula(fuzzing::decode_drawn_formula(bytes, BLANK));
        if (reading.status != TRANSLATED) continue;
        auto engine = std::make_unique<FormulaEngineState>();
        if (compile_linear_text(*engine, reading.linear_text, 0) != EngineStatus::Ok) continue;
        if (!typed_line(reading.linear_text)) continue;
        check(reading.linear_text);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}


// ---- Ctrl+V in the editor ----

TEST_F(FormulaLineTest, CtrlVDrawsThePastedLineInPlaceOfTheWindowsContents) {
    const WindowRecord& w = window(LARGE);
    testing::draw_picture(bench.screen, w, "\n\nold\nformula");
    platform.pasted_text = "x^2+1";
    platform.type({KEY_CTRL_V});
    platform.type_text("+y");  // the editor stays, with its cursor after the formula
    EXPECT_THROW(edit_formula(bench, w, InputMode::Formula, FieldExit::BorderStops, MenuWindow::None), ProgramEnd);
    EXPECT_EQ(testing::window_picture(bench.screen, w), "\n\n\n ²\nx +1+y\n\n\n\n\n");
    EXPECT_EQ(bench.editor.formula_changed, 1);
    EXPECT_EQ(platform.bells, 0);
}

TEST_F(FormulaLineTest, ALineThatCannotBeDrawnIsNamedAndTheWindowStays) {
    const WindowRecord& w = window(LARGE);
    for (const char* text : {"2**3", "(x+1", "foo(x)", "1+2+3+4+5+6+7+8+9+10+11+12+13+14"}) {
        SCOPED_TRACE(text);
        testing::draw_picture(bench.screen, w, "\n\n\n\n1+1");
        const std::string before = testing::window_picture(bench.screen, w);
        platform.pasted_text = text;
        platform.type({KEY_CTRL_V});
        const int bells = platform.bells;
        EXPECT_THROW(edit_formula(bench, w, InputMode::Formula, FieldExit::BorderStops, MenuWindow::None), ProgramEnd);
        EXPECT_EQ(testing::window_picture(bench.screen, w), before);
        EXPECT_EQ(readable(message_line()), readable(draw_formula_line(text, shape(LARGE)).message));
        EXPECT_EQ(platform.bells, bells + 1);
    }
}

TEST_F(FormulaLineTest, CtrlVWithoutATextDoesNothing) {
    const WindowRecord& w = window(LARGE);
    platform.type({'x', KEY_CTRL_V, 'y'});
    EXPECT_THROW(edit_formula(bench, w, InputMode::Formula, FieldExit::BorderStops, MenuWindow::None), ProgramEnd);
    EXPECT_EQ(testing::window_picture(bench.screen, w), "\n\n\n\nxy\n\n\n\n\n");
}

}  // namespace
}  // namespace workbench
