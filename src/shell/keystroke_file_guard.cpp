/*
 * Tells whether an output path is the keystroke file named in the run's own arguments. The two are
 * compared as files and not as strings, and a match yields one line of refusal.
 */
#include "shell/keystroke_file_guard.h"

#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "shell/command_line.h"

namespace workbench {

std::optional<std::string> keystroke_file_of(std::span<const std::string> workbench_arguments) {
    const std::optional<std::string> name = scan_command_line(workbench_arguments).keystroke_file_name;
    if (!name || name->empty()) return std::nullopt;
    // The "*" is a mark and no part of the name: "*demo" gives "demo", and a lone "*" gives
    // nothing.
    const std::string file = name->front() == '*' ? name->substr(1) : *name;
    if (file.empty()) return std::nullopt;
    return file;
}

bool same_file(const std::string& first, const std::string& second) {
    struct stat a {}, b {};
    if (stat(first.c_str(), &a) == 0 && stat(second.c_str(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    // Reached when stat fails for either name, as for an output not yet created; weakly_canonical
    // accepts a path whose last parts do not exist.
    std::error_code failed, failed_too;
    const auto resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(first, failed), failed);
    const auto resolved_too =
        std::filesystem::weakly_canonical(std::filesystem::absolute(second, failed_too), failed_too);
    return !failed && !failed_too && resolved == resolved_too;
}

std::optional<std::string> keystroke_file_refusal(const std::string& path,
                                                  std::span<const std::string> workbench_arguments) {
    const std::optional<std::string> keystroke_file = keystroke_file_of(workbench_arguments);
    if (!keystroke_file || !same_file(path, *keystroke_file)) return std::nullopt;
    return "cannot write " + path + ": it is the keystroke file of this run";
}

}  // namespace workbench
