// What the formula editor keeps between calls.
#pragma once

#include <cstdint>

namespace workbench {

inline constexpr std::uint8_t CURSOR_NOT_PLACED = 199;

struct FormulaEditorState {
    std::uint8_t cursor_row = CURSOR_NOT_PLACED;
    std::uint8_t cursor_col = 0;
};

}  // namespace workbench
