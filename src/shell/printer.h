// The hard copy of a screen rectangle for a 9-pin printer of the Epson
// family: light colours become dots, dark colours stay paper.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/framebuffer.h"
#include "shell/printer_state.h"

namespace workbench {

class ShellContext;

// Whether a colour number prints as a dot: light grey and 9..15.
constexpr bool is_ink(std::uint8_t colour) { return colour == 7 || colour > 8; }

// The bytes the printer receives for the rectangle (x1, y1) - (x2, y2),
// inclusive, read from the page as it is displayed.
std::vector<std::uint8_t> printer_stream(const Framebuffer& display, int x1, int y1, int x2,
                                         int y2);

// Sends the copy where the printer settings say. Returns the message for a
// copy that could not be written; empty when it was.
std::string_view print_screen_region(ShellContext& workbench, int x1, int y1, int x2, int y2);

}  // namespace workbench
