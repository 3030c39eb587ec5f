// What the command line asked for: the offered tools and the keystroke file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace workbench {

// The main menu's entries: fourteen tools and "Конец работы".
inline constexpr int TOOL_COUNT = 15;

struct CommandLine {
    std::array<std::uint8_t, TOOL_COUNT> tool_permitted{};
    std::optional<std::string> keystroke_file_name;
};

}  // namespace workbench
