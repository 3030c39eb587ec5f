// Formulas typed as one line and drawn in school notation: the drawing's
// cells, the editor keys that draw them, and what the translator reads back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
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

TEST_F(FormulaLineTest, Scratch) {
    for (const char* text : {"x^2+1", "sqrt(x)", "(x-1)/(x+2)", "sin(pi/6)", "2^10+sqrt(16)/4", "|-3|",
                             "1/(1+1/2)", "e^2", "1/2/3", "sqrt(1/x)", "(a/b)^2", "|a/b|", "sin(x)^2",
                             "x^(n+1)", "2x3", "ctg(x)", "c tg(x)", "x1^2+x2"}) {
        const LineDrawing d = draw_formula_line(text, shape(LARGE));
        std::printf("%s -> %s\n", text, readable(d.message).c_str());
        if (d.drawn()) {
            std::printf("%s", picture_of(d.cells).c_str());
            const WindowRecord& w = window(LARGE);
            for (int r = 0; r < 9; ++r)
                for (int c = 0; c < 30; ++c)
                    bench.screen.set_grid_cell(w.top + r, w.left + c, static_cast<std::uint8_t>(d.cells[r][c]));
            int first = 0;
            while (d.cells[first].find_first_not_of(' ') == std::string::npos) ++first;
            const FormulaReading reading = read_formula(bench.screen.grid(), w, static_cast<std::uint8_t>(w.top + first));
            std::printf("reads %s %s\n", reading.linear_text.c_str(), readable(reading.message).c_str());
        }
    }
}

}  // namespace
}  // namespace workbench
