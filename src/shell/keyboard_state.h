// What the keyboard keeps between keys: the keystroke clock's mark.
#pragma once

#include <cstdint>

namespace workbench {

struct KeyboardState {
    std::uint16_t mark_seconds = 0;       // low 16 bits of the time of day's seconds
    std::uint16_t mark_milliseconds = 0;
    std::uint8_t from_playback = 0;       // 1 when the last key came from a recording
};

}  // namespace workbench
