// The workbench's texts are CP866 bytes. They are written as UTF-8 in the
// source and turned into CP866 at compile time with the _cp866 literal, so
// the code stays readable and the bytes are exactly the screen's.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace workbench {

// What each byte shows in the text font: the PC character set with the
// Cyrillic letters of CP866, and at 0xF0..0xFE the mathematical signs of
// code page 437.
inline constexpr std::array<char32_t, 256> TEXT_FONT_CHARACTERS = [] {
    std::array<char32_t, 256> table{};
    constexpr char32_t low[32] = {
        U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
        U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};
    constexpr char32_t boxes[48] = {
        U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
        U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
        U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀'};
    constexpr char32_t signs[16] = {
        U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0'};
    for (int c = 0; c < 32; ++c) table[c] = low[c];
    for (int c = 32; c < 127; ++c) table[c] = static_cast<char32_t>(c);
    table[127] = U'⌂';
    for (int c = 0; c < 48; ++c) table[0x80 + c] = U'А' + c;   // А..Я, а..п
    for (int c = 0; c < 48; ++c) table[0xB0 + c] = boxes[c];
    for (int c = 0; c < 16; ++c) table[0xE0 + c] = U'р' + c;   // р..я
    for (int c = 0; c < 16; ++c) table[0xF0 + c] = signs[c];
    return table;
}();

// The CP866 byte that shows `code_point`, or -1 when the text font has none.
// Control characters pass through as themselves.
constexpr int cp866_from_code_point(char32_t code_point) {
    if (code_point < 32) return static_cast<int>(code_point);
    for (int c = 32; c < 256; ++c)
        if (TEXT_FONT_CHARACTERS[c] == code_point) return c;
    return -1;
}

namespace detail {

template <std::size_t N>
struct Utf8Literal {
    char bytes[N]{};
    consteval Utf8Literal(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) bytes[i] = text[i];
    }
};

struct Cp866Buffer {
    std::array<char, 512> bytes{};
    std::size_t size = 0;
};

consteval Cp866Buffer to_cp866(const char* text, std::size_t length) {
    Cp866Buffer out;
    for (std::size_t i = 0; i < length;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t code_point = 0;
        int extra = 0;
        if (lead < 0x80) { code_point = lead; }
        else if ((lead & 0xE0) == 0xC0) { code_point = lead & 0x1F; extra = 1; }
        else if ((lead & 0xF0) == 0xE0) { code_point = lead & 0x0F; extra = 2; }
        else if ((lead & 0xF8) == 0xF0) { code_point = lead & 0x07; extra = 3; }
        else throw "invalid UTF-8 in a CP866 text";
        if (i + extra >= length + 1) throw "truncated UTF-8 in a CP866 text";
        for (int k = 1; k <= extra; ++k)
            code_point = (code_point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += 1 + extra;
        const int byte = cp866_from_code_point(code_point);
        if (byte < 0) throw "character without a CP866 byte";
        if (out.size + 1 >= out.bytes.size()) throw "CP866 text too long";
        out.bytes[out.size++] = static_cast<char>(byte);
    }
    return out;
}

template <Utf8Literal Text>
struct Cp866Storage {
    static constexpr Cp866Buffer buffer = to_cp866(Text.bytes, sizeof(Text.bytes) - 1);
    static constexpr auto bytes = [] {
        std::array<char, buffer.size + 1> exact{};  // NUL-terminated
        for (std::size_t i = 0; i < buffer.size; ++i) exact[i] = buffer.bytes[i];
        return exact;
    }();
};

}  // namespace detail

// "Конец работы"_cp866 is a NUL-terminated string_view of CP866 bytes.
template <detail::Utf8Literal Text>
consteval std::string_view operator""_cp866() {
    return {detail::Cp866Storage<Text>::bytes.data(), detail::Cp866Storage<Text>::buffer.size};
}

}  // namespace workbench
