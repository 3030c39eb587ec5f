#include "shell/window_dump.h"

#include <cstdio>
#include <string_view>

#include "shell/cp866.h"
#include "shell/screen_dump.h"
#include "shell/window_names.h"

namespace workbench {

namespace {

void append_json_string(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

char32_t text_cell_character(std::uint8_t code) {
    return code == 0 || code == 0xFF ? U' ' : TEXT_FONT_CHARACTERS[code];
}

// The window's rows, each without its trailing blanks, and no blank rows
// after the last written one.
std::string window_text(const Screen& screen, const WindowRecord& window) {
    std::string text;
    std::size_t written_end = 0;
    for (int row = window.top; row <= window.bottom; ++row) {
        if (row > window.top) text += '\n';
        std::string line;
        for (int col = window.left; col <= window.right; ++col)
            line += utf8(window.kind == TEXT_WINDOW ? text_cell_character(screen.text_cell(row, col))
                                                    : grid_code_character(screen.grid_cell(row, col)));
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line;
        if (!line.empty()) written_end = text.size();
    }
    text.resize(written_end);
    return text;
}

}  // namespace

std::string window_dump(const Screen& screen) {
    std::string out = "[\n";
    for (int number = 0; number < screen.window_count; ++number) {
        const WindowRecord& window = screen.window(number);
        out += "{\"number\": " + std::to_string(number) + ", \"name\": ";
        const std::optional<NamedWindow> named = name_of_window(screen.window_names, number);
        if (named) {
            append_json_string(out, named->name);
            if (named->in_run) out += ", \"index\": " + std::to_string(named->index);
        } else {
            out += "null";
        }
        out += ", \"kind\": ";
        out += window.kind == TEXT_WINDOW ? "\"text\"" : "\"grid\"";
        out += ", \"top\": " + std::to_string(window.top) + ", \"left\": " + std::to_string(window.left) +
               ", \"bottom\": " + std::to_string(window.bottom) +
               ", \"right\": " + std::to_string(window.right) +
               ", \"background\": " + std::to_string(window_background(window)) +
               ", \"foreground\": " + std::to_string(window_foreground(window)) + ", \"text\": ";
        append_json_string(out, window_text(screen, window));
        out += number + 1 < screen.window_count ? "},\n" : "}\n";
    }
    out += "]\n";
    return out;
}

}  // namespace workbench
