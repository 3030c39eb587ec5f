// The PC keyboard as the workbench reads it: which bytes a key gives. One
// table for every front end, keyed by the USB usage codes of the keys
// (keyboard page 7). SDL's scancodes are those codes, and a browser's
// KeyboardEvent.code names the same positions, so Alt+K and the small digits
// work whatever keyboard layout is active. Characters are not here: they
// come as text (cp866_keys.h), so that the layout decides what they are.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace workbench {

// USB usage codes of the keys the tables name.
namespace usb {
inline constexpr std::uint16_t A = 0x04;  // A..Z are 0x04..0x1D
inline constexpr std::uint16_t Z = 0x1D;
inline constexpr std::uint16_t DIGIT_1 = 0x1E;  // 1..9 are 0x1E..0x26
inline constexpr std::uint16_t DIGIT_0 = 0x27;
inline constexpr std::uint16_t ENTER = 0x28;
inline constexpr std::uint16_t ESCAPE = 0x29;
inline constexpr std::uint16_t BACKSPACE = 0x2A;
inline constexpr std::uint16_t TAB = 0x2B;
inline constexpr std::uint16_t SPACE = 0x2C;
inline constexpr std::uint16_t MINUS = 0x2D;
inline constexpr std::uint16_t EQUALS = 0x2E;
inline constexpr std::uint16_t F1 = 0x3A;  // F1..F12 are 0x3A..0x45
inline constexpr std::uint16_t F10 = 0x43;
inline constexpr std::uint16_t INSERT = 0x49;
inline constexpr std::uint16_t HOME = 0x4A;
inline constexpr std::uint16_t PAGE_UP = 0x4B;
inline constexpr std::uint16_t DELETE = 0x4C;
inline constexpr std::uint16_t END = 0x4D;
inline constexpr std::uint16_t PAGE_DOWN = 0x4E;
inline constexpr std::uint16_t RIGHT = 0x4F;
inline constexpr std::uint16_t LEFT = 0x50;
inline constexpr std::uint16_t DOWN = 0x51;
inline constexpr std::uint16_t UP = 0x52;
inline constexpr std::uint16_t KEYPAD_ENTER = 0x58;
inline constexpr std::uint16_t KEYPAD_1 = 0x59;  // keypad 1..9 are 0x59..0x61
inline constexpr std::uint16_t KEYPAD_0 = 0x62;
inline constexpr std::uint16_t KEYPAD_PERIOD = 0x63;
}  // namespace usb

struct KeyPress {
    std::uint16_t usage = 0;  // the key's position
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
    bool num_lock = false;
    // The Latin letter 'a'..'z' the active layout puts on the key, or 0
    // (a Russian layout, a key without a letter).
    char layout_letter = 0;
};

// One or two bytes as the direct character input gives them: a control
// character, or 0 and a scan code.
struct KeyBytes {
    int count = 0;
    std::array<std::uint8_t, 2> bytes{};
};

// The bytes of a key press, or nothing for a key whose meaning is the text it
// types (and for keys the workbench has no use for). Ctrl with a letter gives
// its control code, except Ctrl+C, Ctrl+X, Ctrl+Z, Ctrl+A and Ctrl+V.
std::optional<KeyBytes> pc_key_bytes(const KeyPress& press);

// Ctrl+V, on a Latin layout's V or the key a US keyboard has it on: the front
// end pastes.
bool is_paste_shortcut(const KeyPress& press);

// The PC's way to type any byte: Alt held while digits are typed on the
// keypad gives the byte of that number when Alt is let go (the caption key,
// 251, is Alt + 2 5 1). A front end hands it every key and Alt's release.
class AltKeypadEntry {
public:
    // True when the key press was a keypad digit under Alt, taken here.
    bool key_down(const KeyPress& press);
    // Alt let go: the byte typed, if digits were.
    std::optional<std::uint8_t> alt_released();

private:
    int value_ = 0;
    bool digits_ = false;
};

// The usage code of a key named the way KeyboardEvent.code names it
// ("KeyA", "Digit1", "F10", "Numpad7", "ArrowLeft"); nothing for a name the
// tables do not know.
std::optional<std::uint16_t> usb_usage_of_code_name(std::string_view code);

}  // namespace workbench
