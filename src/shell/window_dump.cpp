/*
 * Builds a JSON array by appending to strings, and only reads the screen. window_dump walks the
 * window numbers, then the frame numbers, gathers one finished object for each entry and joins
 * them at the end. A window's text is read cell by cell, turned into UTF-8, trimmed, and escaped
 * last of all.
 */
#include "shell/window_dump.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "shell/cp866.h"
#include "shell/screen_dump.h"
#include "shell/window_labels.h"
#include "shell/window_names.h"

namespace workbench {

namespace {

// Bytes from 0x80 up pass through unchanged, so the caller must hand over UTF-8 already.
void append_json_string(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        default:
            // The cast matters where char is signed: bytes of a multi-byte UTF-8 character would
            // be negative there and pass for control characters.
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

// Codes 0 and 0xFF become spaces, which lets window_text trim them at the end of a row.
char32_t text_cell_character(std::uint8_t code) {
    return code == 0 || code == 0xFF ? U' ' : TEXT_FONT_CHARACTERS[code];
}

// The window's rows, each without its trailing blanks, and no blank rows
// after the last written one.
std::string window_text(const Screen& screen, const WindowRecord& window) {
    std::string text;
    // Length of the text up to the last row that is not blank. Rows "A", "", "B", "" build
    // "A\n\nB\n" and are cut to 4 characters, "A\n\nB": the inner blank row stays, and a wholly
    // blank window gives "".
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

void append_name(std::string& out, const NamedWindow& named) {
    append_json_string(out, named.name);
    // The index goes by in_run, not by the count of windows: a run starting at window 14 with
    // first_index 6 gives window 16 index 8.
    if (named.in_run) out += ", \"index\": " + std::to_string(named.index);
}

std::string window_entry(const Screen& screen, int number, SpokenLabels labels) {
    const WindowRecord& window = screen.window(number);
    std::string out = "{\"number\": " + std::to_string(number) + ", \"name\": ";
    const std::optional<NamedWindow> named = name_of_window(screen.window_names, number);
    if (named) {
        append_name(out, *named);
        const std::optional<std::string_view> label = window_label(named->name);
        if (labels == SpokenLabels::Included && label) {
            out += ", \"label\": ";
            // The label is CP866 and has to be converted before escaping, which leaves high bytes
            // alone.
            append_json_string(out, utf8_of_cp866(*label));
        }
    } else {
        out += "null";
    }
    out += ", \"kind\": ";
    out += window.kind == TEXT_WINDOW ? "\"text\"" : "\"grid\"";
    out += ", \"top\": " + std::to_string(window.top) + ", \"left\": " + std::to_string(window.left) +
           ", \"bottom\": " + std::to_string(window.bottom) + ", \"right\": " + std::to_string(window.right) +
           ", \"background\": " + std::to_string(window_background(window)) +
           ", \"foreground\": " + std::to_string(window_foreground(window)) + ", \"text\": ";
    append_json_string(out, window_text(screen, window));
    return out + "}";
}

std::string frame_entry(const Screen& screen, int number, const NamedWindow& named) {
    const FrameRecord& frame = screen.frame_table[number];
    std::string out = "{\"frame\": " + std::to_string(number) + ", \"name\": ";
    append_name(out, named);
    out += ", \"fill\": ";
    // Any fill value other than 1 is reported as an outline.
    out += frame.fill == 1 ? "\"filled\"" : "\"outline\"";
    out += ", \"colour\": " + std::to_string(frame.colour) + ", \"x1\": " + std::to_string(frame.x1) +
           ", \"y1\": " + std::to_string(frame.y1) + ", \"x2\": " + std::to_string(frame.x2) +
           ", \"y2\": " + std::to_string(frame.y2);
    return out + "}";
}

}  // namespace

std::string window_dump(const Screen& screen, SpokenLabels labels) {
    std::vector<std::string> entries;
    for (int number = 0; number < screen.window_count; ++number)
        entries.push_back(window_entry(screen, number, labels));
    // Unlike windows, which are listed with a null name, frames without a name are left out.
    for (int number = 0; number < screen.frame_count; ++number)
        if (const std::optional<NamedWindow> named = name_of_window(screen.frame_names, number))
            entries.push_back(frame_entry(screen, number, *named));
    std::string out = "[\n";
    // JSON allows no comma after the last entry; with no entries the result is "[\n]\n".
    for (std::size_t i = 0; i < entries.size(); ++i) out += entries[i] + (i + 1 < entries.size() ? ",\n" : "\n");
    return out + "]\n";
}

}  // namespace workbench
