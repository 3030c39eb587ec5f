#include "platform/cp866_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

namespace workbench {
namespace {

struct CodePointCase {
    char32_t code_point;
    std::optional<std::uint8_t> byte;
};

TEST(Cp866KeyByte, MapsTypedCharacters) {
    const CodePointCase cases[] = {
        // Printable ASCII is itself, at both ends of the range.
        {U' ', 0x20}, {U'0', 0x30}, {U'A', 0x41}, {U'z', 0x7A}, {U'~', 0x7E},
        // Control codes and DEL never come from typed text.
        {U'\t', std::nullopt}, {U'\r', std::nullopt}, {0x7F, std::nullopt},
        // Capitals, then а..п, are contiguous from 0x80.
        {U'А', 0x80}, {U'Й', 0x89}, {U'Я', 0x9F}, {U'а', 0xA0}, {U'п', 0xAF},
        // р..я jump over the box-drawing rows.
        {U'р', 0xE0}, {U'я', 0xEF},
        {U'Ё', 0xF0}, {U'ё', 0xF1},
        // Every other character of the code page is its byte: √ is the caption
        // key 251, № is 252.
        {U'Є', 0xF2}, {U'°', 0xF8}, {U'√', 0xFB}, {U'№', 0xFC}, {U'─', 0xC4}, {U'■', 0xFE},
        // Neighbours of the Cyrillic rows and other scripts have no byte.
        {U'\u0400', std::nullopt}, {U'\u0402', std::nullopt}, {U'\u0450', std::nullopt},
        {U'\u0452', std::nullopt}, {U'é', std::nullopt},
        {U'π', std::nullopt}, {U'€', std::nullopt},
        {U'\U0001F600', std::nullopt},
    };
    for (const CodePointCase& c : cases) {
        EXPECT_EQ(cp866_key_byte(c.code_point), c.byte) << "U+" << std::hex << std::uint32_t{c.code_point};
    }
}

TEST(Cp866KeyByte, EveryRussianLetterHasItsOwnByte) {
    std::vector<bool> seen(256, false);
    const std::u32string letters = U"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя";
    for (char32_t letter : letters) {
        const auto byte = cp866_key_byte(letter);
        ASSERT_TRUE(byte.has_value()) << "U+" << std::hex << std::uint32_t{letter};
        EXPECT_GE(*byte, 0x80);
        EXPECT_FALSE(seen[*byte]) << "byte " << std::hex << int{*byte} << " given twice";
        seen[*byte] = true;
    }
}

struct TextCase {
    const char* name;
    std::string_view utf8;
    std::vector<std::uint8_t> bytes;
};

TEST(Cp866KeyBytes, ConvertsTypedText) {
    const TextCase cases[] = {
        {"empty", "", {}},
        {"ascii", "x+1", {'x', '+', '1'}},
        {"mixed scripts", "sin Ёж", {'s', 'i', 'n', ' ', 0xF0, 0xA6}},
        {"unmapped characters dropped", "a€π😀b", {'a', 'b'}},
        {"stray continuation byte", "a\x80" "b", {'a', 'b'}},
        {"truncated at the end", "a\xD0", {'a'}},
        {"lead byte cut short by a character", "\xD0" "a\xD0\x90", {'a', 0x80}},
        {"overlong encoding of A", "\xC1\x81" "b", {'b'}},
        {"surrogate half", "\xED\xA0\x80" "b", {'b'}},
        {"beyond the last code point", "\xF4\x90\x80\x80" "b", {'b'}},
        {"invalid lead bytes", "\xFF\xFE\xF8" "b", {'b'}},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(cp866_key_bytes(c.utf8), c.bytes) << c.name;
    }
}

}  // namespace
}  // namespace workbench
