/*
 * Draws school notation into a window of character cells and compares what translate_formula makes
 * of it with the expected linear text, or with the expected message and stopping cursor. Tables of
 * Drawing entries go through check_all to check, which clears the grid, draws, sets the editor's
 * cursor row and then translates, in that order. Tests of length and nesting limits build their
 * drawings with small generators. Tests of window bounds and side effects place cells and cursor
 * themselves, because reading starts at the cursor row. The last test replays the fuzzer's seed
 * files with two different surroundings.
 */
#include "formula/translator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "../fuzz/translator_fuzz_input.h"
#include "grid_picture.h"
#include "shell/cp866.h"
#include "shell/glyph_codes.h"
#include "app/workbench.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using testing::WorkbenchFixture;

// The expected messages are spelled out here in the screen's encoding, so they can be compared
// directly with the bytes a reading returns.
constexpr std::string_view TOO_LONG = "Формула слишком длинна"_cp866;
constexpr std::string_view WRONG = "Формула записана неверно"_cp866;
constexpr std::string_view TOO_MANY = "Много символов в столбце"_cp866;
constexpr std::string_view BAD_ROOT = "Неверно изображен корень"_cp866;
constexpr std::string_view PARENTHESES = "Несоответствие скобок"_cp866;

// The messages as the reader of a failing test knows them.
std::string message_name(std::string_view message) {
    // The comparison is made on CP866 bytes, but the returned name is the plain source literal,
    // which stays legible in test output. A further message needs a constant and a line here, or a
    // failure shows it as "(unknown message)".
    if (message.empty()) return "(no message)";
    if (message == TOO_LONG) return "Формула слишком длинна";
    if (message == WRONG) return "Формула записана неверно";
    if (message == TOO_MANY) return "Много символов в столбце";
    if (message == BAD_ROOT) return "Неверно изображен корень";
    if (message == PARENTHESES) return "Несоответствие скобок";
    return "(unknown message)";
}

// Negative, so it cannot clash with a real row offset, which counts from 0. The check method turns
// it into CURSOR_NOT_PLACED instead of adding it to the window's top.
constexpr int UNPLACED = -1;  // the cursor row is left for the editor to place

// What a drawing must read as: a linear text, or a message with the cursor
// (relative to the window's top-left cell) where reading stopped.
struct Outcome {
    std::string text;
    // Empty means the drawing must be read successfully; check chooses its branch by this field
    // alone. As a view it does not own its characters, which is fine for the constants above.
    std::string_view message;
    int row = 0;
    int col = 0;
};
// Leaves the message empty, which marks success. The zero cursor is a filler that check does not
// compare.
Outcome reads(std::string text) { return {std::move(text), {}, 0, 0}; }
// The text stays empty because a failed reading is judged by its message and cursor.
Outcome fails(std::string_view message, int row, int col) { return {"", message, row, col}; }

// The picture holds views, one per drawn row from the top of the window. Rows generated at run
// time must therefore be kept in a named vector that outlives the call to check.
struct Drawing {
    const char* what;
    std::vector<std::string_view> picture;
    Outcome outcome;
};

// GoogleTest builds a new fixture object for each TEST_F, so tests do not share a bench. Drawings
// within one table do share it, which is why check resets the grid and cursor each time.
class TranslatorTest : public ::testing::Test, protected WorkbenchFixture {
protected:
    // 25 rows; its right column is the grid's last.
    const WindowRecord window{GRID_WINDOW, 10, 2, 34, 79, 0x1F};

    // Each line is closed with a newline, so an empty string in the list keeps its place as a
    // blank row, while an empty list draws nothing.
    void draw(const std::vector<std::string_view>& lines) {
        std::string text;
        for (std::string_view line : lines) (text += line) += '\n';
        testing::draw_picture(bench.screen, window, text);
    }

    // The editor leaves its cursor row on the window's first non-empty row
    // (one past the bottom when there is none) before the translator runs.
    void place_cursor_on_first_row() {
        // The bound is tested before the row is looked at, so the scan stays inside the window.
        // With nothing drawn it stops at bottom + 1, here row 35, and the translator then has no
        // row to read.
        int row = window.top;
        while (row <= window.bottom && window_row_blank(row)) ++row;
        bench.editor.editor_cursor_row = static_cast<std::uint8_t>(row);
        bench.editor.editor_cursor_col = window.left;
    }
    // A row counts as blank when none of its cells from left to right, both ends included, differs
    // from BLANK.
    bool window_row_blank(int row) const {
        for (int col = window.left; col <= window.right; ++col)
            if (bench.screen.grid_cell(row, col) != BLANK) return false;
        return true;
    }

    // The linear text read from `area`, or a note that the reading failed.
    std::string translated(const WindowRecord& area) {
        // On failure the note carries the message name in brackets, so an EXPECT_EQ against a
        // linear text fails and says why the reading stopped.
        const FormulaReading reading = translate_formula(bench, area);
        if (reading.status != TRANSLATED) return "(not read: " + message_name(reading.message) + ")";
        return reading.linear_text;
    }

    // Draws, translates and compares, showing the drawing on failure.
    void check(const Drawing& drawing) {
        // Cells left by the previous drawing in a table would be read as part of this one. The
        // cursor has to be placed after drawing, since its row is found by scanning the new cells.
        bench.screen.clear_grid();
        draw(drawing.picture);
        place_cursor_on_first_row();
        // The picture covers the whole window, so blank rows at its end are cut. The loop stops
        // while one newline is left.
        std::string shown = testing::window_picture(bench.screen, window);
        while (shown.size() >= 2 && shown.ends_with("\n\n")) shown.pop_back();
        SCOPED_TRACE(std::string(drawing.what) + ", drawn as\n" + shown);
        const FormulaReading reading = translate_formula(bench, window);
        const Outcome& expected = drawing.outcome;
        // A successful reading is compared by status and text; the cursor is left to
        // SuccessHasNoMessageAndLeavesTheCursorAlone.
        if (expected.message.empty()) {
            EXPECT_EQ(reading.status, TRANSLATED) << message_name(reading.message);
            EXPECT_EQ(reading.linear_text, expected.text);
            return;
        }
        EXPECT_EQ(reading.status, TRANSLATION_FAILED) << "read as " << reading.linear_text;
        // Names are compared instead of the raw messages so that a mismatch prints readable text
        // and not CP866 bytes.
        EXPECT_EQ(message_name(reading.message), message_name(expected.message));
        // Offsets become grid coordinates here. With the window at row 10, column 2, a failure at
        // (1, 0) must leave the cursor at row 11, column 2.
        const int row = expected.row == UNPLACED ? CURSOR_NOT_PLACED : window.top + expected.row;
        EXPECT_EQ(int{bench.editor.editor_cursor_row}, row) << "cursor row";
        EXPECT_EQ(int{bench.editor.editor_cursor_col}, window.left + expected.col) << "cursor column";
    }
    void check_all(const std::vector<Drawing>& drawings) {
        for (const Drawing& drawing : drawings) check(drawing);
    }
};

// ---- The readings school notation is written for ----

TEST_F(TranslatorTest, CompleteReadings) {
    // Position decides the meaning. In "sin x" the blank at column 3 leaves room for a power
    // above, and in "log x" for a base below. Adjacency matters as well: "a/bc" keeps both letters
    // in the divisor, while the blank in "a/b c" closes it after b.
    check_all({
        {"an exponent, then + 1 on the base line", {" ²", "x +1"}, reads("X^(2)+1")},
        {"e with an exponent", {" x", "e"}, reads("EXP(X)")},
        {"a fraction", {"a", "_", "b"}, reads("(A)/(B)")},
        {"a square root", {" ┌_", "√╵x"}, reads("SQR(X)")},
        {"a modulus", {"|x|"}, reads("ABS(X)")},
        {"sin, a blank, x", {"sin x"}, reads("SIN(X)")},
        {"sin x without the blank", {"sinx"}, reads("SIN(X)")},
        {"sin with a power", {"   ²", "sin x"}, reads("SIN(X)^2")},
        {"sin of a bracketed argument", {"sin(x)+1"}, reads("SIN((X))+1")},
        {"log with the base below", {"log x", "   ²"}, reads("(2)&(X)")},
        {"lg", {"lg x"}, reads("(10)&(X)")},
        {"ln", {"ln x"}, reads("LOG(X)")},
        {"a number times a letter", {"2x"}, reads("2*X")},
        {"a number, a blank, a letter", {"2 x"}, reads("2*X")},
        {"an index", {"x", " ¹"}, reads("X1")},
        {"a divisor runs on", {"a/bc"}, reads("A/(B*C)")},
        {"a blank ends the divisor", {"a/b c"}, reads("A/(B)*C")},
        {"a decimal comma", {"3,5"}, reads("3.5")},
        {"an empty window", {}, reads("0")},
    });
}

TEST_F(TranslatorTest, ExponentsAndIndices) {
    // Several pairs differ by a single cell. A raised "-" alone between x and y is an operator of
    // the base line, but followed by a raised 1 it opens the exponent -1. In the sum a+b the
    // raised sign stays in the exponent, which ends before the "+1" on the base line.
    check_all({
        {"the exponent ends where the base line goes on", {" ²", "x y"}, reads("X^(2)*Y")},
        {"2 e with an exponent", {"  x", "2e"}, reads("2*EXP(X)")},
        {"an exponent of two columns", {" 2x", "x"}, reads("X^(2*X)")},
        {"a sum as exponent: the sign stays in it", {" a+b", "x    +1"}, reads("X^(A+B)+1")},
        {"two index digits", {"x", " ¹²"}, reads("X12")},
        {"an index, then a number on the base line", {"x 2", " ¹"}, reads("X1*2")},
        {"an exponent of an exponent", {"  ³", " ²", "x"}, reads("X^(2^(3))")},
        {"a fraction as exponent", {" a", " _", " b", "x"}, reads("X^((A)/(B))")},
        {"an exponent after a bracketed argument stays in it", {"      ²", "sin(x)"},
         reads("SIN((X)^(2))")},
        {"a power of a parenthesis", {"     ²", "(x+1)"}, reads("(X+1)^(2)")},
        {"a negative exponent", {" -1", "x   +y"}, reads("X^(-1)+Y")},
        {"a raised + is read as a sign", {" +", "x y"}, reads("X+Y")},
        {"a raised - alone stands for a sign on the base line", {" -", "x  y"}, reads("X-Y")},
        {"two rows below an exponent's line belongs to the base", {" ²", "x", "  ¹"},
         reads("X^(2)*1")},
    });
}

TEST_F(TranslatorTest, FunctionNames) {
    // What follows an argument decides whether it goes on. A name directly after x ends it, so
    // "sin xcos x" is a product of two functions, whereas a name behind a parenthesis stays
    // inside: SIN(X*(1+COS(X))).
    check_all({
        {"names are tried in table order: sin before a letter h", {"sinh"}, reads("SIN(H)")},
        {"cos", {"cos x"}, reads("COS(X)")},
        {"tg", {"tg x"}, reads("TAN(X)")},
        {"ctg", {"ctg x"}, reads("CTG(X)")},
        {"arctg", {"arctg x"}, reads("ATN(X)")},
        {"arcctg", {"arcctg x"}, reads("ACT(X)")},
        {"arccos", {"arccos x"}, reads("ACS(X)")},
        {"arcsin", {"arcsin x"}, reads("ASN(X)")},
        {"the gamma function", {"Г(x)"}, reads("GAM((X))")},
        {"the modulus bar ends the argument and closes the modulus", {"|sin x|"},
         reads("ABS(SIN(X))")},
        {"a name after ( or an operator stays inside the argument", {"sin x(1+cos x)"},
         reads("SIN(X*(1+COS(X)))")},
        {"a name right after an argument ends it", {"sin xcos x"}, reads("SIN(X)*COS(X)")},
        {"blanks between the words", {"sin x cos x"}, reads("SIN(X)*COS(X)")},
        {"the ended argument keeps its power", {"   ²", "sin xcos x"},
         reads("SIN(X)^2*COS(X)")},
        {"an operator ends the argument", {"sin x+1"}, reads("SIN(X)+1")},
        {"a bracketed argument ends after its parenthesis", {"sin(x)y"}, reads("SIN((X))*Y")},
        {"the argument's product runs on", {"sin 2x"}, reads("SIN(2*X)")},
        {"a modulus as argument", {"sin|x|"}, reads("SIN(ABS(X))")},
        {"a name in the divisor", {"1/sin x"}, reads("1/(SIN(X))")},
        {"a letter power", {"   n", "sin x"}, reads("SIN(X)^N")},
        {"lg of a bracket", {"lg(x+1)"}, reads("(10)&((X+1))")},
    });
}

TEST_F(TranslatorTest, FractionsRootsAndParentheses) {
    // The width of a bar settles the nesting: a three-column bar below a one-column bar makes the
    // smaller fraction its numerator. Root indices take different forms: 3 gives (3)$(X), 4 gives
    // (X)^(1/4) and n gives (X+1)^(1/N).
    check_all({
        {"a fraction plus a number", {"a", "_+1", "b"}, reads("(A)/(B)+1")},
        {"a bar longer than its numerator", {" a", "___", "b+c"}, reads("(A)/(B+C)")},
        {"the widest bar wins: a fraction in the numerator", {"a", "_", "b", "___", "c"},
         reads("((A)/(B))/(C)")},
        {"a number times a fraction", {" 1", "2_", " 3"}, reads("2*(1)/(3)")},
        {"tall parentheses are read at their lowest cell", {"⎛a⎞", "⎜_⎟", "⎝b⎠"},
         reads("((A)/(B))")},
        {"a tall parenthesis after a number", {" ⎛a⎞", "2⎜_⎟+1", " ⎝b⎠"}, reads("2*((A)/(B))+1")},
        {"enlarged modulus bars", {"|a|", "|_|", "|b|"}, reads("ABS((A)/(B))")},
        {"a cube root keeps the sign", {"³┌_", "√╵x"}, reads("(3)$(X)")},
        {"an even root index", {"⁴┌_", "√╵x"}, reads("(X)^(1/4)")},
        {"a letter root index", {"n┌___", "√╵x+1"}, reads("(X+1)^(1/N)")},
        {"a tall root over a fraction", {" ┌__", " ╎a", "√╵_", "  b"}, reads("SQR((A)/(B))")},
        {"a number times a root", {"  ┌_", "2√╵x+1"}, reads("2*SQR(X)+1")},
        {"the root ends with its vinculum", {" ┌_", "√╵xy"}, reads("SQR(X)*Y")},
        {"nested parentheses", {"((x))"}, reads("((X))")},
        {"two moduli side by side", {"|x||y|"}, reads("ABS(X)*ABS(Y)")},
    });
}

TEST_F(TranslatorTest, ConstantsAndSigns) {
    // A full-size digit after a letter is a factor, so "x2" gives X*2, unlike the small lowered
    // digit that gives X1. Lambda and sigma are expected as single bytes; in the literal
    // "\xD2*\xD4" the star also ends the first hex escape, which would otherwise take in following
    // hex digits.
    check_all({
        {"pi", {"2π"}, reads("2*P")},
        {"e", {"e"}, reads("E")},
        {"infinity", {"∞"}, reads("~")},
        {"a leading sign", {"-x"}, reads("-X")},
        {"a sign after a parenthesis", {"(-x)"}, reads("(-X)")},
        {"the times cross", {"2×x"}, reads("2*X")},
        {"small digits on the base line are digits", {"²"}, reads("2")},
        {"lambda and sigma are letters", {"λσ"}, reads("\xD2*\xD4")},
        {"a letter, then a number", {"x2"}, reads("X*2")},
    });
}

TEST_F(TranslatorTest, ReadingErrors) {
    // The offsets name the cell where reading stopped. For an unclosed bracket that is the last
    // cell drawn, so "(x" stops at column 1 and not at the bracket. Two characters sharing a
    // column leave the row UNPLACED. Input letters must be lower case although the linear text is
    // upper case, so "2X" fails at the X.
    check_all({
        {"a letter under its exponent", {"²", "x"}, fails(TOO_MANY, UNPLACED, 0)},
        {"two letters in a column", {"ya", " b"}, fails(TOO_MANY, UNPLACED, 1)},
        {"a root tick without its stroke", {"√x"}, fails(BAD_ROOT, 0, 0)},
        {"a root without a vinculum", {" ┌", "√╵x"}, fails(BAD_ROOT, 1, 0)},
        {"an unclosed parenthesis", {"(x"}, fails(PARENTHESES, 0, 1)},
        {"an extra closing parenthesis", {"x)"}, fails(PARENTHESES, 0, 1)},
        {"an unclosed modulus", {"|x"}, fails(PARENTHESES, 0, 1)},
        {"a lone decimal comma", {"x+,"}, fails(WRONG, 0, 2)},
        {"/ after an operator", {"x+/y"}, fails(WRONG, 0, 2)},
        {"a letter below the base line", {"x", " y"}, fails(WRONG, 1, 1)},
        {"a root index that is no digit or letter", {"+┌_", "√╵x"}, fails(WRONG, 0, 0)},
        {"a stray root stroke", {"x╵"}, fails(WRONG, 0, 1)},
        {"an unreadable power", {"   +", "sin x"}, fails(WRONG, 0, 3)},
        {"an upper-case letter", {"2X"}, fails(WRONG, 0, 1)},
        {"an empty divisor is left to the compiler", {"x/"}, reads("X/()")},
    });
}

// ---- Bounds: the linear text, the nesting, the suffixes ----

// A fraction of lg x over lg x: three columns, 21 characters.
constexpr std::string_view LG_FRACTION = "((10)&(X))/((10)&(X))";

std::vector<std::string> lg_fractions_then(int groups, std::string_view tail) {
    // The three rows are numerators, bars and denominators. The tail goes on the middle row
    // because the bars lie on the base line.
    std::vector<std::string> rows(3);
    for (int g = 0; g < groups; ++g) {
        // A blank column separates neighbouring fractions; without it the bars would join into one
        // long bar. The last group gets none, so the tail follows its bar directly.
        const char* gap = g + 1 < groups ? " " : "";
        rows[0] += std::string("lgx") + gap;
        rows[1] += std::string("___") + gap;
        rows[2] += std::string("lgx") + gap;
    }
    rows[1] += tail;
    return rows;
}

TEST_F(TranslatorTest, LinearTextOf255CharactersIsTheLimit) {
    // 11 fractions joined by "*" are 241 characters; "+1" seven times make 255.
    std::string expected;
    for (int g = 0; g < 11; ++g) expected += (g ? "*" : "") + std::string(LG_FRACTION);
    expected += "+1+1+1+1+1+1+1";
    // Guards the test's own arithmetic: if the limit or the pattern changes, the test stops here
    // instead of reporting a misleading reading.
    ASSERT_EQ(expected.size(), LINEAR_TEXT_LIMIT);

    const std::vector<std::string> exact = lg_fractions_then(11, "+1+1+1+1+1+1+1");
    // The iterator pair turns the strings into a vector of views, so `exact` has to stay alive
    // during the call.
    check({"255 characters", {exact.begin(), exact.end()}, reads(expected)});

    // One more digit: the text would need 256 characters.
    const std::vector<std::string> longer = lg_fractions_then(11, "+1+1+1+1+1+1+11");
    // Eleven fractions of three columns with ten gaps fill columns 0 to 42. The 15-character tail
    // fills 43 to 57, so reading stops at the extra digit in column 57 of the bar row.
    check({"256 characters", {longer.begin(), longer.end()}, fails(TOO_LONG, 1, 57)});
}

// x with a staircase of `depth` exponents, each one row up and one column right.
std::vector<std::string> exponent_staircase(int depth) {
    // Row 0 is the top of the drawing, so x goes into the last row and exponent k into row depth -
    // k, column k. Depth 2 gives a ² at row 0, column 2, another at row 1, column 1, and x at row
    // 2, column 0.
    std::vector<std::string> rows(static_cast<std::size_t>(depth + 1));
    rows[static_cast<std::size_t>(depth)] = "x";
    for (int k = 1; k <= depth; ++k) rows[static_cast<std::size_t>(depth - k)] = std::string(k, ' ') + "²";
    return rows;
}

TEST_F(TranslatorTest, EighteenBoxesNestInsideTheFormula) {
    std::string expected = "X";
    // Each exponent opens a parenthesis and all of them close together at the end: depth 2 would
    // read X^(2^(2)). At depth 18 the text has 1 + 54 + 18 = 73 characters, far below the length
    // limit, so this test concerns nesting alone.
    for (int k = 0; k < 18; ++k) expected += "^(2";
    expected += std::string(18, ')');
    const std::vector<std::string> deepest = exponent_staircase(18);
    check({"18 exponents of exponents", {deepest.begin(), deepest.end()}, reads(expected)});

    const std::vector<std::string> too_deep = exponent_staircase(19);
    // Twenty rows still fit the 25-row window. The failure is expected at the topmost exponent, at
    // row 0, column 19.
    check({"a 19th exponent", {too_deep.begin(), too_deep.end()}, fails(WRONG, 0, 19)});
}

// Small digits 1, 2, ... 9, 0, 1, ... as a run of `count`.
std::string small_digit_run(int count) {
    // Each small digit takes several bytes in UTF-8, so the table holds one string per digit
    // instead of indexing into a single string.
    static constexpr std::string_view SMALL[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
    std::string run;
    // Counting from 1 modulo 10 puts ⁰ in tenth place, so a run of 15 reads 123456789012345.
    for (int k = 1; k <= count; ++k) run += SMALL[k % 10];
    return run;
}

TEST_F(TranslatorTest, PowersAndLogBasesHoldFifteenCharacters) {
    // Three blanks put the first digit in column 3, just after "sin" or "log". Fifteen digits fill
    // columns 3 to 17, and the sixteenth falls on column 18, where the failures are expected.
    const std::string digits15 = "   " + small_digit_run(15);
    const std::string digits16 = "   " + small_digit_run(16);
    // The gap is as wide as the digit run, so x starts one column after the last digit and is not
    // drawn under or over one.
    const std::string sin15 = "sin" + std::string(15, ' ') + "x";
    const std::string sin16 = "sin" + std::string(16, ' ') + "x";
    const std::string log15 = "log" + std::string(15, ' ') + "x";
    const std::string log16 = "log" + std::string(16, ' ') + "x";
    check_all({
        {"a 15-digit power", {digits15, sin15}, reads("SIN(X)^123456789012345")},
        {"a 16-digit power", {digits16, sin16}, fails(WRONG, 0, 18)},
        {"a 15-digit log base", {log15, digits15}, reads("(123456789012345)&(X)")},
        {"a 16-digit log base", {log16, digits16}, fails(WRONG, 1, 18)},
    });
}

TEST_F(TranslatorTest, LogNeedsItsBase) {
    // Without a base the reading stops at the argument, x in column 4 or the parenthesis in column
    // 3; with no argument either, it stops at the name itself. A small digit above "log" serves as
    // its base, while above "sin" it is a power.
    check_all({
        {"log without a base", {"log x"}, fails(WRONG, 0, 4)},
        {"log of a bracket without a base", {"log(x)"}, fails(WRONG, 0, 3)},
        {"log alone", {"log"}, fails(WRONG, 0, 0)},
        {"a letter base", {"log x", "   a"}, reads("(A)&(X)")},
        {"a raised base is read as the base too", {"   ²", "log x"}, reads("(2)&(X)")},
    });
}

// ---- Which cells are read ----

TEST_F(TranslatorTest, ReadsFromTheCursorRowDown) {
    // The y stands in the same column as the x two rows lower. Setting the cursor row by hand
    // skips it, which place_cursor_on_first_row would not do.
    draw({"y", "", "x+1"});
    bench.editor.editor_cursor_row = window.top + 2;
    EXPECT_EQ(translated(window), "X+1");

    bench.editor.editor_cursor_row = window.top + 3;  // below everything drawn
    EXPECT_EQ(translated(window), "0");
}

TEST_F(TranslatorTest, NothingOutsideTheWindowIsRead) {
    // Three rows of five cells. The loop below also covers a margin two cells wide on all sides.
    const WindowRecord small{GRID_WINDOW, 20, 10, 22, 14, 0x1F};
    for (int row = 18; row <= 24; ++row)
        for (int col = 8; col <= 16; ++col) bench.screen.set_grid_cell(row, col, '|');
    // The bars are laid first, so the picture must spell out its blanks to replace those inside
    // the window. A bar picked up from outside would count as a modulus sign and change the
    // result.
    testing::draw_picture(bench.screen, small, "     \n 2x  \n     \n");
    bench.editor.editor_cursor_row = small.top;
    EXPECT_EQ(translated(small), "2*X");
}

TEST_F(TranslatorTest, WindowsPastTheGridAreClamped) {
    // The digit is one row up and one column right of x, in the window's last real column, so
    // clamping one column too early would lose the exponent.
    bench.screen.set_grid_cell(48, 78, 'x');
    bench.screen.set_grid_cell(47, 79, SMALL_DIGIT_0 + 2);
    const WindowRecord past{GRID_WINDOW, 40, 70, 200, 250, 0x1F};
    bench.editor.editor_cursor_row = past.top;
    EXPECT_EQ(translated(past), "X^(2)");

    const WindowRecord below{GRID_WINDOW, 60, 0, 70, 79, 0x1F};
    bench.editor.editor_cursor_row = below.top;
    EXPECT_EQ(translated(below), "0");

    // Both corners are swapped, yet x and its exponent lie between them. Reordering the bounds
    // would read X^(2) again; the expected "0" means an inverted window counts as empty.
    const WindowRecord inverted{GRID_WINDOW, 48, 79, 40, 70, 0x1F};
    bench.editor.editor_cursor_row = inverted.top;
    EXPECT_EQ(translated(inverted), "0");
}

TEST_F(TranslatorTest, SuccessHasNoMessageAndLeavesTheCursorAlone) {
    draw({"x+1"});
    bench.editor.editor_cursor_row = window.top;
    // The drawing takes up columns 0 to 2, so a cursor moved to any cell of the formula would show
    // as a change from column 7.
    bench.editor.editor_cursor_col = window.left + 7;
    const auto grid_before = bench.screen.grid();
    const FormulaReading reading = translate_formula(bench, window);
    // The remaining expectations concern successful readings, so the test ends here if this one
    // failed.
    ASSERT_EQ(reading.status, TRANSLATED);
    EXPECT_TRUE(reading.message.empty());
    EXPECT_EQ(bench.editor.editor_cursor_row, window.top);
    EXPECT_EQ(bench.editor.editor_cursor_col, window.left + 7);
    EXPECT_EQ(bench.screen.grid(), grid_before);
}

TEST_F(TranslatorTest, EachCallStartsAfresh) {
    // A modulus left open by a failed reading does not carry over.
    check({"an open modulus", {"|x"}, fails(PARENTHESES, 0, 1)});
    // Both calls use the same bench, and check resets just the grid and the cursor in between. Any
    // other state kept from the failed reading would show up here.
    check({"then a closed one", {"|x|"}, reads("ABS(X)")});
}

// ---- The fuzzer's seeds ----

// Every seed of the fuzzer reads soundly, and the cells around the window
// do not change what it reads.
TEST(TranslatorSeeds, EverySeedReadsSoundly) {
    // The seed directory is derived from the source path fixed at compile time, so the test needs
    // the source tree at that place when it runs.
    const auto corpus =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "fuzz/corpus/translator";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // The default-constructed second iterator marks the end of the stream. Binary mode above
        // keeps the bytes from being altered by newline translation.
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        // The same bytes are decoded twice, first with blanks around the window and then with the
        // letter x. Since x is readable, a cell taken from outside would alter the text or the
        // status.
        const auto alone = fuzzing::decode_drawn_formula(bytes, BLANK);
        const FormulaReading reading = fuzzing::read_drawn_formula(alone);
        // An empty string from unsound_reading means no complaint; otherwise its text appears in
        // the failure along with the seed's path.
        EXPECT_EQ(fuzzing::unsound_reading(alone, reading), "") << entry.path();
        const FormulaReading crowded =
            fuzzing::read_drawn_formula(fuzzing::decode_drawn_formula(bytes, 'x'));
        EXPECT_EQ(crowded.linear_text, reading.linear_text) << entry.path();
        EXPECT_EQ(crowded.status, reading.status) << entry.path();
        ++files;
    }
    // An empty directory would let the loop pass without testing anything.
    EXPECT_GT(files, 0) << "no seed files in " << corpus;
}

}  // namespace
}  // namespace workbench
