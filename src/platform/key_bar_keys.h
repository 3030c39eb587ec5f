// The keys of the page's key bar, by the names its buttons carry
// (data-key): the keys a touch keyboard lacks or a browser keeps for itself.
// Each gives exactly the bytes of the physical key, so a tap and a key
// press record the same.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace workbench {

// "Esc", "Enter", "Tab", "ShiftTab", "Up", "Down", "Left", "Right", "BkSp",
// "Ins", "Del", "F1".."F6", "F10", "Alt0".."Alt9", "AltK", "Caption", or one
// of the formula characters "_", "|", "~", "p", "e". Empty for any other name.
std::vector<std::uint8_t> key_bar_key_bytes(std::string_view name);

}  // namespace workbench
