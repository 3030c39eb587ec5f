// The two glyph tables of the screen: 256 glyphs of 14 pixel lines each,
// one byte per line from the top, bit 7 the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace workbench {

using GlyphBitmap = std::array<std::uint8_t, 14>;
using FontTable = std::array<GlyphBitmap, 256>;

// The PC character set in CP866 order; 0xF0..0xFE show the mathematical
// signs of code page 437.
const FontTable& text_font();

// The text font with the workbench's own formula glyphs in place: small
// digits, the root's parts, fraction bars, tall parentheses and braces, and
// the signs that formulas use.
const FontTable& formula_font();

}  // namespace workbench
