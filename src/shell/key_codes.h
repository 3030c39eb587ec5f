// Key codes as read_key returns them: a character code 1..255, or an
// extended key's scan code times 256.
#pragma once

#include <cstdint>

namespace workbench {

using KeyCode = std::uint16_t;

inline constexpr KeyCode KEY_CTRL_C = 3;
inline constexpr KeyCode KEY_BACKSPACE = 8;
// A paste: its text waits at the platform; the key itself is never recorded.
inline constexpr KeyCode KEY_CTRL_V = 22;
inline constexpr KeyCode KEY_TAB = 9;
inline constexpr KeyCode KEY_ENTER = 13;
inline constexpr KeyCode KEY_ESC = 27;
inline constexpr KeyCode KEY_CARET = '^';  // the formula editor: up to the exponent
inline constexpr KeyCode KEY_SHIFT_TAB = 0x0F00;
inline constexpr KeyCode KEY_ALT_K = 0x2500;
inline constexpr KeyCode KEY_F1 = 0x3B00;
inline constexpr KeyCode KEY_F2 = 0x3C00;
inline constexpr KeyCode KEY_F3 = 0x3D00;
inline constexpr KeyCode KEY_F4 = 0x3E00;
inline constexpr KeyCode KEY_F5 = 0x3F00;
inline constexpr KeyCode KEY_F6 = 0x4000;
inline constexpr KeyCode KEY_F10 = 0x4400;
inline constexpr KeyCode KEY_UP = 0x4800;
inline constexpr KeyCode KEY_DOWN = 0x5000;
inline constexpr KeyCode KEY_LEFT = 0x4B00;
inline constexpr KeyCode KEY_RIGHT = 0x4D00;
inline constexpr KeyCode KEY_INS = 0x5200;
inline constexpr KeyCode KEY_DEL = 0x5300;
inline constexpr KeyCode KEY_ALT_1 = 0x7800;  // Alt+1 .. Alt+9 are 0x7800 .. 0x8000
inline constexpr KeyCode KEY_ALT_0 = 0x8100;

// Bytes of the keystroke files.
inline constexpr std::uint8_t KEY_PHRASE = 251;      // the author adds a caption
inline constexpr std::uint8_t KEY_UNRECORDED = 252;  // reaches the program, not the file
inline constexpr std::uint8_t KEY_END_RECORD = 255;

}  // namespace workbench
