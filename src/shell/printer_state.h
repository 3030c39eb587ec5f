// Where the printer's hard copies go.
#pragma once

#include <optional>
#include <string>

namespace workbench {

struct PrinterSettings {
    // A printer device or a file that every copy is appended to. Without it
    // each copy becomes print-NNN.prn with a picture print-NNN.png beside it.
    std::optional<std::string> device_path;
    // Where print-NNN files go; empty is the working directory.
    std::string output_folder;
    // The first copy number to try; numbers already on disk are skipped.
    int next_copy = 1;
};

}  // namespace workbench
