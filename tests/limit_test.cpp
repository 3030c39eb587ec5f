// "Нахождение предела" as a user meets it: build/workbench headless, the
// tool chosen in the main menu, the variable, the point and the function
// typed in school notation, the answer read back from the dumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "shell/key_codes.h"

namespace workbench {
namespace {

using namespace workbench::testing;

// Where the tool's windows lie in the character grid and the text layer.
constexpr int FUNCTION_ROW = 13;  // the function window's middle row, where typing starts
constexpr int FUNCTION_LEFT = 11;
constexpr int POINT_ROW = 15;

constexpr int INFINITY_KEY = '~';

// Only the limit tool is offered: the sixth flag.
const std::vector<std::string> LIMIT_ONLY = {"0", "0", "0", "0", "0", "1"};
// The expression-value tool and the limit tool, at menu positions 0 and 1.
const std::vector<std::string> VALUE_AND_LIMIT = {"1", "0", "0", "0", "0", "1"};

// "x→a" as the grid shows it: the variable, the arrow and the point's window.
std::string limit_line(const WorkbenchRun& run) { return trimmed(cells(run.grid[POINT_ROW], 2, 8)); }

WorkbenchRun run_tool(const std::string& name, const TypedKeys& keys) {
    return run_keys(name, LIMIT_ONLY, {OPEN_TOOL, keys});
}

// x kept (Enter in the variable's window), the point, the function.
TypedKeys limit_of(const TypedKeys& function, const TypedKeys& point) {
    return {KEY_ENTER, point, KEY_ENTER, function, KEY_ENTER};
}

// The root sign, x, and the vinculum drawn over x.
const TypedKeys ROOT_OF_X = {KEY_ALT_K, "x", KEY_UP, KEY_LEFT, "_"};

TEST(Limit, FirstVisitShowsTheToolsScreen) {
    const WorkbenchRun run = run_tool("limit-screen", {});
    EXPECT_EQ(cells(run.text[1], 12, 18), "НАХОЖДЕНИЕ ПРЕДЕЛА");
    EXPECT_EQ(cells(run.text[1], 53, 17), "НАЗНАЧЕНИЕ КЛАВИШ");
    EXPECT_EQ(cells(run.text[12], 12, 19), "ЗНАЧЕНИЯ ПАРАМЕТРОВ");
    EXPECT_EQ(cells(run.text[21], 8, 6), "Ответ:");
    EXPECT_EQ(trimmed(cells(run.text[13], 48, 8)), "Shift ~");
    EXPECT_EQ(trimmed(cells(run.text[13], 56, 23)), "символ бесконечности");
    // The numero sign over the formula numbers, lim on the function's middle
    // row, and x with its arrow in front of the point's window.
    EXPECT_EQ(cells(run.grid[3], 45, 2), "N°");
    EXPECT_EQ(cells(run.grid[FUNCTION_ROW], 0, 11), "    lim    ");
    EXPECT_EQ(cells(run.grid[POINT_ROW], 0, 11), "  x→       ");
    EXPECT_EQ(message_line(run), "Напишите формулу и нажмите Enter");
    EXPECT_EQ(answer(run), "|");

    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(run.pixel(0, 0), 7);        // the screen border
    EXPECT_EQ(run.pixel(6, 100), 7);      // the double outline round lim and the function
    EXPECT_EQ(run.pixel(7, 100), 7);
    EXPECT_EQ(run.pixel(30, 100), 0);     // black left of the function window
    EXPECT_EQ(run.pixel(100, 100), 1);    // the function window's blue
    EXPECT_EQ(run.pixel(40, 15 * 7 + 3), 1);  // the point's window, on grid row 15
    EXPECT_EQ(run.pixel(380, 200), 11);   // the key help's light-cyan outline
    EXPECT_EQ(run.pixel(200, 286), 7);    // the answer's outline
}

struct LimitCase {
    const char* name;
    TypedKeys function;
    TypedKeys point;
    const char* shown;  // the answer's bottom row
};

TEST(Limit, LimitsAtAPoint) {
    const LimitCase cases[] = {
        // sin x over a bar over x.
        {"limit-sinx-x",
         {KEY_UP, "sinx", KEY_DOWN, repeated(KEY_LEFT, 4), "____", KEY_DOWN, repeated(KEY_LEFT, 3), "x"},
         "0", "1"},
        {"limit-square-at-ten", {"x", KEY_UP, small_digit(2)}, "10", "100"},
        // The point is a number expression: pi over 2.
        {"limit-sin-at-half-pi", "sinx", "p/2", "1"},
        {"limit-one-over-x", "1/x", "0", "∞"},
        {"limit-modulus", "|x|/x", "0", "НЕ СУЩЕСТВУЕТ"},
        {"limit-root-two-sided", ROOT_OF_X, "0", "НЕ СУЩЕСТВУЕТ"},
        // No limit, but two early differences shrank: rounded to 0.5.
        {"limit-sin-one-over-x", "sin(1/x)", "0", "-1"},
        {"limit-constant", "7", "3", "7"},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkbenchRun run = run_tool(c.name, limit_of(c.function, c.point));
        EXPECT_EQ(answer(run), std::string("|") + c.shown);
        EXPECT_EQ(message_line(run), "Напишите формулу и нажмите Enter");
    }
}

TEST(Limit, OneSidedLimits) {
    const LimitCase cases[] = {
        {"limit-right-of-zero", "1/x", "+0", "+ ∞"},
        {"limit-left-of-zero", "1/x", "-0", "- ∞"},
        {"limit-root-from-the-right", ROOT_OF_X, "0+0", "0"},
        {"limit-jump-from-the-left", "|x-2|/(x-2)", "2-0", "-1"},
        {"limit-jump-from-the-right", "|x-2|/(x-2)", "2+0", "1"},
        {"limit-log-from-the-right", "lnx", "0+0", "- ∞"},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkbenchRun run = run_tool(c.name, limit_of(c.function, c.point));
        EXPECT_EQ(answer(run), std::string("|") + c.shown);
    }
}

TEST(Limit, LimitsAtInfinity) {
    const LimitCase cases[] = {
        // (1 + 1/x) with the exponent x half a line up.
        {"limit-e", {"(1+1/x)", KEY_UP, "x"}, {"+", INFINITY_KEY}, "2,72"},
        {"limit-exp-at-minus-infinity", {"e", KEY_UP, "x"}, {"-", INFINITY_KEY}, "0"},
        {"limit-sin-at-infinity", "sinx", {"+", INFINITY_KEY}, "НЕ СУЩЕСТВУЕТ"},
        {"limit-reciprocal-at-infinity", "1/x", {INFINITY_KEY}, "0"},
        {"limit-x-at-infinity", "x", {INFINITY_KEY}, "∞"},
        {"limit-root-at-infinity", ROOT_OF_X, {"+", INFINITY_KEY}, "+ ∞"},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkbenchRun run = run_tool(c.name, limit_of(c.function, c.point));
        EXPECT_EQ(answer(run), std::string("|") + c.shown);
    }
}

TEST(Limit, InfinitySignIsTypedOnlyInThePoint) {
    // Refused in the variable's window and in the function: the keys do
    // nothing there, and sin x / x goes on to its limit.
    const WorkbenchRun run = run_tool(
        "limit-infinity-elsewhere",
        {INFINITY_KEY, KEY_ENTER, "0", KEY_ENTER, "sinx/x", INFINITY_KEY, KEY_ENTER});
    EXPECT_EQ(limit_line(run), "x→0");
    EXPECT_EQ(trimmed(cells(run.grid[FUNCTION_ROW], FUNCTION_LEFT, 32)), "sinx/x");
    EXPECT_EQ(answer(run), "|1");

    const WorkbenchRun infinity = run_tool("limit-infinity-drawn", limit_of("1/x", {"+", INFINITY_KEY}));
    EXPECT_EQ(limit_line(infinity), "x→+∞");
}

TEST(Limit, OtherVariableWithAParameter) {
    // t typed over the x (typing into the one-cell window moves on to the
    // point); a is the only parameter asked for.
    const WorkbenchRun run =
        run_tool("limit-parameter", {"t", "0", KEY_ENTER, "sin(at)/t", KEY_ENTER, "3", KEY_ENTER});
    EXPECT_EQ(limit_line(run), "t→0");
    EXPECT_EQ(cells(run.grid[29], 2, 3), "a =");
    EXPECT_EQ(trimmed(cells(run.grid[29], 5, 15)), "3");
    EXPECT_EQ(trimmed(cells(run.grid[36], 2, 3)), "");  // no second label
    EXPECT_EQ(answer(run), "|3");

    // The loop goes back to the variable; a new point, the same function
    // and the same value: the limit at t -> p/6 is sin(pi/2)/(pi/6).
    const WorkbenchRun again = run_tool(
        "limit-parameter-again", {"t", "0", KEY_ENTER, "sin(at)/t", KEY_ENTER, "3", KEY_ENTER, KEY_ENTER,
                                  KEY_DEL, "p/6", KEY_ENTER, KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(limit_line(again), "t→π/6");  // p is drawn as pi
    EXPECT_EQ(answer(again), "|1,91");
}

TEST(Limit, InfinityInsideThePointIsRefused) {
    // The infinity sign followed by +0 leaves the point without a value.
    const WorkbenchRun run = run_tool("limit-infinity-inside", {KEY_ENTER, INFINITY_KEY, "+0", KEY_ENTER});
    EXPECT_EQ(message_line(run), "Формула записана неверно");
    EXPECT_EQ(answer(run), "|");

    // Still in the point's window: cleared and written anew, it is taken.
    const WorkbenchRun fixed = run_tool(
        "limit-infinity-inside-fixed",
        {KEY_ENTER, INFINITY_KEY, "+0", KEY_ENTER, KEY_F5, "+", INFINITY_KEY, KEY_ENTER, "1/x", KEY_ENTER});
    EXPECT_EQ(limit_line(fixed), "x→+∞");
    EXPECT_EQ(answer(fixed), "|0");
}

TEST(Limit, EscInAnyInputEndsTheTool) {
    const TypedKeys escapes[] = {
        {KEY_ESC},                                  // the variable
        {KEY_ENTER, KEY_ESC},                       // the point
        {KEY_ENTER, "0", KEY_ENTER, KEY_ESC},       // the function
        {KEY_ENTER, "0", KEY_ENTER, "a/x", KEY_ENTER, KEY_ESC},  // a parameter
    };
    int i = 0;
    for (const TypedKeys& keys : escapes) {
        const std::string name = "limit-esc-" + std::to_string(i++);
        SCOPED_TRACE(name);
        const WorkbenchRun run = run_tool(name, keys);
        EXPECT_EQ(trimmed(cells(run.text[4], 13, 45)), "Выберите нужную операцию и нажмите клавишу");
    }
}

TEST(Limit, ComingBackShowsTheLimitButNoAnswer) {
    const TypedKeys first_visit = limit_of("sinx/x", "0");
    const WorkbenchRun before = run_tool("limit-before-leaving", first_visit);
    ASSERT_EQ(answer(before), "|1");

    const WorkbenchRun back = run_tool("limit-back", {first_visit, KEY_ESC, KEY_ENTER});
    EXPECT_EQ(limit_line(back), "x→0");
    EXPECT_EQ(cells(back.grid[FUNCTION_ROW], 0, 17), "    lim    sinx/x");
    EXPECT_EQ(answer(back), "|");
    const DumpedWindow& answer_window = window(back, "answer");
    for (int row = 0; row < 49; ++row) {
        if (answer_window.top <= row && row <= answer_window.bottom) continue;
        EXPECT_EQ(back.grid[row], before.grid[row]) << "grid row " << row;
    }
}

TEST(Limit, UneditedFunctionIsCompiledAgainOnAVisit) {
    // Between two visits the expression-value tool compiles 5 into the
    // formula slot the limit tool uses; Enter on the limit's unchanged
    // function still takes sin x / x.
    const WorkbenchRun run = run_keys(
        "limit-after-other-tool", VALUE_AND_LIMIT,
        {' ', KEY_DOWN, KEY_ENTER, limit_of("sinx/x", "0"), KEY_ESC,  // the limit tool
         KEY_UP, KEY_ENTER, "5", KEY_ENTER, KEY_ESC,                     // the value tool
         KEY_DOWN, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});         // the limit again
    EXPECT_EQ(cells(run.text[1], 12, 18), "НАХОЖДЕНИЕ ПРЕДЕЛА");
    EXPECT_EQ(answer(run), "|1");
}

}  // namespace
}  // namespace workbench
