// All keyboard input of the workbench: read_key and key_waiting, with the
// keystroke clock that measures the pauses between keys. The keystroke
// recorder and player sit behind these, so everything that reads keys works
// unchanged during a demonstration.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "shell/key_codes.h"
#include "shell/keyboard_state.h"

namespace workbench {

class ShellContext;

KeyCode read_key(ShellContext& workbench);
int read_key_byte(ShellContext& workbench);
int key_waiting(ShellContext& workbench);

// Keys typed for the user: read_key gives them before any other key, and a
// recording keeps them as typed keys, so that it plays back anywhere.
void type_for_user(ShellContext& workbench, std::span<const KeyCode> keys);
// The text that the Ctrl+V just read stands for (UTF-8), if any.
std::optional<std::string> take_pasted_text(ShellContext& workbench);

// Milliseconds since the mark, in 16-bit unsigned arithmetic (wraps after 65.5 s).
std::uint16_t elapsed_ms(ShellContext& workbench);
void mark_clock(ShellContext& workbench);
// Busy-waits on the clock, calling the platform's idle, until n ms have passed.
void wait_ms(ShellContext& workbench, std::uint16_t n);

}  // namespace workbench
