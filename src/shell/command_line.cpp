#include "shell/command_line.h"

#include <algorithm>

namespace workbench {

namespace {

// The leading digits as a decimal number; large values stay enabled
// instead of wrapping round to 0.
std::uint8_t flag_value(const std::string& argument) {
    unsigned value = 0;
    for (char c : argument) {
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 255) value = 255;
    }
    return static_cast<std::uint8_t>(value);
}

bool is_flag(const std::string& argument) {
    return !argument.empty() && (argument[0] == '0' || argument[0] == '1');
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Digits with at most one decimal point or comma, as a mistyped flag looks.
bool is_number(const std::string& argument) {
    const auto digits = std::count_if(argument.begin(), argument.end(), is_digit);
    const auto points = std::count_if(argument.begin(), argument.end(), [](char c) { return c == '.' || c == ','; });
    return digits > 0 && points <= 1 && static_cast<std::size_t>(digits + points) == argument.size();
}

// The file's own name, after its folders, holds a dot after its first character.
bool has_extension(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    return base.find('.', 1) != std::string::npos;
}

}  // namespace

bool is_flag_group(const std::string& argument) {
    return argument.size() == TOOL_COUNT &&
           std::all_of(argument.begin(), argument.end(), [](char c) { return c == '0' || c == '1'; });
}

CommandLine scan_command_line(std::span<const std::string> arguments) {
    CommandLine result;
    std::size_t flag = 0;
    for (const std::string& argument : arguments) {
        if (is_flag(argument)) {
            if (is_flag_group(argument) && flag == 0) {
                // All fifteen at once, one digit per entry, as the page's address gives them.
                for (std::size_t i = 0; i < result.tool_permitted.size(); ++i)
                    result.tool_permitted[i] = argument[i] == '1' ? 1 : 0;
                flag = result.tool_permitted.size();
                continue;
            }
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

std::optional<std::string> command_line_error(std::span<const std::string> arguments) {
    std::size_t flags = 0;
    bool group = false;
    for (const std::string& argument : arguments) {
        if (!argument.empty() && argument[0] == '-') return "unknown option " + argument;
        if (is_flag(argument)) {
            ++flags;
            group = group || is_flag_group(argument);
            if (group && flags > 1)
                return "fifteen digits such as 111111111111111 give every flag at once; "
                       "give them alone, or one flag per argument";
            continue;
        }
        if (argument.empty() || argument[0] == '+' || argument[0] == '*') break;
        if (is_number(argument) || !has_extension(argument))
            return "cannot record into " + argument +
                   ": a recording needs a name such as lesson.c, and tool flags are 0 or 1";
        break;
    }
    return std::nullopt;
}

}  // namespace workbench
