// The workbench's own command line: which tools the main menu offers, and
// an optional keystroke file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace workbench {

inline constexpr int TOOL_COUNT = 15;

struct CommandLine {
    std::array<std::uint8_t, TOOL_COUNT> tool_permitted{};
    std::optional<std::string> keystroke_file_name;
};

// Arguments beginning with "0" or "1" are tool flags, one per menu entry in
// order; the first other argument ends the scan and names the keystroke
// file, unless it begins with "+". Later arguments are ignored.
CommandLine scan_command_line(std::span<const std::string> arguments);

}  // namespace workbench
