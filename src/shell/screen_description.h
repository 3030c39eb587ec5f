// Screen descriptions and window blocks: the compact byte strings that every
// built-in screen is stored as, and the loader that turns one into the
// current screen.
//
// Screen description: background byte; frame count, 10-byte frame records;
// window count, 6-byte window records; text-layer row records ended by 0xFF;
// grid-layer row records ended by 0xFF. A row record is: row, first column,
// last column (inclusive), then one code per column.
// Window block: window count, window records, grid-layer row records, 0xFF.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "shell/screen.h"

namespace workbench {

using ScreenBytes = std::span<const std::uint8_t>;

inline constexpr std::uint8_t LAYER_END = 0xFF;

// Replaces the current screen: clears the display and the grid, draws filled
// frames, window fills, text, grid glyphs and finally the outline frames.
// The data is never trusted to stay inside the screen or the tables.
void load_screen(Screen& screen, ScreenBytes description);

void draw_frame(Screen& screen, const FrameRecord& frame);

// Appends the block's windows after the screen's own ones and, unless
// windows_only, draws its grid rows, shifted so that the first window's
// top-left corner lands on (row, col).
int paste_formula(Screen& screen, ScreenBytes block, int row, int col, int windows_only);

// ---- Building descriptions as constant data ----

constexpr FrameRecord filled_frame(std::uint8_t colour, int x1, int y1, int x2, int y2) {
    return {1, colour, static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
            static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2)};
}
constexpr FrameRecord outline_frame(std::uint8_t colour, int x1, int y1, int x2, int y2) {
    return {0, colour, static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
            static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2)};
}
// Rows top..bottom, columns left..right, as the screens are usually read.
constexpr WindowRecord text_window(int top, int bottom, int left, int right, std::uint8_t colour) {
    return {TEXT_WINDOW, static_cast<std::uint8_t>(top), static_cast<std::uint8_t>(left),
            static_cast<std::uint8_t>(bottom), static_cast<std::uint8_t>(right), colour};
}
constexpr WindowRecord grid_window(int top, int bottom, int left, int right, std::uint8_t colour) {
    return {GRID_WINDOW, static_cast<std::uint8_t>(top), static_cast<std::uint8_t>(left),
            static_cast<std::uint8_t>(bottom), static_cast<std::uint8_t>(right), colour};
}

// One row record: codes written from column `first` on.
struct RowText {
    std::uint8_t row = 0;
    std::uint8_t first = 0;
    std::array<std::uint8_t, 256> codes{};
    std::size_t length = 0;

    constexpr RowText(int row_number, int first_column, std::string_view text)
        : row(static_cast<std::uint8_t>(row_number)), first(static_cast<std::uint8_t>(first_column)) {
        if (text.size() > codes.size()) throw "row record too long";
        for (char c : text) codes[length++] = static_cast<std::uint8_t>(c);
    }
};

template <std::size_t Capacity>
struct ByteString {
    std::array<std::uint8_t, Capacity> bytes{};
    std::size_t size = 0;

    constexpr void put(std::uint8_t byte) {
        if (size >= Capacity) throw "description larger than its capacity";
        bytes[size++] = byte;
    }
    constexpr void put16(std::int16_t value) {
        put(static_cast<std::uint8_t>(value & 0xFF));
        put(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    }
    constexpr ScreenBytes view() const { return {bytes.data(), size}; }
    constexpr operator ScreenBytes() const { return view(); }
};

namespace detail {

template <std::size_t Capacity>
constexpr void put_windows(ByteString<Capacity>& out, std::initializer_list<WindowRecord> windows) {
    out.put(static_cast<std::uint8_t>(windows.size()));
    for (const WindowRecord& w : windows) {
        out.put(w.kind); out.put(w.top); out.put(w.left);
        out.put(w.bottom); out.put(w.right); out.put(w.colour);
    }
}

template <std::size_t Capacity>
constexpr void put_rows(ByteString<Capacity>& out, std::initializer_list<RowText> rows) {
    for (const RowText& r : rows) {
        if (r.length == 0) throw "empty row record";
        out.put(r.row);
        out.put(r.first);
        out.put(static_cast<std::uint8_t>(r.first + r.length - 1));
        for (std::size_t i = 0; i < r.length; ++i) out.put(r.codes[i]);
    }
    out.put(LAYER_END);
}

}  // namespace detail

template <std::size_t Capacity = 4096>
constexpr ByteString<Capacity> describe_screen(std::uint8_t background,
                                               std::initializer_list<FrameRecord> frames,
                                               std::initializer_list<WindowRecord> windows,
                                               std::initializer_list<RowText> text_rows,
                                               std::initializer_list<RowText> grid_rows) {
    ByteString<Capacity> out;
    out.put(background);
    out.put(static_cast<std::uint8_t>(frames.size()));
    for (const FrameRecord& f : frames) {
        out.put(f.fill); out.put(f.colour);
        out.put16(f.x1); out.put16(f.y1); out.put16(f.x2); out.put16(f.y2);
    }
    detail::put_windows(out, windows);
    detail::put_rows(out, text_rows);
    detail::put_rows(out, grid_rows);
    return out;
}

template <std::size_t Capacity = 1024>
constexpr ByteString<Capacity> describe_window_block(std::initializer_list<WindowRecord> windows,
                                                     std::initializer_list<RowText> grid_rows) {
    ByteString<Capacity> out;
    detail::put_windows(out, windows);
    detail::put_rows(out, grid_rows);
    return out;
}

}  // namespace workbench
