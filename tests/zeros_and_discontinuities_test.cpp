// "Нули и разрывы функции" as a user meets it: build/workbench headless,
// the tool chosen in the main menu, the variable, the function and the
// interval typed in, the points read back from the dumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_support.h"
#include "grid_picture.h"
#include "shell/key_codes.h"

namespace workbench {
namespace {

using namespace workbench::testing;

// Only this tool in the menu: the eighth flag.
const std::vector<std::string> ZEROS_ONLY = {"0", "0", "0", "0", "0", "0", "0", "1"};

constexpr int FUNCTION_ROW = 10;  // where typing starts in the function's window
constexpr int INTERVAL_ROW = 18;

WorkbenchRun run_tool(const std::string& name, const TypedKeys& keys) {
    return run_keys(name, ZEROS_ONLY, {OPEN_TOOL, keys});
}

// The variable kept (Enter), the function, and the interval: the default
// one (Enter twice) or a new one, each end's window cleared with F5 first.
TypedKeys search(const TypedKeys& function) { return {KEY_ENTER, function, KEY_ENTER, KEY_ENTER, KEY_ENTER}; }
TypedKeys search(const TypedKeys& function, const char* a, const char* b) {
    return {KEY_ENTER, function, KEY_ENTER, KEY_F5, a, KEY_ENTER, KEY_F5, b, KEY_ENTER};
}

// Result k (0 .. 7): its window's three rows, trailing blanks trimmed.
std::string result(const WorkbenchRun& run, int k) {
    std::string out;
    for (const std::string& line : window(run, "result", k).rows) out += line + '\n';
    return out;
}

// The results' middle rows (where x = stands) up to the first empty one,
// blanks squeezed: "x = -2 -нуль".
std::vector<std::string> results(const WorkbenchRun& run) {
    std::vector<std::string> out;
    for (int k = 0; k < 8; ++k) {
        const std::string line = trimmed(window(run, "result", k).rows[1]);
        if (line.empty()) break;
        std::string squeezed;
        for (char c : line)
            if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
        out.push_back(squeezed);
    }
    return out;
}

std::string interval(const WorkbenchRun& run) { return trimmed(cells(run.grid[INTERVAL_ROW], 20, 15)); }

const std::string HINT = "Напишите формулу и нажмите Enter";
const std::string NO_POINTS = "Искомых точек нет";

using Lines = std::vector<std::string>;

TEST(ZerosAndDiscontinuities, FirstVisitShowsTheToolsScreen) {
    const WorkbenchRun run = run_tool("zeros-screen", {});
    EXPECT_EQ(cells(run.text[1], 19, 7), "ФУНКЦИЯ");
    EXPECT_EQ(cells(run.text[1], 53, 17), "НАЗНАЧЕНИЕ КЛАВИШ");
    EXPECT_EQ(cells(run.text[9], 8, 11), "Промежуток:");
    EXPECT_EQ(cells(run.text[11], 15, 14), "НУЛИ И РАЗРЫВЫ");
    EXPECT_EQ(trimmed(cells(run.text[3], 48, 8)), "Backspc");
    EXPECT_EQ(trimmed(cells(run.text[22], 56, 23)), "выход в меню");
    EXPECT_EQ(cells(run.grid[3], 45, 2), "N°");
    EXPECT_EQ(cells(run.grid[FUNCTION_ROW], 0, 8), "  F(x)= ");
    // The default interval, its ends centred in their windows.
    EXPECT_EQ(cells(run.grid[INTERVAL_ROW], 18, 18), "  x ∈ (-10 ; 10 ] ");
    EXPECT_EQ(message_line(run), HINT);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(result(run, k), picture({"", "", ""})) << k;

    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(run.pixel(0, 0), 7);        // the screen border
    EXPECT_EQ(run.pixel(3, 200), 0);      // black inside it
    EXPECT_EQ(run.pixel(130, 20), 7);     // the box of "ФУНКЦИЯ"
    EXPECT_EQ(run.pixel(135, 14), 1);
    EXPECT_EQ(run.pixel(11, 50), 7);      // round the function
    EXPECT_EQ(run.pixel(20, 45), 0);      // black beside its window
    EXPECT_EQ(run.pixel(200, 50), 1);     // the function window's blue
    EXPECT_EQ(run.pixel(355, 80), 7);     // the formula-number column
    EXPECT_EQ(run.pixel(360, 80), 1);
    EXPECT_EQ(run.pixel(59, 130), 7);     // the interval's line
    EXPECT_EQ(run.pixel(62, 127), 1);
    EXPECT_EQ(run.pixel(114, 160), 7);    // the box of "НУЛИ И РАЗРЫВЫ"
    EXPECT_EQ(run.pixel(116, 155), 1);
    for (const int y : {174, 209, 244, 279}) {  // the results' outlines, two by two
        EXPECT_EQ(run.pixel(7, y + 10), 7) << y;
        EXPECT_EQ(run.pixel(191, y + 10), 7) << y;
        EXPECT_EQ(run.pixel(100, y + 2), 1) << y;  // a result window's blue
        EXPECT_EQ(run.pixel(188, y + 10), 0) << y; // black between the two
    }
    EXPECT_EQ(run.pixel(380, 200), 11);   // the key help's light-cyan outline
    EXPECT_EQ(run.pixel(5, 330), 7);      // the message line's box
}

struct SearchCase {
    const char* name;
    TypedKeys keys;
    Lines found;  // the results, blanks squeezed
};

TEST(ZerosAndDiscontinuities, PointsAsDecimals) {
    const SearchCase cases[] = {
        {"zeros-square-minus-four", search({"x", exponent(2), "-4"}), {"x = -2 -нуль", "x = 2 -нуль"}},
        {"zeros-cubic", search({"x", exponent(3), "-x"}), {"x = -1 -нуль", "x = 0 -нуль", "x = 1 -нуль"}},
        {"zeros-square", search({"x", exponent(2)}), {"x = 0 -нуль"}},
        {"zeros-fraction", search("(x-1)/(x+2)"), {"x = -2 -разрыв", "x = 1 -нуль"}},
        {"zeros-reciprocal", search("1/x"), {"x = 0 -разрыв"}},
        {"zeros-reciprocal-square", search({"1/x", exponent(2)}), {"x = 0 -разрыв"}},
        // The removable point 1 is not found.
        {"zeros-removable", search({"(x", exponent(2), "-1)/(x-1)"}), {"x = -1 -нуль"}},
        // From near 0 on the left to beyond 10^14 on the right.
        {"zeros-jump", search({"e", KEY_UP, "1/x", KEY_DOWN}), {"x = 0 -разрыв"}},
        // The interval includes its right end.
        {"zeros-at-the-right-end", search("x-5", "1", "5"), {"x = 5 -нуль"}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkbenchRun run = run_tool(c.name, c.keys);
        EXPECT_EQ(results(run), c.found);
        EXPECT_EQ(message_line(run), HINT);
    }
}

TEST(ZerosAndDiscontinuities, DecimalFormIsTheWholeNumberRootsTemplate) {
    const WorkbenchRun run = run_tool("zeros-decimal-template", search({"x", exponent(2), "-4"}));
    EXPECT_EQ(result(run, 0), picture({"", "x =    -2       -нуль", " ¹"}));
    EXPECT_EQ(result(run, 1), picture({"", "x =    2        -нуль", " ²"}));
    EXPECT_EQ(result(run, 2), picture({"", "", ""}));
}

TEST(ZerosAndDiscontinuities, NoPointsFound) {
    const SearchCase cases[] = {
        {"zeros-exp", search({"e", KEY_UP, "x", KEY_DOWN}), {}},
        // Undefined left of 0 and without a sign change right of it.
        {"zeros-root", search({KEY_ALT_K, "x", KEY_UP, KEY_LEFT, "_"}), {}},
        // The scan starts just right of a: the zero at a is not found.
        {"zeros-at-left-end", search("x", "0", "5"), {}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkbenchRun run = run_tool(c.name, c.keys);
        EXPECT_EQ(results(run), Lines{NO_POINTS});
        EXPECT_EQ(result(run, 0), picture({"", "  " + NO_POINTS, ""}));
        EXPECT_EQ(message_line(run), HINT);
    }
    // Just left of the same zero it is found.
    const WorkbenchRun found = run_tool("zeros-left-of-left-end", search("x", "-1", "5"));
    EXPECT_EQ(interval(found), "x ∈ (-1  ;5   ]");
    EXPECT_EQ(results(found), Lines{"x = 0 -нуль"});
}

TEST(ZerosAndDiscontinuities, MultiplesOfPi) {
    const WorkbenchRun sine = run_tool("zeros-sine", search("sinx"));
    EXPECT_EQ(results(sine), (Lines{"x =-3 π=-9,4248 -нуль", "x =-2 π=-6,2832 -нуль", "x = - π=-3,1416 -нуль",
                                    "x = 0 -нуль", "x = + π=3,1416 -нуль", "x =+2 π=6,2832 -нуль",
                                    "x =+3 π=9,4248 -нуль"}));
    EXPECT_EQ(result(sine, 0), picture({"", "x =-3 π=-9,4248 -нуль", " ¹"}));
    // For π alone the sign stands in the number's window.
    EXPECT_EQ(result(sine, 2), picture({"", "x = - π=-3,1416 -нуль", " ³"}));
    // 0 is written as a decimal.
    EXPECT_EQ(result(sine, 3), picture({"", "x =    0        -нуль", " ⁴"}));
    EXPECT_EQ(result(sine, 7), picture({"", "", ""}));

    const WorkbenchRun cosine = run_tool("zeros-cosine", search("cosx"));
    EXPECT_EQ(result(cosine, 0), picture({"    5", "x =-__π=-7,854  -нуль", " ¹  2"}));
    EXPECT_EQ(result(cosine, 2), picture({"    1", "x =-__π=-1,5708 -нуль", " ³  2"}));
    EXPECT_EQ(result(cosine, 3), picture({"    1", "x =+__π=1,5708  -нуль", " ⁴  2"}));
    EXPECT_EQ(result(cosine, 5), picture({"    5", "x =+__π= 7,854  -нуль", " ⁶  2"}));
    EXPECT_EQ(result(cosine, 6), picture({"", "", ""}));

    // The maximum of sin x / x at 0 is a break, since the function fails there.
    const WorkbenchRun sinc = run_tool("zeros-sinc", search("sinx/x"));
    EXPECT_EQ(results(sinc), (Lines{"x =-3 π=-9,4248 -нуль", "x =-2 π=-6,2832 -нуль", "x = - π=-3,1416 -нуль",
                                    "x = 0 -разрыв", "x = + π=3,1416 -нуль", "x =+2 π=6,2832 -нуль",
                                    "x =+3 π=9,4248 -нуль"}));
}

TEST(ZerosAndDiscontinuities, NinthPointEndsTheSearch) {
    const WorkbenchRun run = run_tool("zeros-tangent", search("tgx"));
    EXPECT_EQ(results(run), (Lines{"x =-3 π=-9,4248 -нуль", "x =-__π=-7,854 -разрыв", "x =-2 π=-6,2832 -нуль",
                                   "x =-__π=-4,7124-разрыв", "x = - π=-3,1416 -нуль", "x =-__π=-1,5708-разрыв",
                                   "x = 0 -нуль", "x =+__π=1,5708 -разрыв"}));
    // Shown when the variable is asked for again, with the eight points.
    EXPECT_EQ(message_line(run), "Слишком много корней!");
}

TEST(ZerosAndDiscontinuities, FunctionMustHaveTheChosenVariableAlone) {
    const WorkbenchRun none = run_tool("zeros-no-variable", {KEY_ENTER, "5", KEY_ENTER});
    EXPECT_EQ(message_line(none), "Нет переменной!");
    EXPECT_EQ(results(none), Lines{});
    const WorkbenchRun other = run_tool("zeros-other-variable", {KEY_ENTER, "ax", KEY_ENTER});
    EXPECT_EQ(message_line(other), "Лишние переменные!");
    EXPECT_EQ(results(other), Lines{});

    // t - 1 is refused while the variable is x; back at the variable, t
    // is written there, and the same function is searched.
    const WorkbenchRun t = run_tool("zeros-variable-t", {KEY_ENTER, "t-1", KEY_ENTER, "t", KEY_ENTER,
                                                         KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(cells(t.grid[FUNCTION_ROW], 0, 11), "  F(t)=t-1 ");
    EXPECT_EQ(interval(t), "t ∈ (-10 ; 10 ]");
    EXPECT_EQ(results(t), Lines{"x = 1 -нуль"});
}

TEST(ZerosAndDiscontinuities, IntervalIsAskedAgainUntilItsEndsAreInOrder) {
    // (5; 1], then (-3; 3] after it.
    const WorkbenchRun run = run_tool("zeros-interval-order",
                                      {search({"x", exponent(2), "-4"}, "5", "1"), KEY_F5, "-3", KEY_ENTER,
                                       KEY_F5, "3", KEY_ENTER});
    EXPECT_EQ(interval(run), "x ∈ (-3  ;3   ]");
    EXPECT_EQ(results(run), (Lines{"x = -2 -нуль", "x = 2 -нуль"}));

    // Equal ends are no interval either: nothing is searched yet.
    const WorkbenchRun equal = run_tool("zeros-interval-equal", search({"x", exponent(2), "-4"}, "2", "2"));
    EXPECT_EQ(results(equal), Lines{});
}

// The keys as typed, then Esc at once after them: it is there while the
// scan runs, and the scan reads it after its first grid step.
void write_keys_with_esc_at_once(const std::string& name, const TypedKeys& keys) {
    std::vector<std::string> records;
    for (int key : keys.codes)
        records.push_back(key > 255 ? "0," + std::to_string(key >> 8) + ",10,0," : std::to_string(key) + ",10,0,");
    records.push_back("27,0,0,");
    records.push_back("255,10,0,");
    write_keystroke_file(name + ".c", records);
}

TEST(ZerosAndDiscontinuities, EscStopsTheScan) {
    // The zero -9,95 lies in the first grid step, the zero 5 far beyond.
    const TypedKeys keys{OPEN_TOOL, search("(x+9,95)(x-5)")};
    const WorkbenchRun complete = run_keys("zeros-not-stopped", ZEROS_ONLY, keys);
    EXPECT_EQ(results(complete), (Lines{"x = -9,95 -нуль", "x = 5 -нуль"}));

    write_keys_with_esc_at_once("zeros-stopped", keys);
    std::vector<std::string> arguments = ZEROS_ONLY;
    arguments.push_back("*zeros-stopped.c");
    const WorkbenchRun stopped = run_workbench("zeros-stopped", arguments);
    ASSERT_EQ(stopped.grid.size(), 49u);
    // Still in the tool: the points found so far stay.
    EXPECT_EQ(cells(stopped.text[11], 15, 14), "НУЛИ И РАЗРЫВЫ");
    EXPECT_EQ(results(stopped), Lines{"x = -9,95 -нуль"});
    EXPECT_EQ(message_line(stopped), HINT);

    // Stopped before anything was found: no "no points" either.
    write_keys_with_esc_at_once("zeros-stopped-empty", {OPEN_TOOL, search({"x", exponent(2), "-4"})});
    arguments.back() = "*zeros-stopped-empty.c";
    const WorkbenchRun empty = run_workbench("zeros-stopped-empty", arguments);
    ASSERT_EQ(empty.grid.size(), 49u);
    EXPECT_EQ(results(empty), Lines{});
}

TEST(ZerosAndDiscontinuities, ComingBackShowsTheFunctionAndIntervalButNoPoints) {
    const TypedKeys first_visit = search({"x", exponent(2), "-4"}, "-3", "3");
    const WorkbenchRun before = run_tool("zeros-before-leaving", first_visit);
    ASSERT_EQ(results(before).size(), 2u);

    const WorkbenchRun back = run_tool("zeros-back", {first_visit, KEY_ESC, KEY_ENTER});
    EXPECT_EQ(cells(back.text[11], 15, 14), "НУЛИ И РАЗРЫВЫ");
    EXPECT_EQ(cells(back.grid[FUNCTION_ROW], 0, 11), "  F(x)=x -4");
    // The user's interval, not the first visit's default.
    EXPECT_EQ(interval(back), "x ∈ (-3  ;3   ]");
    EXPECT_EQ(results(back), Lines{});

    // The same search again from the kept function and interval.
    const WorkbenchRun again =
        run_tool("zeros-back-again", {first_visit, KEY_ESC, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(results(again), (Lines{"x = -2 -нуль", "x = 2 -нуль"}));
}

TEST(ZerosAndDiscontinuities, EscInAnyInputEndsTheToolOrGoesBack) {
    // Esc in the variable or the function leaves the tool.
    for (const TypedKeys& keys : {TypedKeys{KEY_ESC}, TypedKeys{KEY_ENTER, KEY_ESC}}) {
        const WorkbenchRun run = run_tool("zeros-esc-" + std::to_string(keys.codes.size()), keys);
        EXPECT_EQ(trimmed(cells(run.text[4], 13, 45)), "Выберите нужную операцию и нажмите клавишу");
    }
    // Esc in an end of the interval goes back to the variable: nothing is
    // searched, and Esc there leaves.
    const WorkbenchRun back = run_tool("zeros-esc-interval", {KEY_ENTER, "x", KEY_ENTER, KEY_ESC});
    EXPECT_EQ(cells(back.text[11], 15, 14), "НУЛИ И РАЗРЫВЫ");
    EXPECT_EQ(results(back), Lines{});
    const WorkbenchRun left = run_tool("zeros-esc-interval-then-variable", {KEY_ENTER, "x", KEY_ENTER, KEY_ENTER,
                                                                            KEY_ESC, KEY_ESC});
    EXPECT_EQ(trimmed(cells(left.text[4], 13, 45)), "Выберите нужную операцию и нажмите клавишу");
}

}  // namespace
}  // namespace workbench
