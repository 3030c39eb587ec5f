/*
 * Converts between text drawings and the formula-font codes in the screen's grid, using the screen
 * dump's own mapping in both directions. Drawing decodes the UTF-8 text into lines and looks each
 * character up in a table made by inverting that mapping; reading a window back applies the
 * mapping directly. Expected lines get the same trimming and newlines as a window read back, so
 * the two strings compare directly.
 */
#include "grid_picture.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "shell/screen_dump.h"

namespace workbench::testing {

namespace {

// The dump's mapping read backwards; where two codes show the same
// character (the text font's √ and ², say) the lower, formula code wins.
const std::vector<std::pair<char32_t, std::uint8_t>>& picture_legend() {
    // Built on the first call and kept for later ones.
    static const auto legend = [] {
        // The blank goes in first, so a space gives BLANK even if other codes also show as a
        // space.
        std::vector<std::pair<char32_t, std::uint8_t>> out{{U' ', BLANK}};
        for (int code = 1; code < 256; ++code) {
            const char32_t c = grid_code_character(static_cast<std::uint8_t>(code));
            if (std::none_of(out.begin(), out.end(), [c](const auto& e) { return e.first == c; }))
                out.emplace_back(c, static_cast<std::uint8_t>(code));
        }
        return out;
    }();
    return legend;
}

std::vector<std::u32string> decode_lines(std::string_view text) {
    // Starts with one line, so text without a newline still yields a row; a final newline adds an
    // empty row that draws nothing.
    std::vector<std::u32string> lines(1);
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many continuation bytes follow, each adding six bits: √ is E2 88
        // 9A, so extra is 2 and c grows 0x2, 0x88, 0x221A.
        const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
        char32_t c = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        if (i + static_cast<std::size_t>(extra) >= text.size())
            throw std::invalid_argument("truncated UTF-8 in a picture");
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += 1 + static_cast<std::size_t>(extra);
        if (c == U'\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

}  // namespace

std::uint8_t picture_code(char32_t character) {
    for (const auto& [c, code] : picture_legend())
        if (c == character) return code;
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(character));
    throw std::invalid_argument(std::string("no formula-font code shows ") + hex);
}

void draw_picture(Screen& screen, const WindowRecord& window, std::string_view text) {
    const std::uint16_t colour = screen.colour_word;
    // Glyphs take the screen's current colour word, so the window's colours are set for the loop
    // and the caller's put back after it.
    screen.colour_word = make_colour_word(BLANK, window_foreground(window), window_background(window));
    const std::vector<std::u32string> lines = decode_lines(text);
    // Rows and columns are not clipped to the window, so the picture has to fit it.
    for (std::size_t r = 0; r < lines.size(); ++r)
        for (std::size_t c = 0; c < lines[r].size(); ++c)
            screen.put_glyph(picture_code(lines[r][c]), window.top + static_cast<int>(r),
                             window.left + static_cast<int>(c));
    screen.colour_word = colour;
}

std::string window_picture(const Screen& screen, const WindowRecord& window) {
    std::string out;
    // Both edges are inclusive: top 5 and bottom 7 give three lines.
    for (int r = window.top; r <= window.bottom; ++r) {
        std::string line;
        for (int c = window.left; c <= window.right; ++c)
            line += utf8(grid_code_character(screen.grid_cell(r, c)));
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + '\n';
    }
    return out;
}

std::string picture(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (std::string_view line : lines) {
        std::string text(line);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        out += text + '\n';
    }
    return out;
}

}  // namespace workbench::testing
