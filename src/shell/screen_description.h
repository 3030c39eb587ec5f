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
// WindowsOnly, draws its grid rows, shifted so that the first window's
// top-left corner lands on (row, col).
enum class PasteMode : std::uint8_t { WindowsAndGlyphs = 0, WindowsOnly = 1 };
void paste_formula(Screen& screen, ScreenBytes block, int row, int col, PasteMode mode);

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

    constexpr RowText() = default;
    constexpr RowText(int row_number, int first_column, std::string_view text)
        : row(static_cast<std::uint8_t>(row_number)), first(static_cast<std::uint8_t>(first_column)) {
        if (text.size() > codes.size()) throw "row record too long";
        for (char c : text) codes[length++] = static_cast<std::uint8_t>(c);
    }
};

// A run of records in a description: one record, or a fragment that several
// screens share (an array of records), concatenated where it stands. A run
// of windows may name the number its first window must get; the
// description then fails to build if it does not get it.
template <typename Record, std::size_t Capacity = 8>
struct RecordRun {
    std::array<Record, Capacity> records{};
    std::size_t count = 0;
    int first_number = -1;  // -1: not checked

    constexpr RecordRun() = default;
    constexpr RecordRun(const Record& record) : count(1) { records[0] = record; }
    template <std::size_t N>
    constexpr RecordRun(const std::array<Record, N>& fragment) : count(N) {
        static_assert(N <= Capacity, "fragment longer than a run");
        for (std::size_t i = 0; i < N; ++i) records[i] = fragment[i];
    }
};

using FrameRun = RecordRun<FrameRecord>;
using WindowRun = RecordRun<WindowRecord>;
using RowRun = RecordRun<RowText, 4>;

// A window, or a fragment of windows, that must be window number `number`
// (its first window, for a fragment): the tool's name for it cannot drift
// from the description.
template <typename Windows>
constexpr WindowRun numbered(int number, const Windows& windows) {
    WindowRun run(windows);
    run.first_number = number;
    return run;
}

// Runs gathered one after the other, for descriptions put together by a
// function.
template <typename Run, std::size_t Capacity = 16>
struct RunList {
    std::array<Run, Capacity> runs{};
    std::size_t count = 0;

    constexpr RunList(std::initializer_list<Run> list) { add(detail_span(list)); }
    constexpr RunList& add(std::span<const Run> more) {
        for (const Run& run : more) {
            if (count >= Capacity) throw "too many runs";
            runs[count++] = run;
        }
        return *this;
    }
    constexpr RunList& add(std::initializer_list<Run> more) { return add(detail_span(more)); }
    // One record after the last, in the last run while it has room.
    template <typename Record>
    constexpr RunList& add_record(const Record& record) {
        if (count > 0 && runs[count - 1].count < runs[count - 1].records.size()) {
            Run& last = runs[count - 1];
            last.records[last.count++] = record;
            return *this;
        }
        return add({Run(record)});
    }
    constexpr std::span<const Run> view() const { return {runs.data(), count}; }
    constexpr operator std::span<const Run>() const { return view(); }

private:
    static constexpr std::span<const Run> detail_span(std::initializer_list<Run> list) {
        return {list.begin(), list.size()};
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

template <typename Run>
constexpr std::size_t record_count(std::span<const Run> runs) {
    std::size_t count = 0;
    for (const Run& run : runs) count += run.count;
    return count;
}

template <std::size_t Capacity>
constexpr void put_windows(ByteString<Capacity>& out, std::span<const WindowRun> windows) {
    const std::size_t count = record_count(windows);
    if (count > 255) throw "too many windows";
    out.put(static_cast<std::uint8_t>(count));
    int number = 0;
    for (const WindowRun& run : windows) {
        if (run.first_number >= 0 && run.first_number != number)
            throw "a named window is not where its number says";
        for (std::size_t i = 0; i < run.count; ++i, ++number) {
            const WindowRecord& w = run.records[i];
            out.put(w.kind); out.put(w.top); out.put(w.left);
            out.put(w.bottom); out.put(w.right); out.put(w.colour);
        }
    }
}

template <std::size_t Capacity>
constexpr void put_rows(ByteString<Capacity>& out, std::span<const RowRun> rows) {
    for (const RowRun& run : rows)
        for (std::size_t i = 0; i < run.count; ++i) {
            const RowText& r = run.records[i];
            if (r.length == 0) throw "empty row record";
            out.put(r.row);
            out.put(r.first);
            out.put(static_cast<std::uint8_t>(r.first + r.length - 1));
            for (std::size_t j = 0; j < r.length; ++j) out.put(r.codes[j]);
        }
    out.put(LAYER_END);
}

template <typename Run>
constexpr std::span<const Run> runs(std::initializer_list<Run> list) {
    return {list.begin(), list.size()};
}

}  // namespace detail

// A description from runs held in arrays, for screens put together by a
// function (the tool screens that differ only in a few windows).
template <std::size_t Capacity = 4096>
constexpr ByteString<Capacity> describe_screen_from(std::uint8_t background,
                                                    std::span<const FrameRun> frames,
                                                    std::span<const WindowRun> windows,
                                                    std::span<const RowRun> text_rows,
                                                    std::span<const RowRun> grid_rows) {
    ByteString<Capacity> out;
    out.put(background);
    const std::size_t frame_count = detail::record_count(frames);
    if (frame_count > 255) throw "too many frames";
    out.put(static_cast<std::uint8_t>(frame_count));
    for (const FrameRun& run : frames)
        for (std::size_t i = 0; i < run.count; ++i) {
            const FrameRecord& f = run.records[i];
            out.put(f.fill); out.put(f.colour);
            out.put16(f.x1); out.put16(f.y1); out.put16(f.x2); out.put16(f.y2);
        }
    detail::put_windows(out, windows);
    detail::put_rows(out, text_rows);
    detail::put_rows(out, grid_rows);
    return out;
}

template <std::size_t Capacity = 4096>
constexpr ByteString<Capacity> describe_screen(std::uint8_t background,
                                               std::initializer_list<FrameRun> frames,
                                               std::initializer_list<WindowRun> windows,
                                               std::initializer_list<RowRun> text_rows,
                                               std::initializer_list<RowRun> grid_rows) {
    return describe_screen_from<Capacity>(background, detail::runs(frames), detail::runs(windows),
                                          detail::runs(text_rows), detail::runs(grid_rows));
}

template <std::size_t Capacity = 1024>
constexpr ByteString<Capacity> describe_window_block(std::initializer_list<WindowRun> windows,
                                                     std::initializer_list<RowRun> grid_rows) {
    ByteString<Capacity> out;
    detail::put_windows(out, detail::runs(windows));
    detail::put_rows(out, detail::runs(grid_rows));
    return out;
}

// The window record numbered `number` in a description, read back from its
// bytes (for compile-time checks of a tool's window numbers).
constexpr WindowRecord described_window(ScreenBytes description, int number) {
    std::size_t at = 1;  // after the background
    if (at >= description.size()) throw "description too short";
    at += 1 + 10 * std::size_t{description[at]};
    if (at >= description.size() || number < 0 || number >= description[at])
        throw "no such window";
    at += 1 + 6 * static_cast<std::size_t>(number);
    if (at + 6 > description.size()) throw "description too short";
    return {description[at], description[at + 1], description[at + 2],
            description[at + 3], description[at + 4], description[at + 5]};
}

// The frame record numbered `number` in a description, read back likewise.
constexpr FrameRecord described_frame(ScreenBytes description, int number) {
    if (description.size() < 2 || number < 0 || number >= description[1]) throw "no such frame";
    const std::size_t at = 2 + 10 * static_cast<std::size_t>(number);
    if (at + 10 > description.size()) throw "description too short";
    const auto word = [&](std::size_t i) {
        return static_cast<std::int16_t>(description[i] | description[i + 1] << 8);
    };
    return {description[at], description[at + 1], word(at + 2), word(at + 4), word(at + 6),
            word(at + 8)};
}

constexpr int described_window_count(ScreenBytes description) {
    const std::size_t frames = description.size() > 1 ? description[1] : 0;
    const std::size_t at = 2 + 10 * frames;
    if (at >= description.size()) throw "description too short";
    return description[at];
}

}  // namespace workbench
