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
