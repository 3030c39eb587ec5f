// All keyboard input of the workbench: read_key and key_waiting, with the
// keystroke clock that measures the pauses between keys. The keystroke
// recorder and player sit behind these, so everything that reads keys works
// unchanged during a demonstration.
#pragma once

#include <cstdint>

#include "shell/key_codes.h"

namespace workbench {

class Workbench;

struct KeyboardState {
    std::uint16_t mark_seconds = 0;       // low 16 bits of the time of day's seconds
    std::uint16_t mark_milliseconds = 0;
    std::uint8_t from_playback = 0;       // 1 when the last key came from a recording
};

KeyCode read_key(Workbench& workbench);
int read_key_byte(Workbench& workbench);
int key_waiting(Workbench& workbench);

// Milliseconds since the mark, in 16-bit unsigned arithmetic (wraps after 65.5 s).
std::uint16_t elapsed_ms(Workbench& workbench);
void mark_clock(Workbench& workbench);
// Busy-waits on the clock, calling the platform's idle, until n ms have passed.
void wait_ms(Workbench& workbench, std::uint16_t n);

}  // namespace workbench
