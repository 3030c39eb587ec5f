// The values every tool starts from. The main menu resets them before each
// tool; a tool changes them for its own answers and prompts.
#pragma once

#include <cstdint>
#include <string_view>

namespace workbench {

struct SharedValues {
    std::uint8_t message_window = 0; // where the current tool shows messages
    std::string_view editor_hint;    // what the editor shows when it has no message to show
    double precision = 0.0001;       // the rounding step of shown reals

    // What the main menu sets before every tool; the message window and the
    // hint are the tool's own to set.
    void reset_for_tool() {
        precision = 0.0001;
    }
};

}  // namespace workbench
