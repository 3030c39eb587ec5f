// Typed characters as the keyboard delivers them to the workbench: one CP866
// byte each. A front end that receives text as Unicode (a desktop window, a
// browser) converts it here, so the conversion is the same everywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace workbench {

// The byte that typing `code_point` gives: printable ASCII as itself, the
// Russian letters in the code page's Cyrillic rows (А..п 0x80..0xAF,
// р..я 0xE0..0xEF, Ё 0xF0, ё 0xF1). Anything else has no key byte.
std::optional<std::uint8_t> cp866_key_byte(char32_t code_point);

// The key bytes of a piece of typed UTF-8 text, in order. Characters without a
// key byte and malformed sequences are dropped; the rest still come through.
std::vector<std::uint8_t> cp866_key_bytes(std::string_view utf8);

}  // namespace workbench
