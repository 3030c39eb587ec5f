// What the formula editor keeps between calls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace workbench {

inline constexpr std::uint8_t CURSOR_NOT_PLACED = 199;

// Which characters a window accepts; the value is the mode's place in the
// table of accepted characters.
enum class InputMode : std::uint8_t {
    Sign = 0,
    Variable = 1,
    Integer = 2,             // a non-negative whole number
    Decimal = 3,             // a non-negative decimal number
    ConstantExpression = 4,  // a number written as an expression
    Formula = 5,             // a formula with variables
};
inline constexpr int INPUT_MODES = 6;

// The accepted characters of the input modes 0..5, one set after the other;
// input_class_table points at the start of each set and past the last one.
// Codes 1..10 are the small digits 0..9, code 11 the root tick.
inline constexpr char INPUT_CLASS_CHARACTERS[] =
    "+-"                                              // 0: a sign
    "abcdfghijklmnoqrstuvwxyz"                        // 1: a variable (e and p are constants)
    "0123456789 "                                     // 2: a non-negative integer
    "0123456789 ,"                                    // 3: a non-negative decimal number
    "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A"        // 4: a number as an expression
    "0123456789, +-*/()" "\x0B" "|_pe"
    "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A"        // 5: a formula with variables
    "0123456789, +-*/()" "\x0B" "|_abcdefghijklmnopqrstuvwxyz";

inline constexpr std::array<std::size_t, INPUT_MODES> INPUT_CLASS_SIZES = {2, 24, 11, 12, 33, 57};

constexpr std::array<const char*, INPUT_MODES + 1> make_input_class_table() {
    std::array<const char*, INPUT_MODES + 1> table{};
    const char* p = INPUT_CLASS_CHARACTERS;
    for (int mode = 0; mode < INPUT_MODES; ++mode) {
        table[mode] = p;
        p += INPUT_CLASS_SIZES[mode];
    }
    table[INPUT_MODES] = p;
    return table;
}

static_assert(make_input_class_table()[INPUT_MODES] ==
                  INPUT_CLASS_CHARACTERS + sizeof INPUT_CLASS_CHARACTERS - 1,
              "the set sizes cover the whole string");

inline constexpr std::size_t STORED_FORMULA_SIZE = 250;
inline constexpr int FORMULA_STORE_ENTRIES = 4;

// A window block with one window record, trimmed to the formula's bounding
// box: count, window record, grid rows, 0xFF. Count 0 is an empty entry.
struct StoredFormula {
    std::array<std::uint8_t, STORED_FORMULA_SIZE> bytes{};
};

struct FormulaEditorState {
    // Row 199: not placed yet; the editor starts in the window's middle row.
    std::uint8_t editor_cursor_row = CURSOR_NOT_PLACED;
    std::uint8_t editor_cursor_col = 0;

    // A window row is empty when its cells equal the first W of these.
    std::array<std::uint8_t, 80> blank_row = [] {
        std::array<std::uint8_t, 80> row{};
        row.fill(' ');
        return row;
    }();
    // The set of input mode m runs from entry m up to entry m + 1.
    std::array<const char*, INPUT_MODES + 1> input_class_table = make_input_class_table();

    // 1 when the last edit ended because a typed character filled the
    // window's last column and the cursor moved on by itself.
    std::uint8_t left_when_filled = 0;

    // F2 writes these, F1 reads them; they live for the whole run.
    std::array<StoredFormula, FORMULA_STORE_ENTRIES> formula_store{};
    std::uint8_t last_stored_number = 0;

    // 1 while the number table is edited: its cells may be left empty.
    std::uint8_t empty_formula_allowed = 0;
    // 1 while the tool takes the infinity sign (the limit's point).
    std::uint8_t infinity_key_allowed = 0;
    // 1 once a window's cells changed since the last good compilation: one
    // flag for the whole program, set by the editor, cleared by the input
    // driver.
    std::uint8_t formula_changed = 1;
};

}  // namespace workbench
