#include "platform/pc_keys.h"

#include <string>

namespace workbench {

namespace {

struct UsageByte {
    std::uint16_t usage;
    std::uint8_t byte;
};

// Keys that give one control character.
constexpr UsageByte CONTROL_KEYS[] = {
    {usb::ENTER, 13}, {usb::KEYPAD_ENTER, 13}, {usb::ESCAPE, 27}, {usb::BACKSPACE, 8}, {usb::TAB, 9},
};

// Extended keys: 0, then this scan code.
constexpr UsageByte EXTENDED_KEYS[] = {
    {usb::F1, 0x3B},        {usb::F1 + 1, 0x3C},  {usb::F1 + 2, 0x3D},    {usb::F1 + 3, 0x3E},
    {usb::F1 + 4, 0x3F},    {usb::F1 + 5, 0x40},  {usb::F1 + 6, 0x41},    {usb::F1 + 7, 0x42},
    {usb::F1 + 8, 0x43},    {usb::F10, 0x44},     {usb::HOME, 0x47},      {usb::UP, 0x48},
    {usb::PAGE_UP, 0x49},   {usb::LEFT, 0x4B},    {usb::RIGHT, 0x4D},     {usb::END, 0x4F},
    {usb::DOWN, 0x50},      {usb::PAGE_DOWN, 0x51}, {usb::INSERT, 0x52},  {usb::DELETE, 0x53},
};

// The keypad with Num Lock off: the cursor keys printed on it. With Num Lock
// on it types digits, which arrive as text.
constexpr UsageByte KEYPAD_CURSOR_KEYS[] = {
    {usb::KEYPAD_1 + 6, 0x47}, {usb::KEYPAD_1 + 7, 0x48}, {usb::KEYPAD_1 + 8, 0x49},
    {usb::KEYPAD_1 + 3, 0x4B}, {usb::KEYPAD_1 + 5, 0x4D}, {usb::KEYPAD_1, 0x4F},
    {usb::KEYPAD_1 + 1, 0x50}, {usb::KEYPAD_1 + 2, 0x51}, {usb::KEYPAD_0, 0x52},
    {usb::KEYPAD_PERIOD, 0x53},
};

// Alt with a letter or a digit-row key: 0, then the PC scan code of the
// letter's key; the digit row counts on from 0x78 (Alt+1).
constexpr std::uint8_t ALT_LETTER_SCAN_CODES[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A..M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N..Z
};

std::optional<std::uint8_t> alt_scan_code(std::uint16_t usage) {
    if (usage >= usb::A && usage <= usb::Z) return ALT_LETTER_SCAN_CODES[usage - usb::A];
    if (usage >= usb::DIGIT_1 && usage <= usb::DIGIT_0)
        return static_cast<std::uint8_t>(0x78 + (usage - usb::DIGIT_1));
    if (usage == usb::MINUS) return 0x82;
    if (usage == usb::EQUALS) return 0x83;
    return std::nullopt;
}

template <std::size_t N>
std::optional<std::uint8_t> look_up(const UsageByte (&table)[N], std::uint16_t usage) {
    for (const UsageByte& entry : table) {
        if (entry.usage == usage) return entry.byte;
    }
    return std::nullopt;
}

// The letter of a key pressed with Ctrl: the one the layout puts on the key
// when it is a Latin one, and the key's US letter otherwise.
std::optional<char> control_letter(const KeyPress& press) {
    if (press.layout_letter >= 'a' && press.layout_letter <= 'z') return press.layout_letter;
    if (press.usage >= usb::A && press.usage <= usb::Z) return static_cast<char>('a' + (press.usage - usb::A));
    return std::nullopt;
}

// The shortcuts every program has: copy, cut, undo, select all and paste.
// They give no byte, or a pupil's habit would type glyphs (Ctrl+V would be
// byte 22, a root's stroke); the front end pastes on Ctrl+V itself.
constexpr char SHORTCUT_LETTERS[] = {'c', 'x', 'z', 'a', 'v'};

// Ctrl with a letter gives the letter's control code (Ctrl+K is 11), except
// for the shortcuts.
std::optional<std::uint8_t> control_code(const KeyPress& press) {
    const std::optional<char> letter = control_letter(press);
    if (!letter) return std::nullopt;
    for (const char shortcut : SHORTCUT_LETTERS)
        if (*letter == shortcut) return std::nullopt;
    return static_cast<std::uint8_t>(*letter - 'a' + 1);
}

KeyBytes one(std::uint8_t byte) { return {1, {byte, 0}}; }
KeyBytes extended(std::uint8_t scan_code) { return {2, {0, scan_code}}; }

struct NamedUsage {
    std::string_view name;
    std::uint16_t usage;
};

// KeyboardEvent.code names of the keys beside the letters, digits, F-keys
// and keypad digits, which follow a pattern.
constexpr NamedUsage CODE_NAMES[] = {
    {"Enter", usb::ENTER},         {"Escape", usb::ESCAPE},     {"Backspace", usb::BACKSPACE},
    {"Tab", usb::TAB},             {"Space", usb::SPACE},       {"Minus", usb::MINUS},
    {"Equal", usb::EQUALS},        {"Insert", usb::INSERT},     {"Home", usb::HOME},
    {"PageUp", usb::PAGE_UP},      {"Delete", usb::DELETE},     {"End", usb::END},
    {"PageDown", usb::PAGE_DOWN},  {"ArrowRight", usb::RIGHT},  {"ArrowLeft", usb::LEFT},
    {"ArrowDown", usb::DOWN},      {"ArrowUp", usb::UP},        {"NumpadEnter", usb::KEYPAD_ENTER},
    {"NumpadDecimal", usb::KEYPAD_PERIOD},
};

}  // namespace

std::optional<KeyBytes> pc_key_bytes(const KeyPress& press) {
    if (press.alt && !press.ctrl) {
        if (const auto scan_code = alt_scan_code(press.usage)) return extended(*scan_code);
    }
    if (press.ctrl && !press.alt) {
        if (const auto code = control_code(press)) return one(*code);
    }
    if (press.usage == usb::TAB && press.shift) return extended(0x0F);
    if (const auto byte = look_up(CONTROL_KEYS, press.usage)) return one(*byte);
    if (const auto scan_code = look_up(EXTENDED_KEYS, press.usage)) return extended(*scan_code);
    if (!press.num_lock) {
        if (const auto scan_code = look_up(KEYPAD_CURSOR_KEYS, press.usage)) return extended(*scan_code);
    }
    return std::nullopt;
}

bool is_paste_shortcut(const KeyPress& press) {
    return press.ctrl && !press.alt && control_letter(press) == 'v';
}

std::optional<std::uint16_t> usb_usage_of_code_name(std::string_view code) {
    const auto suffix_number = [&](std::string_view prefix) -> int {
        if (code.size() <= prefix.size() || code.substr(0, prefix.size()) != prefix) return -1;
        int number = 0;
        for (const char c : code.substr(prefix.size())) {
            if (c < '0' || c > '9' || number > 100) return -1;
            number = number * 10 + (c - '0');
        }
        return number;
    };
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<std::uint16_t>(usb::A + (code[3] - 'A'));
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return code[5] == '0' ? usb::DIGIT_0 : static_cast<std::uint16_t>(usb::DIGIT_1 + (code[5] - '1'));
    if (code.size() == 7 && code.substr(0, 6) == "Numpad" && code[6] >= '0' && code[6] <= '9')
        return code[6] == '0' ? usb::KEYPAD_0
                              : static_cast<std::uint16_t>(usb::KEYPAD_1 + (code[6] - '1'));
    if (const int f = suffix_number("F"); f >= 1 && f <= 12)
        return static_cast<std::uint16_t>(usb::F1 + f - 1);
    for (const NamedUsage& named : CODE_NAMES)
        if (named.name == code) return named.usage;
    return std::nullopt;
}

bool AltKeypadEntry::key_down(const KeyPress& press) {
    if (!press.alt || press.ctrl) return false;
    int digit = -1;
    if (press.usage == usb::KEYPAD_0) digit = 0;
    else if (press.usage >= usb::KEYPAD_1 && press.usage < usb::KEYPAD_1 + 9) digit = press.usage - usb::KEYPAD_1 + 1;
    if (digit < 0) return false;
    value_ = (value_ * 10 + digit) % 1000;
    digits_ = true;
    return true;
}

std::optional<std::uint8_t> AltKeypadEntry::alt_released() {
    const bool typed = digits_;
    const int value = value_;
    digits_ = false;
    value_ = 0;
    if (!typed) return std::nullopt;
    return static_cast<std::uint8_t>(value % 256);
}

}  // namespace workbench
