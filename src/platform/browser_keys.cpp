#include "platform/browser_keys.h"

#include "platform/cp866_keys.h"
#include "platform/pc_keys.h"

namespace workbench {

namespace {

// KeyboardEvent.key of a character is the character itself: one code point.
// Names such as "Enter", "Shift" or "Dead" are longer.
bool is_one_character(std::string_view key) {
    if (key.empty()) return false;
    const auto lead = static_cast<unsigned char>(key.front());
    std::size_t length = 1;
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    return key.size() == length;
}

}  // namespace

std::vector<std::uint8_t> browser_key_bytes(std::string_view code, std::string_view key,
                                            const BrowserModifiers& modifiers) {
    KeyPress press;
    press.alt = modifiers.alt;
    press.ctrl = modifiers.ctrl;
    press.shift = modifiers.shift;
    press.num_lock = modifiers.num_lock;
    if (key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= 'A' && key[0] <= 'Z')))
        press.layout_letter = static_cast<char>(key[0] | 0x20);
    if (const auto usage = usb_usage_of_code_name(code)) {
        press.usage = *usage;
        if (const auto bytes = pc_key_bytes(press))
            return {bytes->bytes.begin(), bytes->bytes.begin() + bytes->count};
    }
    // A character typed with Alt or Ctrl held is not text (as on the desktop).
    if (modifiers.alt || modifiers.ctrl || !is_one_character(key)) return {};
    return cp866_key_bytes(key);
}

}  // namespace workbench
