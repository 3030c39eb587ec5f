// The translator's reading of the last formula, which the compiler parses.
#pragma once

#include <string>

namespace workbench {

struct TranslatorState {
    std::string linear_text;
};

}  // namespace workbench
