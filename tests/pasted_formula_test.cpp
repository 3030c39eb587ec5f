// Formulas pasted as one line into "Вычисление значения выражения", as a
// user meets them: build/workbench headless, Ctrl+V with the text on the
// clipboard, the answer read from the dumps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/lesson_export.h"
#include "e2e_support.h"
#include "shell/keystroke_file.h"
#include "shell/key_codes.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using namespace workbench::testing;

constexpr int FORMULA_ROW = 13;  // the formula window's middle row

// The clipboard text goes in as a program option, so the paste itself happens only when keys
// contains KEY_CTRL_V. The keys start once OPEN_TOOL has been played.
WorkbenchRun paste_into_tool(const std::string& name, const std::string& text, const TypedKeys& keys) {
    return run_keys(name, {"--clipboard=" + text, "1"}, {OPEN_TOOL, keys});
}

TEST(PastedFormula, GivesTheAnswerOfItsDrawing) {
    struct Case {
        const char* name;
        const char* text;
        const char* answer;
    };
    // The expected answers use a decimal comma and the displayed rounding: 1/(1+1/2) is 2/3, shown
    // as 0,6667. In the first row the root is divided before the sum, 1024 + 4/4 = 1025.
    const Case cases[] = {
        {"paste-power-root", "2^10+sqrt(16)/4", "1025"},
        {"paste-sine", "sin(pi/6)", "0,5"},
        {"paste-modulus", "|-3|", "3"},
        {"paste-nested-fraction", "1/(1+1/2)", "0,6667"},
        {"paste-e-squared", "e^2", "7,3891"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const WorkbenchRun run = paste_into_tool(c.name, c.text, {KEY_CTRL_V, KEY_ENTER});
        EXPECT_EQ(answer(run), std::string("|") + c.answer);
        EXPECT_EQ(message_line(run), "Напишите формулу и нажмите Enter");
    }
}

TEST(PastedFormula, DrawsWhatTheKeysWouldDraw) {
    // The "3" after the first Enter is the value for x, so both runs end at 3^2 + 1 = 10.
    const WorkbenchRun pasted = paste_into_tool("paste-square", "x^2+1", {KEY_CTRL_V, KEY_ENTER, "3", KEY_ENTER});
    const WorkbenchRun typed =
        run_keys("paste-square-typed", {"1"}, {OPEN_TOOL, "x", KEY_UP, small_digit(2), KEY_DOWN, "+1", KEY_ENTER, "3", KEY_ENTER});
    EXPECT_EQ(answer(pasted), "|10");
    // The exponent stands one row up in the second cell, and the cell below it stays blank, which
    // is why the formula row reads "x +1".
    EXPECT_EQ(cells(pasted.grid[FORMULA_ROW - 1], 1, 4), " ²  ");
    EXPECT_EQ(cells(pasted.grid[FORMULA_ROW], 1, 4), "x +1");
    EXPECT_EQ(pasted.grid, typed.grid);
    EXPECT_EQ(pasted.text, typed.text);
}

// Text that cannot be drawn says so and leaves the formula and its answer.
TEST(PastedFormula, ALineThatCannotBeDrawnLeavesTheWindow) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"paste-double-star", "2**3", "Пропущено число или буква (позиция 3)"},
        {"paste-open-parenthesis", "(x+1", "Нет закрывающей скобки (позиция 1)"},
        {"paste-unknown-function", "foo(x)", "Неизвестная функция foo (позиция 1)"},
        {"paste-too-wide", "1+2+3+4+5+6+7+8+9+10+11+12+13+14+15+16+17+18+19+20+21+22+23+24+25", "Формула не помещается в окне"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The formula 1+1 is typed and evaluated before the paste, so the checks below can tell an
        // untouched window from a cleared one. Positions in the messages count from 1: in "2**3"
        // the second star is at 3.
        const WorkbenchRun run = paste_into_tool(c.name, c.text, {"1+1", KEY_ENTER, KEY_CTRL_V});
        EXPECT_EQ(message_line(run), c.message);
        EXPECT_EQ(cells(run.grid[FORMULA_ROW], 1, 6), "1+1   ");
        // The row above must be blank as well, or part of a refused drawing was left behind.
        EXPECT_EQ(trimmed(cells(run.grid[FORMULA_ROW - 1], 1, 40)), "");
        EXPECT_EQ(answer(run), "|2");
    }
}

// A session with a paste, recorded from a live keyboard, plays back without
// any clipboard: the recording holds the keys that drew the formula.
TEST(PastedFormula, ARecordedPastePlaysBackAsKeys) {
    const std::string name = "paste-recorded.c";
    const std::string path = std::string(TEST_OUTPUT_DIR) + "/" + name;
    // A file left by an earlier run would satisfy the existence check below even if nothing had
    // been recorded now.
    std::filesystem::remove(path);
    {
        // The block makes sure the recording is finished and the live fixture is gone before
        // another run reads the file.
        BasicWorkbenchFixture<ScriptedPlatform> live;
        live.platform.type({' ', KEY_ENTER, KEY_CTRL_V, KEY_ENTER});
        live.platform.pasted_text = "sqrt(16)+2^3";
        const std::vector<std::string> arguments = {"1", path};
        run_to_end(live.bench, live.platform, arguments);
        finish_recording(live.bench);
    }
    ASSERT_TRUE(std::filesystem::exists(path));
    // No clipboard option is passed here, so the formula can come only from the recorded keys;
    // sqrt(16)+2^3 is 4 + 8 = 12.
    const WorkbenchRun played = run_workbench("paste-recorded-play", {"1", "*" + name});
    EXPECT_EQ(played.exit_status, 0) << played.stderr_text;
    EXPECT_EQ(answer(played), "|12");
    // The same paste without recording gives the reference: the replay must end with an identical
    // grid and text, not just the same answer.
    const WorkbenchRun pasted = paste_into_tool("paste-recorded-live", "sqrt(16)+2^3", {KEY_CTRL_V, KEY_ENTER});
    EXPECT_EQ(played.grid, pasted.grid);
    EXPECT_EQ(played.text, pasted.text);
}

}  // namespace
}  // namespace workbench
