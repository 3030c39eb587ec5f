// Keys as a user types them, for scripted keys and keystroke files alike,
// with the key sequences that draw school notation in the formula editor.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "shell/key_codes.h"

namespace workbench::testing {

// Key codes as read_key returns them (extended keys as scan code times 256)
// and runs of plain characters.
struct TypedKeys {
    std::vector<int> codes;
    TypedKeys() = default;
    TypedKeys(std::initializer_list<TypedKeys> pieces) {
        for (const TypedKeys& p : pieces) codes.insert(codes.end(), p.codes.begin(), p.codes.end());
    }
    TypedKeys(int key) : codes{key} {}
    TypedKeys(const char* text) {
        for (const char* c = text; *c; ++c) codes.push_back(static_cast<unsigned char>(*c));
    }
    TypedKeys(std::string_view text) {
        for (char c : text) codes.push_back(static_cast<unsigned char>(c));
    }
};

// The keys for the small digit d (Alt+0 .. Alt+9).
inline TypedKeys small_digit(int digit) {
    return digit == 0 ? KEY_ALT_0 : KEY_ALT_1 + 0x100 * (digit - 1);
}

// A small digit half a line up, the cursor back on the base line after it.
inline TypedKeys exponent(int digit) { return {KEY_UP, small_digit(digit), KEY_DOWN}; }

// One key typed `times` times.
inline TypedKeys repeated(int key, int times) {
    TypedKeys keys;
    keys.codes.assign(static_cast<std::size_t>(times), key);
    return keys;
}

// A square root over `width` columns: tick, stroke (one Tab higher for a
// radicand with an exponent), vinculum, and the cursor back at the
// radicand's first column on the base line.
inline TypedKeys root_over(int width, bool tall = false) {
    TypedKeys keys{KEY_ALT_K};
    if (tall) keys = {keys, KEY_TAB};
    // The first key after the stroke ends the enlargement prompt and is
    // then acted on: Up climbs to the corner's row.
    return {keys, repeated(KEY_UP, tall ? 2 : 1), repeated('_', width),
            repeated(KEY_DOWN, tall ? 2 : 1), repeated(KEY_LEFT, width)};
}

// A numerator over a bar over a denominator, one cell each; the cursor
// back on the bar's row after the denominator.
inline TypedKeys fraction(char numerator, char denominator) {
    return {KEY_UP, numerator, KEY_DOWN, KEY_LEFT, '_', KEY_DOWN, KEY_LEFT, denominator, KEY_UP};
}

}  // namespace workbench::testing
