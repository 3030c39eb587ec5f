// The keystroke file a run plays or records is never written over by what
// the run leaves behind (the dumps, the printer's file, the lesson export),
// by whatever name the output is given.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace workbench {

// The file the workbench arguments play ('*NAME') or record into, if any.
std::optional<std::string> keystroke_file_of(std::span<const std::string> workbench_arguments);

// True when the two names are one file: the same device and inode when both
// exist, else the same path once "." and ".." and the links of its folders
// are resolved.
bool same_file(const std::string& first, const std::string& second);

// One line refusing `path` as an output when it is the run's keystroke
// file; nothing when it may be written.
std::optional<std::string> keystroke_file_refusal(const std::string& path,
                                                  std::span<const std::string> workbench_arguments);

}  // namespace workbench
