// Reads random cells in a random window of the grid as a formula. Any
// drawing must read to a linear text or to one of the five messages with the
// cursor inside the window, and the cells outside the window must not
// change the reading.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "translator_fuzz_input.h"

using namespace workbench;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const fuzzing::DrawnFormula alone = fuzzing::decode_drawn_formula(bytes, BLANK);
    const FormulaReading reading = fuzzing::read_drawn_formula(alone);
    const std::string fault = fuzzing::unsound_reading(alone, reading);
    if (!fault.empty()) {
        std::fprintf(stderr, "unsound reading: %s\n", fault.c_str());
        std::abort();
    }

    const fuzzing::DrawnFormula crowded = fuzzing::decode_drawn_formula(bytes, 'x');
    const FormulaReading again = fuzzing::read_drawn_formula(crowded);
    if (again.status != reading.status || again.linear_text != reading.linear_text ||
        again.message != reading.message || again.cursor_row != reading.cursor_row ||
        again.cursor_col != reading.cursor_col) {
        std::fprintf(stderr, "the cells outside the window changed the reading\n");
        std::abort();
    }
    return 0;
}
