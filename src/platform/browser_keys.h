// A browser's key events as the workbench reads them. The position
// (KeyboardEvent.code) goes through the shared PC key table; a character
// (KeyboardEvent.key) typed without Alt or Ctrl comes through as CP866 text,
// so that a Russian layout types Cyrillic.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace workbench {

struct BrowserModifiers {
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool num_lock = false;
};

// The bytes of one keydown; empty when the workbench has no use for it, and
// then the browser keeps its own meaning of the key.
std::vector<std::uint8_t> browser_key_bytes(std::string_view code, std::string_view key,
                                            const BrowserModifiers& modifiers);

}  // namespace workbench
