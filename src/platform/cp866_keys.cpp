#include "platform/cp866_keys.h"

namespace workbench {

namespace {

// A run of consecutive code points that maps onto consecutive bytes.
struct CodePointRun {
    char32_t first;
    char32_t last;
    std::uint8_t first_byte;
};

constexpr CodePointRun KEY_RUNS[] = {
    {U' ', U'~', 0x20},         // printable ASCII as itself
    {U'\u0410', U'\u043F', 0x80},  // А..Я, а..п
    {U'\u0440', U'\u044F', 0xE0},  // р..я
    {U'\u0401', U'\u0401', 0xF0},  // Ё
    {U'\u0451', U'\u0451', 0xF1},  // ё
};

// The code page's other characters, one by one: whatever has a byte is typed
// as that byte (√ is 251, the caption key; № is 252).
struct CodePointByte {
    char32_t code_point;
    std::uint8_t byte;
};
constexpr CodePointByte OTHER_CHARACTERS[] = {
    {U'\u2591', 0xB0}, {U'\u2592', 0xB1}, {U'\u2593', 0xB2}, {U'\u2502', 0xB3}, {U'\u2524', 0xB4},
    {U'\u2561', 0xB5}, {U'\u2562', 0xB6}, {U'\u2556', 0xB7}, {U'\u2555', 0xB8}, {U'\u2563', 0xB9},
    {U'\u2551', 0xBA}, {U'\u2557', 0xBB}, {U'\u255D', 0xBC}, {U'\u255C', 0xBD}, {U'\u255B', 0xBE},
    {U'\u2510', 0xBF}, {U'\u2514', 0xC0}, {U'\u2534', 0xC1}, {U'\u252C', 0xC2}, {U'\u251C', 0xC3},
    {U'\u2500', 0xC4}, {U'\u253C', 0xC5}, {U'\u255E', 0xC6}, {U'\u255F', 0xC7}, {U'\u255A', 0xC8},
    {U'\u2554', 0xC9}, {U'\u2569', 0xCA}, {U'\u2566', 0xCB}, {U'\u2560', 0xCC}, {U'\u2550', 0xCD},
    {U'\u256C', 0xCE}, {U'\u2567', 0xCF}, {U'\u2568', 0xD0}, {U'\u2564', 0xD1}, {U'\u2565', 0xD2},
    {U'\u2559', 0xD3}, {U'\u2558', 0xD4}, {U'\u2552', 0xD5}, {U'\u2553', 0xD6}, {U'\u256B', 0xD7},
    {U'\u256A', 0xD8}, {U'\u2518', 0xD9}, {U'\u250C', 0xDA}, {U'\u2588', 0xDB}, {U'\u2584', 0xDC},
    {U'\u258C', 0xDD}, {U'\u2590', 0xDE}, {U'\u2580', 0xDF}, {U'\u0404', 0xF2}, {U'\u0454', 0xF3},
    {U'\u0407', 0xF4}, {U'\u0457', 0xF5}, {U'\u040E', 0xF6}, {U'\u045E', 0xF7}, {U'\u00B0', 0xF8},
    {U'\u2219', 0xF9}, {U'\u00B7', 0xFA}, {U'\u221A', 0xFB}, {U'\u2116', 0xFC}, {U'\u00A4', 0xFD},
    {U'\u25A0', 0xFE},
};

// Reads one code point from the front of `text` and drops its bytes; nullopt
// (having dropped one byte) when the front is not a well-formed sequence.
std::optional<char32_t> take_code_point(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    int length = 0;
    char32_t value = 0;
    char32_t smallest = 0;  // below this the sequence is overlong
    if (lead < 0x80) {
        text.remove_prefix(1);
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        text.remove_prefix(1);
        return std::nullopt;
    }
    if (text.size() < static_cast<std::size_t>(length)) {
        text.remove_prefix(1);
        return std::nullopt;
    }
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            // The lead byte alone is bad; the next byte may start a character.
            text.remove_prefix(1);
            return std::nullopt;
        }
        value = (value << 6) | (next & 0x3F);
    }
    text.remove_prefix(length);
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::uint8_t> cp866_key_byte(char32_t code_point) {
    for (const CodePointRun& run : KEY_RUNS) {
        if (code_point >= run.first && code_point <= run.last) {
            return static_cast<std::uint8_t>(run.first_byte + (code_point - run.first));
        }
    }
    for (const CodePointByte& other : OTHER_CHARACTERS)
        if (other.code_point == code_point) return other.byte;
    return std::nullopt;
}

std::vector<std::uint8_t> cp866_key_bytes(std::string_view utf8) {
    std::vector<std::uint8_t> bytes;
    while (!utf8.empty()) {
        if (const auto code_point = take_code_point(utf8)) {
            if (const auto byte = cp866_key_byte(*code_point)) bytes.push_back(*byte);
        }
    }
    return bytes;
}

}  // namespace workbench
