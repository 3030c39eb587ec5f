#include "shell/screen_dump.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <utility>

#include "shell/cp866.h"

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

void trim_and_end_line(std::string& out) {
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += '\n';
}

}  // namespace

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
            out += utf8(code == 0 || code == 0xFF ? U' ' : TEXT_FONT_CHARACTERS[code]);
        }
        trim_and_end_line(out);
    }
    return out;
}

bool write_screen_png(const Framebuffer& display, const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, SCREEN_WIDTH, SCREEN_HEIGHT, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i)
        palette[i] = {EGA_PALETTE[i].red, EGA_PALETTE[i].green, EGA_PALETTE[i].blue};
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        png_write_row(png, const_cast<png_bytep>(display.data() + y * SCREEN_WIDTH));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file.get()) == 0;
}

}  // namespace workbench
