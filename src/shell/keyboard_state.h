// What the keyboard keeps between keys: the keystroke clock's mark, and
// whether the next Enter only confirms.
#pragma once

#include <cstdint>
#include <deque>

namespace workbench {

struct KeyboardState {
    std::uint16_t mark_seconds = 0;       // low 16 bits of the time of day's seconds
    std::uint16_t mark_milliseconds = 0;
    std::uint8_t from_playback = 0;       // 1 when the last key came from a recording
    // 1 when an Enter as the next key only confirms what moved on by itself
    // (a count field that filled up): read_key passes over it.
    std::uint8_t enter_only_confirms = 0;
    // Keys the program types for the user (a pasted formula drawn key by
    // key): read before the keyboard's and recorded as if typed.
    std::deque<std::uint8_t> typed_for_user;
};

}  // namespace workbench
