// All keyboard input of the workbench: read_key and key_waiting, with the
// keystroke clock that measures the pauses between keys. The keystroke
// recorder and player sit behind these, so everything that reads keys works
// unchanged during a demonstration.
#pragma once

#include <cstdint>

#include "shell/key_codes.h"
#include "shell/keyboard_state.h"

namespace workbench {

class ShellContext;

KeyCode read_key(ShellContext& workbench);
int read_key_byte(ShellContext& workbench);
int key_waiting(ShellContext& workbench);

// Milliseconds since the mark, in 16-bit unsigned arithmetic (wraps after 65.5 s).
std::uint16_t elapsed_ms(ShellContext& workbench);
void mark_clock(ShellContext& workbench);
// Busy-waits on the clock, calling the platform's idle, until n ms have passed.
void wait_ms(ShellContext& workbench, std::uint16_t n);

}  // namespace workbench
