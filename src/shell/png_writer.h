// PNG encoding for the pictures the workbench leaves behind: the screen in
// the EGA palette (the dumps) and the printed page in black and white (the
// printer's picture of a hard copy). Both come out as bytes in memory; the
// caller writes them where they belong.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/framebuffer.h"

namespace workbench {

// The page's colour numbers as an 8-bit palette PNG in the EGA colours.
std::optional<std::vector<std::uint8_t>> encode_screen_png(const Framebuffer& display);

// width x height bytes, 0 black to 255 white, as a grey PNG.
std::optional<std::vector<std::uint8_t>> encode_grey_png(int width, int height,
                                                         std::span<const std::uint8_t> grey);

}  // namespace workbench
