/*
 * Turns a Screen's two character layers into UTF-8 text and a Framebuffer into a PNG file. Both
 * dumps go row by row, map each code to a Unicode character, encode it with utf8 and trim the
 * finished line. They differ in the mapping, because the grid's formula font replaces some of the
 * text font's characters.
 */
#include "shell/screen_dump.h"

#include "shell/replacing_file.h"

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

#include "shell/cp866.h"
#include "shell/png_writer.h"

namespace workbench {

namespace {

// Formula-font codes that show something other than their text-font glyph.
constexpr std::pair<std::uint8_t, char32_t> FORMULA_CHARACTERS[] = {
    {1, U'⁰'}, {2, U'¹'}, {3, U'²'}, {4, U'³'}, {5, U'⁴'}, {6, U'⁵'}, {7, U'⁶'},
    {8, U'⁷'}, {9, U'⁸'}, {10, U'⁹'}, {11, U'√'}, {12, U'╵'}, {13, U'┌'}, {14, U'⎝'},
    {15, U'⎜'}, {18, U'⎛'}, {19, U'⎠'}, {20, U'⎟'}, {21, U'⎞'}, {22, U'╎'}, {23, U'∈'},
    {29, U'┃'}, {35, U'Π'}, {36, U'Σ'}, {37, U'°'}, {42, U'×'}, {112, U'π'}, {126, U'∞'},
    {209, U'∉'}, {210, U'λ'}, {211, U'α'}, {212, U'σ'}, {213, U'⎧'}, {214, U'⎨'},
    {215, U'⎩'}, {216, U'δ'}, {219, U'ε'}, {220, U'▁'}, {221, U'▔'},
};

// Trimming works on the whole dump so far but stops at the previous newline, so a blank row
// becomes an empty line and the line count holds.
void trim_and_end_line(std::string& out) {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += '\n';
}

}  // namespace

// Each continuation byte carries six bits: U+221A becomes E2 88 9A. Expects a valid code point.
std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

char32_t grid_code_character(std::uint8_t code) {
    if (code == 0 || code == BLANK) return U' ';
    // The formula table goes first because it overrides the text font: code 42 gives × here,
    // whatever text_dump shows for it.
    for (const auto& [formula_code, character] : FORMULA_CHARACTERS)
        if (formula_code == code) return character;
    return TEXT_FONT_CHARACTERS[code];
}

std::string grid_dump(const Screen& screen) {
    std::string out;
    for (int row = 0; row < GRID_ROWS; ++row) {
        for (int col = 0; col < GRID_COLUMNS; ++col)
            out += utf8(grid_code_character(screen.grid_cell(row, col)));
        trim_and_end_line(out);
    }
    return out;
}

std::string text_dump(const Screen& screen) {
    std::string out;
    for (int row = 0; row < TEXT_ROWS; ++row) {
        for (int col = 0; col < TEXT_COLUMNS; ++col) {
            const std::uint8_t code = screen.text_cell(row, col);
            // Both blank codes become plain spaces, the only character the trimming removes.
            out += utf8(code == 0 || code == 0xFF ? U' ' : TEXT_FONT_CHARACTERS[code]);
        }
        trim_and_end_line(out);
    }
    return out;
}

bool write_screen_png(const Framebuffer& display, const std::string& path) {
    const std::optional<std::vector<std::uint8_t>> encoded = encode_screen_png(display);
    if (!encoded) return false;
    std::string error;
    // The error text is dropped; callers learn only that the write failed.
    return replace_file(path, std::span(reinterpret_cast<const char*>(encoded->data()), encoded->size()), error);
}

std::string utf8_of_cp866(std::string_view text) {
    std::string out;
    // char may be signed, so without the cast codes from 128 up could give a negative index.
    for (const char c : text) out += utf8(TEXT_FONT_CHARACTERS[static_cast<unsigned char>(c)]);
    return out;
}

}  // namespace workbench
