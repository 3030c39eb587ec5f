#include "shell/command_line.h"

namespace workbench {

// The leading digits as a decimal number; large values stay enabled
// instead of wrapping round to 0.
static std::uint8_t flag_value(const std::string& argument) {
    unsigned value = 0;
    for (char c : argument) {
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 255) value = 255;
    }
    return static_cast<std::uint8_t>(value);
}

CommandLine scan_command_line(std::span<const std::string> arguments) {
    CommandLine result;
    std::size_t flag = 0;
    for (const std::string& argument : arguments) {
        if (!argument.empty() && (argument[0] == '0' || argument[0] == '1')) {
            // Only fifteen entries exist; further flags are passed over.
            if (flag < result.tool_permitted.size()) result.tool_permitted[flag] = flag_value(argument);
            ++flag;
            continue;
        }
        if (argument.empty() || argument[0] != '+') result.keystroke_file_name = argument;
        break;
    }
    return result;
}

}  // namespace workbench
