// The two fonts: the text font's CP866 layout as taken from the console
// font, and the formula glyphs' ink where the joins across rows need it.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <set>
#include <utility>
#include <vector>

#include "shell/fonts.h"

namespace workbench {
namespace {

constexpr int LINES = 14;

int ink_count(const GlyphBitmap& glyph) {
    int count = 0;
    for (const std::uint8_t line : glyph) count += std::popcount(line);
    return count;
}

bool has_ink(const GlyphBitmap& glyph) { return ink_count(glyph) > 0; }

// Lines [first, last] that carry ink.
std::pair<int, int> inked_lines(const GlyphBitmap& glyph) {
    int first = LINES, last = -1;
    for (int line = 0; line < LINES; ++line)
        if (glyph[line] != 0) {
            first = std::min(first, line);
            last = std::max(last, line);
        }
    return {first, last};
}

// ---- text font -------------------------------------------------------------

TEST(TextFont, BlockCharactersSitInTheirCp866Places) {
    const FontTable& font = text_font();
    for (int line = 0; line < LINES; ++line) {
        EXPECT_EQ(font[0xDB][line], 0xFF) << "full block, line " << line;
        EXPECT_EQ(font[0xDD][line], 0xF0) << "left half block, line " << line;
        EXPECT_EQ(font[0xDE][line], 0x0F) << "right half block, line " << line;
    }
    // Upper and lower half blocks split the cell between lines 6 and 7.
    for (int line = 0; line < LINES; ++line) {
        EXPECT_EQ(font[0xDF][line], line < 7 ? 0xFF : 0x00) << "upper half, line " << line;
        EXPECT_EQ(font[0xDC][line], line < 7 ? 0x00 : 0xFF) << "lower half, line " << line;
    }
    // The shades grow darker from 0xB0 to 0xB2, and none is solid.
    EXPECT_LT(ink_count(font[0xB0]), ink_count(font[0xB1]));
    EXPECT_LT(ink_count(font[0xB1]), ink_count(font[0xB2]));
    EXPECT_LT(ink_count(font[0xB2]), 8 * LINES);
}

TEST(TextFont, BoxLinesReachTheCellEdgesTheyPointTo) {
    const FontTable& font = text_font();
    const GlyphBitmap& vertical = font[0xB3];    // │
    const GlyphBitmap& horizontal = font[0xC4];  // ─
    EXPECT_NE(vertical[0], 0);
    EXPECT_NE(vertical[LINES - 1], 0);
    EXPECT_TRUE(std::all_of(vertical.begin(), vertical.end(),
                            [&](std::uint8_t line) { return line == vertical[0]; }));
    const auto row = std::find_if(horizontal.begin(), horizontal.end(),
                                  [](std::uint8_t line) { return line == 0xFF; });
    EXPECT_NE(row, horizontal.end()) << "─ has a line across the whole cell";
    // ┌ (0xDA) reaches the right and the bottom edge but not the top.
    EXPECT_EQ(font[0xDA][0], 0);
    EXPECT_NE(font[0xDA][LINES - 1], 0);
    EXPECT_TRUE(std::any_of(font[0xDA].begin(), font[0xDA].end(),
                            [](std::uint8_t line) { return line & 0x01; }));
}

TEST(TextFont, CyrillicLettersSitInTheirCp866Places) {
    const FontTable& font = text_font();
    // А (0x80) looks like A, but Б, Г, Д, Ж, И, Л, П, Ф have no Latin twin.
    EXPECT_EQ(font[0x80], font['A']);
    EXPECT_EQ(font[0xA0], font['a']);  // а
    EXPECT_EQ(font[0xE0], font['p']);  // р
    for (const int code : {0x81, 0x83, 0x84, 0x86, 0x88, 0x8B, 0x8F, 0x94})
        for (int latin = 'A'; latin <= 'Z'; ++latin)
            EXPECT_NE(font[code], font[latin]) << std::hex << code << " vs " << char(latin);
    // The lowercase я (0xEF) is no blank and differs from its capital Я (0x9F).
    EXPECT_TRUE(has_ink(font[0xEF]));
    EXPECT_NE(font[0xEF], font[0x9F]);
}

TEST(TextFont, EveryPrintableCodeHasInk) {
    const FontTable& font = text_font();
    for (int code = 1; code < 256; ++code) {
        if (code == ' ' || code == 0xFF) continue;
        EXPECT_TRUE(has_ink(font[code])) << "code 0x" << std::hex << code;
    }
    EXPECT_FALSE(has_ink(font[0x00]));
    EXPECT_FALSE(has_ink(font[' ']));
    EXPECT_FALSE(has_ink(font[0xFF]));  // no-break space
}

TEST(TextFont, MathSignsOfCodePage437SitAt0xF0) {
    const FontTable& font = text_font();
    // ≡ is three separate lines, not CP866's Ё; the 15 signs all differ.
    int bars = 0;
    for (int line = 0; line < LINES; ++line)
        if (font[0xF0][line] != 0 && (line == 0 || font[0xF0][line - 1] == 0)) ++bars;
    EXPECT_EQ(bars, 3) << "≡";
    const std::set<GlyphBitmap> signs(font.begin() + 0xF0, font.begin() + 0xFF);
    EXPECT_EQ(signs.size(), 15u) << "0xF0..0xFE are 15 different glyphs";
    // ⌠ and ⌡ join: the top half ends in the bottom line, the bottom half
    // starts in the top line, in the same columns.
    EXPECT_NE(font[0xF4][LINES - 1], 0);
    EXPECT_EQ(font[0xF4][LINES - 1], font[0xF5][0]);
    // ² is a raised digit: ink only in the upper half.
    EXPECT_LT(inked_lines(font[0xFD]).second, 7);
}

// Blanked text rows are painted as one background rectangle: that is what
// writing this glyph into each of their cells gives only while it has no ink.
TEST(TextFont, TheBlankHasNoInk) { EXPECT_FALSE(has_ink(text_font()[32])); }

// ---- formula font ----------------------------------------------------------

// The codes the formula font draws itself.
const std::set<int> FORMULA_CODES = {
    0,  1,  2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,
    18, 19, 20,  21,  22,  23,  29,  32,  35,  36,  37,  42,  48,  95,  102, 112,
    124, 126, 209, 210, 211, 212, 213, 214, 215, 216, 219, 220, 221, 242, 243};

TEST(FormulaFont, EqualsTheTextFontOutsideItsOwnGlyphs) {
    for (int code = 0; code < 256; ++code) {
        if (FORMULA_CODES.count(code)) continue;
        EXPECT_EQ(formula_font()[code], text_font()[code]) << "code " << code;
    }
    // Г doubles as the capital gamma; it stays the text font's letter.
    EXPECT_EQ(formula_font()[0x83], text_font()[0x83]);
}

TEST(FormulaFont, OwnGlyphsHaveInkExceptTheBlanks) {
    for (const int code : FORMULA_CODES) {
        if (code == 0 || code == 32)
            EXPECT_FALSE(has_ink(formula_font()[code])) << "code " << code;
        else
            EXPECT_TRUE(has_ink(formula_font()[code])) << "code " << code;
    }
}

TEST(FormulaFont, RedrawnCharactersDifferFromTheTextFont) {
    // Zero without the slash, f, ≥ and ≤ are redrawn; so are the signs that
    // replace ASCII characters.
    for (const int code : {48, 102, 242, 243, 35, 36, 37, 42, 95, 112, 124, 126})
        EXPECT_NE(formula_font()[code], text_font()[code]) << "code " << code;
}

TEST(FormulaFont, SmallDigitsStayOnLinesFiveToTen) {
    std::set<GlyphBitmap> digits;
    for (int digit = 0; digit <= 9; ++digit) {
        const GlyphBitmap& glyph = formula_font()[1 + digit];
        const auto [first, last] = inked_lines(glyph);
        EXPECT_GE(first, 5) << "small " << digit;
        EXPECT_LE(last, 10) << "small " << digit;
        EXPECT_LT(ink_count(glyph), ink_count(text_font()['0' + digit])) << "small " << digit;
        digits.insert(glyph);
    }
    EXPECT_EQ(digits.size(), 10u);
}

// Runs of ink on one pixel line, left to right.
int ink_runs(std::uint8_t line) {
    int runs = 0;
    for (int bit = 7; bit >= 0; --bit)
        if ((line >> bit & 1) && !(bit < 7 && (line >> (bit + 1) & 1))) ++runs;
    return runs;
}

TEST(FormulaFont, NoSmallDigitOpensAtTheTopLikeALetter) {
    // Two strokes on the top line read as "ч", "и" or "u" (an open 4 did).
    for (int digit = 0; digit <= 9; ++digit) {
        const GlyphBitmap& glyph = formula_font()[1 + digit];
        EXPECT_EQ(ink_runs(glyph[inked_lines(glyph).first]), 1) << "small " << digit;
    }
}

TEST(FormulaFont, FullLinesAndRulesLieOnTheirLines) {
    struct Case {
        int code;
        int line;  // the one inked line, all 8 pixels
    };
    for (const Case& c : {Case{95, 7}, Case{220, 13}, Case{221, 0}}) {
        const GlyphBitmap& glyph = formula_font()[c.code];
        for (int line = 0; line < LINES; ++line)
            EXPECT_EQ(glyph[line], line == c.line ? 0xFF : 0x00)
                << "code " << c.code << ", line " << line;
    }
}

TEST(FormulaFont, VerticalRulesRunThroughAllLines) {
    for (int line = 0; line < LINES; ++line) {
        EXPECT_EQ(formula_font()[29][line], 0x10) << "fourth column, line " << line;
        EXPECT_NE(formula_font()[124][line], 0) << "modulus bar, line " << line;
        EXPECT_EQ(formula_font()[124][line], formula_font()[124][0]);
        EXPECT_NE(formula_font()[15][line], 0) << "LPAREN_MIDDLE, line " << line;
        EXPECT_NE(formula_font()[20][line], 0) << "RPAREN_MIDDLE, line " << line;
    }
}

// ---- joins across the half-overlapping rows ---------------------------------

// A column of grid cells drawn top to bottom with the screen's rule: a glyph
// repaints the whole 8-pixel line wherever it has ink. Returns the column's
// pixel lines, 7 per row plus the last glyph's lower half.
std::vector<std::uint8_t> stack(const std::vector<int>& codes) {
    std::vector<std::uint8_t> lines(7 * codes.size() + 7, 0);
    int row = 0;
    for (const int code : codes) {
        const GlyphBitmap& glyph = formula_font()[code];
        for (int line = 0; line < LINES; ++line)
            if (glyph[line] != 0) lines[7 * row + line] = glyph[line];
        ++row;
    }
    return lines;
}

// The same cells drawn bottom to top: joins must not depend on the order.
std::vector<std::uint8_t> stack_upwards(const std::vector<int>& codes) {
    std::vector<std::uint8_t> lines(7 * codes.size() + 7, 0);
    for (int row = static_cast<int>(codes.size()) - 1; row >= 0; --row) {
        const GlyphBitmap& glyph = formula_font()[codes[row]];
        for (int line = 0; line < LINES; ++line)
            if (glyph[line] != 0) lines[7 * row + line] = glyph[line];
    }
    return lines;
}

// The pixel lines between the first and the last inked one have ink in
// `column` (bit 7 = column 0).
bool column_unbroken(const std::vector<std::uint8_t>& lines, int column, int first, int last) {
    for (int line = first; line <= last; ++line)
        if (!(lines[line] & (0x80 >> column))) return false;
    return true;
}

TEST(Joins, TallSignsLookTheSameWhicheverRowIsDrawnFirst) {
    const std::vector<int> signs[] = {
        {18, 15, 14},          {18, 15, 15, 14},   {21, 20, 19}, {21, 20, 20, 19},
        {213, 214, 215},       {213, 22, 214, 22, 215},
        {13, 12},              {13, 22, 12},       {13, 22, 22, 12},
        {124, 124, 124},
    };
    for (const auto& sign : signs) EXPECT_EQ(stack(sign), stack_upwards(sign));
}

TEST(Joins, StrokesOfTallSignsAreUnbroken) {
    struct Case {
        std::vector<int> codes;
        int column;
        int first, last;  // pixel lines from the top of the first row
    };
    const Case cases[] = {
        {{13, 12}, 2, 7, 7 + 12},                       // root of two rows
        {{13, 22, 22, 12}, 2, 7, 21 + 12},              // root of four rows
        {{18, 15, 14}, 1, 7, 14 + 7},                   // ( straight part
        {{21, 20, 20, 19}, 6, 7, 21 + 7},               // ) straight part
        {{213, 22, 214}, 2, 4, 14 + 5},                 // brace above its point
        {{214, 22, 215}, 2, 9, 14 + 10},                // brace below its point
        {{213, 214, 215}, 2, 4, 7 + 5},                 // short brace
        {{124, 124, 124}, 3, 0, 27},                    // modulus bar
        {{29, 29}, 3, 0, 20},                           // vertical rule
    };
    for (const Case& c : cases)
        EXPECT_TRUE(column_unbroken(stack(c.codes), c.column, c.first, c.last))
            << "stack starting with " << c.codes.front();
}

TEST(Joins, TallSignsAreCentredOnTheMiddleRowsBarLine) {
    // A sign of three rows spans from line 2 of its top row to line 12 of its
    // bottom row: centred on line 7 of the middle row, where a fraction bar is.
    for (const std::vector<int>& sign : {std::vector<int>{18, 15, 14}, {21, 20, 19}, {213, 214, 215}}) {
        const std::vector<std::uint8_t> lines = stack(sign);
        const auto first = std::find_if(lines.begin(), lines.end(), [](auto l) { return l != 0; });
        const auto last = std::find_if(lines.rbegin(), lines.rend(), [](auto l) { return l != 0; });
        EXPECT_EQ(first - lines.begin(), 2);
        EXPECT_EQ(lines.rend() - last - 1, 14 + 12);
    }
    EXPECT_EQ(formula_font()[214][7] & 0x80, 0x80) << "the brace points left on line 7";
}

TEST(Joins, RootCornerMeetsOverlineAndTickMeetsFoot) {
    const GlyphBitmap& corner = formula_font()[13];
    const GlyphBitmap& bar = formula_font()[95];
    const GlyphBitmap& tick = formula_font()[11];
    const GlyphBitmap& foot = formula_font()[12];
    // The corner's line 7 runs to the right edge, where the overline goes on.
    EXPECT_EQ(corner[7] & 0x01, 0x01);
    EXPECT_EQ(bar[7] & 0x80, 0x80);
    EXPECT_EQ(corner[7] & 0x20, 0x20) << "and starts at the stroke";
    // The tick starts on line 7 and reaches the right edge by line 10;
    // the foot carries it on from the left edge on line 11 to the stroke.
    EXPECT_EQ(inked_lines(tick), std::make_pair(7, 10));
    EXPECT_EQ(tick[10] & 0x01, 0x01);
    EXPECT_EQ(foot[11] & 0x80, 0x80);
    EXPECT_EQ(foot[12] & 0x20, 0x20);
    EXPECT_EQ(inked_lines(foot), std::make_pair(4, 12));
}

}  // namespace
}  // namespace workbench
