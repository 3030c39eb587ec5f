// "Квадратный трехчлен" as a user meets it: build/workbench headless, the
// tool chosen in the main menu, the coefficients typed into the template,
// the roots and the completed square read back from the dumps.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"
#include "grid_picture.h"
#include "shell/key_codes.h"

namespace workbench {
namespace {

using namespace workbench::testing;

// The tool's windows, by the names it gives them.
struct Area {
    const char* name;
    int index = 0;
};
constexpr Area TRINOMIAL{"trinomial"};
constexpr Area FIRST_ROOT{"root", 0};
constexpr Area SECOND_ROOT{"root", 1};
constexpr Area SQUARE{"completed square"};

// The coefficients as typed from the start of a visit: Left from a's window
// to its sign, then for each coefficient its sign and three cells (typing
// into the last cell moves on by itself), and Enter in c's window.
// "+1  -5  +6  " is x² − 5x + 6.
TypedKeys trinomial(const char* signs_and_cells) { return {KEY_LEFT, signs_and_cells, KEY_ENTER}; }

// The area's cells in the form of grid_picture.h: one line per row,
// trailing blanks trimmed.
std::string area_picture(const WorkbenchRun& run, const Area& area) {
    std::string out;
    for (const std::string& line : window(run, area.name, area.index).rows) out += line + '\n';
    return out;
}

const std::string EMPTY = picture({"", "", "", ""});

// Only this tool in the menu: the second flag.
WorkbenchRun run_tool(const std::string& name, const TypedKeys& keys) {
    return run_keys(name, {"0", "1"}, {OPEN_TOOL, keys});
}

TEST(QuadraticTrinomial, FirstVisitShowsTheToolsScreen) {
    const WorkbenchRun run = run_tool("trinomial-screen", {});
    EXPECT_EQ(cells(run.text[1], 11, 19), "КВАДРАТНЫЙ ТРЕХЧЛЕН");
    EXPECT_EQ(cells(run.text[1], 53, 17), "НАЗНАЧЕНИЕ КЛАВИШ");
    EXPECT_EQ(cells(run.text[7], 19, 5), "КОРНИ");
    EXPECT_EQ(cells(run.text[16], 15, 14), "ПОЛНЫЙ КВАДРАТ");
    EXPECT_EQ(trimmed(cells(run.text[3], 48, 8)), "Backspc");
    EXPECT_EQ(trimmed(cells(run.text[3], 56, 23)), "удалить предыд. символ");
    EXPECT_EQ(trimmed(cells(run.text[22], 56, 23)), "выход в меню");
    EXPECT_EQ(message_line(run), "Напишите формулу и нажмите Enter");
    // The template, centred in its window, with the coefficients 1, 0, 0.
    EXPECT_EQ(area_picture(run, TRINOMIAL), picture({"     ²", "+ 1 x + 0 x+ 0"}));
    EXPECT_EQ(area_picture(run, FIRST_ROOT), EMPTY);
    EXPECT_EQ(area_picture(run, SECOND_ROOT), EMPTY);
    EXPECT_EQ(area_picture(run, SQUARE), EMPTY);

    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(run.pixel(0, 0), 7);       // the screen border
    EXPECT_EQ(run.pixel(3, 200), 0);     // black inside it
    EXPECT_EQ(run.pixel(51, 20), 7);     // the title's box
    EXPECT_EQ(run.pixel(60, 12), 1);
    EXPECT_EQ(run.pixel(103, 60), 7);    // around the trinomial
    EXPECT_EQ(run.pixel(150, 55), 1);    // the trinomial window's blue
    EXPECT_EQ(run.pixel(146, 100), 7);   // around "КОРНИ"
    EXPECT_EQ(run.pixel(148, 96), 1);
    EXPECT_EQ(run.pixel(23, 130), 7);    // around the first root
    EXPECT_EQ(run.pixel(100, 130), 1);
    EXPECT_EQ(run.pixel(23, 180), 7);    // around the second root
    EXPECT_EQ(run.pixel(115, 230), 7);   // around "ПОЛНЫЙ КВАДРАТ"
    EXPECT_EQ(run.pixel(71, 270), 7);    // around the completed square
    EXPECT_EQ(run.pixel(5, 330), 7);     // the message line's box
    EXPECT_EQ(run.pixel(380, 200), 11);  // the key help's light-cyan outline
}

struct TrinomialCase {
    const char* name;
    TypedKeys keys;
    std::string first_root;
    std::string second_root;
    std::string square;
};

// The roots as a pupil writes them: a whole number, a reduced fraction or
// the root formula, each formula beside its decimal value; the completed
// square with whole numbers or fractions.
TEST(QuadraticTrinomial, RootsAndCompletedSquare) {
    const TrinomialCase cases[] = {
        // Odd b: P = 5, Q = 2, D = 1; both roots whole numbers.
        {"trinomial-5-6", trinomial("+1  -5  +6  "),
         picture({"", "", "          x = +  3", "           ¹"}),
         picture({"", "", "          x = +  2", "           ²"}),
         picture({"            ²", "    ⎛    5 ⎞    1", "    ⎜x- ___⎟ - ___", "    ⎝    2 ⎠    4"})},
        // Even b: P = −1, Q = 1, D = 4; the whole-number square.
        {"trinomial-2-3", trinomial("+1  +2  -3  "),
         picture({"", "", "          x = +  1", "           ¹"}),
         picture({"", "", "          x = -  3", "           ²"}),
         picture({"", "                ²", "         (x+ 1 )  -  4", ""})},
        // Q = −1: no denominator, and the radical's sign turns with Q's.
        {"trinomial-negative-a", trinomial("-1  +2  +1  "),
         picture({"                ┌_______", "                ╎", "     x =  1  - √╵   2    = -0,4142",
                  "      ¹"}),
         picture({"                ┌_______", "                ╎", "     x =  1  + √╵   2    =  2,4142",
                  "      ²"}),
         picture({"", "                ²", "      -  (x- 1 )  +  2", ""})},
        // D = 17 over the denominator 4.
        {"trinomial-17", trinomial("+2  +3  -1  "),
         picture({"                ┌_______", "          -3 + √╵  17", "     x = _______________ =  0,2808",
                  "      ¹        4"}),
         picture({"                ┌_______", "          -3 - √╵  17", "     x = _______________ = -1,7808",
                  "      ²        4"}),
         picture({"            ²", "    ⎛    3 ⎞   17", " 2  ⎜x+ ___⎟ - ___", "    ⎝    4 ⎠    8"})},
        // No real roots; the square is still shown, 0/2 and 1/1 unreduced
        // because a side of 0 is divided by 1.
        {"trinomial-no-roots", trinomial("+1  +0  +1  "),
         picture({"", "", "      Действительных корней нет", ""}), EMPTY,
         picture({"            ²", "    ⎛    0 ⎞    1", "    ⎜x+ ___⎟ + ___", "    ⎝    2 ⎠    1"})},
        // b = 2,5 counts as even: P = −1,25, D = 1,5625 − ac. The first term
        // takes the blank column before its window rather than be rounded;
        // b/(2a) is no ratio of whole numbers, so there is no square.
        {"trinomial-b-2.5", trinomial("+1  +2,5+1  "),
         picture({"                ┌_______", "                ╎", "     x =-1,25+ √╵0,5625  =   -0,5",
                  "      ¹"}),
         picture({"", "", "          x = -  2", "           ²"}), EMPTY},
        {"trinomial-b-2.5-negative-a", trinomial("-1  +2,5+1  "),
         picture({"                ┌_______", "                ╎", "     x = 1,25- √╵2,5625  = -0,3508",
                  "      ¹"}),
         picture({"                ┌_______", "                ╎", "     x = 1,25+ √╵2,5625  =  2,8508",
                  "      ²"}),
         EMPTY},
        // The first Enter of a visit computes x² = 0.
        {"trinomial-first-enter", KEY_ENTER,
         picture({"", "", "          x = +  0", "           ¹"}),
         picture({"", "", "          x = +  0", "           ²"}),
         picture({"            ²", "    ⎛    0 ⎞    0", "    ⎜x+ ___⎟ + ___", "    ⎝    2 ⎠    4"})},
        // A root that is a proper fraction.
        {"trinomial-fraction-root", trinomial("+2  -3  +1  "),
         picture({"", "", "          x = +  1", "           ¹"}),
         picture({"", "            1", "     x = + ___ =  0,5", "      ²     2"}),
         picture({"            ²", "    ⎛    3 ⎞    1", " 2  ⎜x- ___⎟ - ___", "    ⎝    4 ⎠    8"})},
        // A whole shift beside a constant term of −1/2: the constant term
        // as a decimal in the whole number's place.
        {"trinomial-decimal-constant", trinomial("+0,5+1  +0  "),
         picture({"", "", "          x = +  0", "           ¹"}),
         picture({"", "", "          x = -  2", "           ²"}),
         picture({"", "                ²", "     0,5 (x+ 1 )  - 0,5", ""})},
        // A constant term that is no ratio of whole numbers (c = 0,3).
        {"trinomial-constant-no-ratio", trinomial("+1  +1  +0,3"),
         picture({"", "", "      Действительных корней нет", ""}), EMPTY,
         picture({"            ²", "    ⎛    1 ⎞", "    ⎜x+ ___⎟ + 0,05", "    ⎝    2 ⎠"})},
        // Whole numbers and fractions too long for the template's three
        // cells are written out as decimals instead of being cut.
        {"trinomial-long-constant", trinomial("+1  +100+0  "),
         picture({"", "", "          x = +  0", "           ¹"}),
         picture({"", "", "          x = - 100", "           ²"}),
         picture({"", "                ²", "         (x+50 )  - 2500", ""})},
        {"trinomial-long-numerator", trinomial("+1  +33 +0  "),
         picture({"", "            0", "     x = + ___ =   0", "      ¹     2"}),
         picture({"", "", "          x = -  33", "           ²"}),
         picture({"            ²", "    ⎛   33 ⎞", "    ⎜x+ ___⎟ - 272,25", "    ⎝    2 ⎠"})},
        // 4ac − b² = −998001 is beyond the fractions' 16 bits.
        {"trinomial-beyond-16-bits", trinomial("+1  +999+0  "),
         picture({"", "            0", "     x = + ___ =   0", "      ¹     2"}),
         picture({"", "", "          x = - 999", "           ²"}),
         picture({"            ²", "    ⎛   999⎞", "    ⎜x+ ___⎟ - 249500,25", "    ⎝    2 ⎠"})},
    };
    for (const TrinomialCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkbenchRun run = run_tool(c.name, c.keys);
        EXPECT_EQ(area_picture(run, FIRST_ROOT), c.first_root);
        EXPECT_EQ(area_picture(run, SECOND_ROOT), c.second_root);
        EXPECT_EQ(area_picture(run, SQUARE), c.square);
        EXPECT_EQ(message_line(run), "Напишите формулу и нажмите Enter");
    }
}

TEST(QuadraticTrinomial, TheTemplateShowsWhatWasTyped) {
    const WorkbenchRun run = run_tool("trinomial-typed", trinomial("-2  +2,5-1  "));
    EXPECT_EQ(area_picture(run, TRINOMIAL), picture({"     ²", "-2  x +2,5x-1"}));
}

TEST(QuadraticTrinomial, FirstCoefficientZeroKeepsTheUserInItsWindow) {
    // Typing into a's last cell leaves the window to the right; a = 0 holds
    // the cursor there with the message, and nothing is computed.
    const WorkbenchRun zero = run_tool("trinomial-a-zero", {"0  "});
    EXPECT_EQ(message_line(zero), "Первый коэффициент отличен от нуля!");
    EXPECT_EQ(area_picture(zero, FIRST_ROOT), EMPTY);
    EXPECT_EQ(area_picture(zero, SQUARE), EMPTY);
    // Enter is refused the same way.
    const WorkbenchRun enter = run_tool("trinomial-a-zero-enter", {"0 ", KEY_ENTER});
    EXPECT_EQ(message_line(enter), "Первый коэффициент отличен от нуля!");
    EXPECT_EQ(area_picture(enter, FIRST_ROOT), EMPTY);

    // The cursor is back on a's first cell: a new a is taken, and Enter in
    // b's sign window computes 2x² − 8.
    const WorkbenchRun fixed = run_tool("trinomial-a-fixed", {"0  ", "2  ", KEY_RIGHT, "0  ", "-", "8  ",
                                                             KEY_ENTER});
    EXPECT_EQ(message_line(fixed), "Напишите формулу и нажмите Enter");
    EXPECT_EQ(area_picture(fixed, TRINOMIAL), picture({"     ²", "+2  x +0  x-8"}));
    EXPECT_EQ(area_picture(fixed, FIRST_ROOT), picture({"", "", "          x = +  2", "           ¹"}));
    EXPECT_EQ(area_picture(fixed, SECOND_ROOT), picture({"", "", "          x = -  2", "           ²"}));
}

TEST(QuadraticTrinomial, UnreadableCoefficientKeepsTheUserInItsWindow) {
    const WorkbenchRun refused = run_tool("trinomial-unreadable", {"1,,"});
    EXPECT_EQ(message_line(refused), "Формула записана неверно");
    EXPECT_EQ(area_picture(refused, FIRST_ROOT), EMPTY);

    // Written again, it is read: x² − 1.
    const WorkbenchRun fixed =
        run_tool("trinomial-unreadable-fixed", {"1,,", "1  ", "+", "0  ", "-", "1  ", KEY_ENTER});
    EXPECT_EQ(area_picture(fixed, FIRST_ROOT), picture({"", "", "          x = +  1", "           ¹"}));
    EXPECT_EQ(area_picture(fixed, SECOND_ROOT), picture({"", "", "          x = -  1", "           ²"}));
}

TEST(QuadraticTrinomial, CoefficientsStayBetweenComputations) {
    const TypedKeys first = trinomial("+1  -5  +6  ");
    // Enter again computes the same trinomial; nothing is redrawn as 1, 0, 0.
    const WorkbenchRun again = run_tool("trinomial-again", {first, KEY_ENTER});
    EXPECT_EQ(area_picture(again, TRINOMIAL), picture({"     ²", "+1  x -5  x+6"}));
    EXPECT_EQ(area_picture(again, FIRST_ROOT), picture({"", "", "          x = +  3", "           ¹"}));

    // The cursor starts in a's window again: three steps right reach b's
    // sign, and only that sign changes. x² + 5x + 6 has the roots −2, −3.
    const WorkbenchRun changed =
        run_tool("trinomial-changed", {first, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, "+", KEY_ENTER});
    EXPECT_EQ(area_picture(changed, TRINOMIAL), picture({"     ²", "+1  x +5  x+6"}));
    EXPECT_EQ(area_picture(changed, FIRST_ROOT), picture({"", "", "          x = -  2", "           ¹"}));
    EXPECT_EQ(area_picture(changed, SECOND_ROOT), picture({"", "", "          x = -  3", "           ²"}));
    EXPECT_EQ(area_picture(changed, SQUARE),
              picture({"            ²", "    ⎛    5 ⎞    1", "    ⎜x+ ___⎟ - ___", "    ⎝    2 ⎠    4"}));

    // Left from a's window reaches its sign, and Left there stays there:
    // −x² − 5x + 6.
    const WorkbenchRun left = run_tool(
        "trinomial-left", {first, KEY_LEFT, KEY_LEFT, "-", KEY_ENTER});
    EXPECT_EQ(area_picture(left, TRINOMIAL), picture({"     ²", "-1  x -5  x+6"}));
    EXPECT_EQ(area_picture(left, FIRST_ROOT), picture({"", "", "          x = -  6", "           ¹"}));
    EXPECT_EQ(area_picture(left, SECOND_ROOT), picture({"", "", "          x = +  1", "           ²"}));
}

TEST(QuadraticTrinomial, EachVisitStartsFromOneZeroZero) {
    // Esc back to the menu and Enter into the tool again: the answers are
    // gone and the template shows 1, 0, 0; Enter then computes x² = 0.
    const TypedKeys first = trinomial("+1  -5  +6  ");
    const WorkbenchRun back = run_tool("trinomial-back", {first, KEY_ESC, KEY_ENTER});
    EXPECT_EQ(cells(back.text[1], 11, 19), "КВАДРАТНЫЙ ТРЕХЧЛЕН");
    EXPECT_EQ(area_picture(back, TRINOMIAL), picture({"     ²", "+ 1 x + 0 x+ 0"}));
    EXPECT_EQ(area_picture(back, FIRST_ROOT), EMPTY);
    EXPECT_EQ(area_picture(back, SECOND_ROOT), EMPTY);
    EXPECT_EQ(area_picture(back, SQUARE), EMPTY);

    const WorkbenchRun computed = run_tool("trinomial-back-enter", {first, KEY_ESC, KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(area_picture(computed, FIRST_ROOT), picture({"", "", "          x = +  0", "           ¹"}));
}

}  // namespace
}  // namespace workbench
