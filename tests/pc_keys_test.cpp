#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/pc_keys.h"

namespace workbench {
namespace {

std::vector<int> bytes_of(const KeyPress& press) {
    const std::optional<KeyBytes> key = pc_key_bytes(press);
    if (!key) return {};
    return std::vector<int>(key->bytes.begin(), key->bytes.begin() + key->count);
}

KeyPress press(std::uint16_t usage) { return KeyPress{usage}; }
KeyPress with_alt(std::uint16_t usage) { KeyPress p{usage}; p.alt = true; return p; }
KeyPress with_ctrl(std::uint16_t usage, char letter = 0) {
    KeyPress p{usage};
    p.ctrl = true;
    p.layout_letter = letter;
    return p;
}

// Both front ends go through this table, so these are what a pupil's keys
// give on the desktop and in the browser.
TEST(PcKeys, KeysGiveTheBytesOfThePcKeyboard) {
    const struct {
        const char* what;
        KeyPress press;
        std::vector<int> bytes;
    } cases[] = {
        {"Enter", press(usb::ENTER), {13}},
        {"keypad Enter", press(usb::KEYPAD_ENTER), {13}},
        {"Esc", press(usb::ESCAPE), {27}},
        {"Backspace", press(usb::BACKSPACE), {8}},
        {"F1", press(usb::F1), {0, 0x3B}},
        {"F10", press(usb::F10), {0, 0x44}},
        {"F11: not on the PC's keyboard", press(usb::F1 + 10), {}},
        {"Delete", press(usb::DELETE), {0, 0x53}},
        {"Left", press(usb::LEFT), {0, 0x4B}},
        {"Alt+1: the small digit 1", with_alt(usb::DIGIT_1), {0, 0x78}},
        {"Alt+0", with_alt(usb::DIGIT_0), {0, 0x81}},
        {"Alt+K: the root sign", with_alt(usb::A + ('K' - 'A')), {0, 0x25}},
        {"Alt+Q", with_alt(usb::A + ('Q' - 'A')), {0, 0x10}},
        {"Alt+M", with_alt(usb::A + ('M' - 'A')), {0, 0x32}},
        {"Alt+=", with_alt(usb::EQUALS), {0, 0x83}},
        {"Ctrl+C on a Latin layout", with_ctrl(usb::A + ('C' - 'A'), 'c'), {3}},
        {"Ctrl+C on a Russian layout: the key's US letter", with_ctrl(usb::A + ('C' - 'A')), {3}},
        {"Ctrl on the key a French layout calls Q", with_ctrl(usb::A, 'q'), {17}},
        {"a letter alone types text", press(usb::A), {}},
        {"Space types text", press(usb::SPACE), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(bytes_of(c.press), c.bytes) << c.what;

    KeyPress shift_tab = press(usb::TAB);
    shift_tab.shift = true;
    EXPECT_EQ(bytes_of(shift_tab), (std::vector<int>{0, 0x0F}));
    EXPECT_EQ(bytes_of(press(usb::TAB)), std::vector<int>{9});

    // The keypad's 7 is Home with Num Lock off, and a typed 7 with it on.
    KeyPress keypad_7 = press(usb::KEYPAD_1 + 6);
    EXPECT_EQ(bytes_of(keypad_7), (std::vector<int>{0, 0x47}));
    keypad_7.num_lock = true;
    EXPECT_EQ(bytes_of(keypad_7), std::vector<int>{});

    // Ctrl+Alt (AltGr on many layouts) is neither.
    KeyPress alt_gr = with_alt(usb::A + ('K' - 'A'));
    alt_gr.ctrl = true;
    EXPECT_EQ(bytes_of(alt_gr), std::vector<int>{});
}

TEST(PcKeys, BrowserCodeNamesAreTheUsbPositions) {
    const struct {
        const char* name;
        std::optional<std::uint16_t> usage;
    } cases[] = {
        {"KeyA", usb::A},          {"KeyZ", usb::Z},          {"Digit1", usb::DIGIT_1},
        {"Digit0", usb::DIGIT_0},  {"F1", usb::F1},           {"F10", usb::F10},
        {"F12", usb::F1 + 11},     {"Numpad7", usb::KEYPAD_1 + 6}, {"Numpad0", usb::KEYPAD_0},
        {"NumpadEnter", usb::KEYPAD_ENTER}, {"ArrowUp", usb::UP}, {"Escape", usb::ESCAPE},
        {"Equal", usb::EQUALS},    {"Minus", usb::MINUS},     {"Space", usb::SPACE},
        {"Keya", std::nullopt},    {"F13", std::nullopt},     {"F", std::nullopt},
        {"F1x", std::nullopt},     {"", std::nullopt},        {"ShiftLeft", std::nullopt},
        {"Digit", std::nullopt},   {"F99999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(usb_usage_of_code_name(c.name), c.usage) << c.name;
}

}  // namespace
}  // namespace workbench
