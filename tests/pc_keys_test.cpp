/*
 * Checks how key presses become the bytes of a PC keyboard, for the desktop and for the browser.
 * pc_key_bytes works from a key's USB position and its modifiers; usb_usage_of_code_name turns a
 * browser's key name into such a position, and browser_key_bytes handles a whole browser event,
 * typed characters included. In the expected values a leading 0 announces a key code in the second
 * byte, and an empty list means that the press gives no byte. The last tests cover AltKeypadEntry,
 * which collects keypad digits while Alt is held and hands over one byte on release.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/browser_keys.h"
#include "platform/pc_keys.h"

namespace workbench {
namespace {

// Turns the optional result into a plain list that the tables can compare: no key becomes an empty
// list, and only the first count entries of the bytes are taken.
std::vector<int> bytes_of(const KeyPress& press) {
    const std::optional<KeyBytes> key = pc_key_bytes(press);
    if (!key) return {};
    return std::vector<int>(key->bytes.begin(), key->bytes.begin() + key->count);
}

KeyPress press(std::uint16_t usage) { return KeyPress{usage}; }
KeyPress with_alt(std::uint16_t usage) { KeyPress p{usage}; p.alt = true; return p; }
// A letter of 0 means that the layout gives no Latin letter for the key, as in the Russian rows;
// the expected byte then follows the US letter at that position.
KeyPress with_ctrl(std::uint16_t usage, char letter = 0) {
    KeyPress p{usage};
    p.ctrl = true;
    p.layout_letter = letter;
    return p;
}

// Both front ends go through this table, so these are what a pupil's keys
// give on the desktop and in the browser.
TEST(PcKeys, KeysGiveTheBytesOfThePcKeyboard) {
    // Letter positions run on from usb::A in alphabetical order, so usb::A + ('K' - 'A') is the K
    // key. Ctrl with a letter gives its place in the alphabet, 11 for K, and the layout's letter
    // wins over the position: the key at A that types q gives 17, not 1.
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
        {"Ctrl+K: the root tick's byte", with_ctrl(usb::A + ('K' - 'A'), 'k'), {11}},
        {"Ctrl+K on a Russian layout: the key's US letter", with_ctrl(usb::A + ('K' - 'A')), {11}},
        {"Ctrl on the key a French layout calls Q", with_ctrl(usb::A, 'q'), {17}},
        // The usual shortcuts give no byte, whatever the layout.
        {"Ctrl+C", with_ctrl(usb::A + ('C' - 'A'), 'c'), {}},
        {"Ctrl+C on a Russian layout", with_ctrl(usb::A + ('C' - 'A')), {}},
        {"Ctrl+X", with_ctrl(usb::A + ('X' - 'A'), 'x'), {}},
        {"Ctrl+Z", with_ctrl(usb::A + ('Z' - 'A'), 'z'), {}},
        {"Ctrl+Z on a German layout's Y key", with_ctrl(usb::A + ('Y' - 'A'), 'z'), {}},
        {"Ctrl on that layout's Z key is Y", with_ctrl(usb::A + ('Z' - 'A'), 'y'), {25}},
        {"Ctrl+A", with_ctrl(usb::A, 'a'), {}},
        {"Ctrl+A on a French layout's Q key", with_ctrl(usb::A + ('Q' - 'A'), 'a'), {}},
        {"Ctrl+V: no byte 22", with_ctrl(usb::A + ('V' - 'A'), 'v'), {}},
        {"Ctrl+V on a Russian layout", with_ctrl(usb::A + ('V' - 'A')), {}},
        {"a letter alone types text", press(usb::A), {}},
        {"Space types text", press(usb::SPACE), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(bytes_of(c.press), c.bytes) << c.what;

    KeyPress shift_tab = press(usb::TAB);
    shift_tab.shift = true;
    // Shift changes Tab from the single byte 9 to a two-byte key code.
    EXPECT_EQ(bytes_of(shift_tab), (std::vector<int>{0, 0x0F}));
    EXPECT_EQ(bytes_of(press(usb::TAB)), std::vector<int>{9});

    // The keypad's 7 is Home with Num Lock off, and a typed 7 with it on.
    KeyPress keypad_7 = press(usb::KEYPAD_1 + 6);
    // Six keys on from keypad 1 is keypad 7. With Num Lock on it must give nothing here, because
    // the digit arrives as typed text and would otherwise be entered twice.
    EXPECT_EQ(bytes_of(keypad_7), (std::vector<int>{0, 0x47}));
    keypad_7.num_lock = true;
    EXPECT_EQ(bytes_of(keypad_7), std::vector<int>{});

    // Ctrl+Alt (AltGr on many layouts) is neither.
    KeyPress alt_gr = with_alt(usb::A + ('K' - 'A'));
    // Alt+K alone gives {0, 0x25} and Ctrl+K alone gives 11. With both held neither may come out,
    // since the combination can be how a layout types a character.
    alt_gr.ctrl = true;
    EXPECT_EQ(bytes_of(alt_gr), std::vector<int>{});
}

// The shortcut needs Ctrl without Alt, and a V either from the layout or, where that has no Latin
// letter, from the key's position.
TEST(PcKeys, CtrlVIsThePasteOnAnyLayout) {
    EXPECT_TRUE(is_paste_shortcut(with_ctrl(usb::A + ('V' - 'A'), 'v')));
    EXPECT_TRUE(is_paste_shortcut(with_ctrl(usb::A + ('V' - 'A'))));  // a Russian layout
    EXPECT_FALSE(is_paste_shortcut(press(usb::A + ('V' - 'A'))));
    EXPECT_FALSE(is_paste_shortcut(with_ctrl(usb::A + ('C' - 'A'), 'c')));
    KeyPress alt_gr = with_ctrl(usb::A + ('V' - 'A'), 'v');
    alt_gr.alt = true;
    EXPECT_FALSE(is_paste_shortcut(alt_gr));
}

// Names must match in full and in case, so "Keya", "F1x" and a bare "Digit" give nothing. Function
// keys end at F12, and the number in "F99999999999" is too large for 32 bits but must still simply
// be refused.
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

// KeyboardEvent.code, .key and the modifiers as a browser reports them.
TEST(BrowserKeys, EventsGiveTheSameBytesAsTheDesktop) {
    const BrowserModifiers none;
    BrowserModifiers alt;
    alt.alt = true;
    BrowserModifiers ctrl;
    ctrl.ctrl = true;
    BrowserModifiers shift;
    shift.shift = true;
    BrowserModifiers num_lock;
    num_lock.num_lock = true;
    const struct {
        const char* what;
        const char* code;
        // Holds either the character the layout produced or the name of a key such as "Enter".
        // Rows without a byte for a name, such as "Dead" or "Shift", guard against its letters
        // being typed as text.
        const char* key;
        BrowserModifiers modifiers;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"a Latin letter", "KeyX", "x", none, {'x'}},
        {"Shift gives the capital", "KeyX", "X", shift, {'X'}},
        {"a Russian layout types Cyrillic", "KeyL", "\u0434", none, {0xA4}},  // д
        {"Ё", "Backquote", "\u0401", shift, {0xF0}},
        {"a digit", "Digit2", "2", none, {'2'}},
        {"Alt+2 is the small digit on any layout", "Digit2", "\"", alt, {0, 0x79}},
        {"Alt+K on a Russian layout", "KeyK", "\u043B", alt, {0, 0x25}},
        {"F1", "F1", "F1", none, {0, 0x3B}},
        {"Esc", "Escape", "Escape", none, {27}},
        {"Enter", "Enter", "Enter", none, {13}},
        {"Space", "Space", " ", none, {' '}},
        {"Shift+6 on a US layout", "Digit6", "^", shift, {'^'}},
        {"Ctrl+C: no byte", "KeyC", "c", ctrl, {}},
        {"Ctrl+C on a Russian layout", "KeyC", "\u0441", ctrl, {}},
        {"Ctrl+V: no byte, the page pastes", "KeyV", "v", ctrl, {}},
        {"Ctrl+X", "KeyX", "x", ctrl, {}},
        {"Ctrl+Z", "KeyZ", "z", ctrl, {}},
        {"Ctrl+A", "KeyA", "a", ctrl, {}},
        {"Ctrl+K", "KeyK", "k", ctrl, {11}},
        {"Ctrl+K on a Russian layout", "KeyK", "\u043B", ctrl, {11}},
        {"keypad 7 with Num Lock", "Numpad7", "7", num_lock, {'7'}},
        {"keypad 7 without: Home", "Numpad7", "Home", none, {0, 0x47}},
        {"Shift alone", "ShiftLeft", "Shift", shift, {}},
        {"Alt alone", "AltLeft", "Alt", alt, {}},
        {"a dead key", "BracketLeft", "Dead", none, {}},
        {"a character without a CP866 byte", "KeyE", "\u20AC", none, {}},
        {"Ctrl+semicolon: no text", "Semicolon", ";", ctrl, {}},
        {"F12 stays the browser's", "F12", "F12", none, {}},
        {"an empty event", "", "", none, {}},
        {"a key the code does not name", "", "q", none, {'q'}},
    };
    // Position and character take turns in deciding. Alt+2 gives {0, 0x79} though the layout
    // reports a quote, while "KeyL" on a Russian layout gives 0xA4, the CP866 byte of the letter.
    // Keypad 7 gives the digit or Home as Num Lock says, and a character whose code is empty is
    // still typed.
    for (const auto& c : cases)
        EXPECT_EQ(browser_key_bytes(c.code, c.key, c.modifiers), c.bytes) << c.what;
}

}  // namespace
}  // namespace workbench

namespace workbench {
namespace {

KeyPress keypad(int digit, bool alt = true) {
    KeyPress press;
    // The positions of 1 to 9 are consecutive but 0 comes after 9, not before 1, so it needs its
    // own case.
    press.usage = static_cast<std::uint16_t>(digit == 0 ? usb::KEYPAD_0 : usb::KEYPAD_1 + digit - 1);
    press.alt = alt;
    return press;
}

TEST(AltKeypadEntry, AltAndKeypadDigitsGiveTheByteOnRelease) {
    AltKeypadEntry entry;
    // The caption key: Alt held, 2, 5, 1 on the keypad, Alt let go.
    for (int digit : {2, 5, 1}) EXPECT_TRUE(entry.key_down(keypad(digit)));
    // The digits build a decimal number, 2, 5, 1 giving 251, and nothing is handed over before Alt
    // is let go. Reading it also clears the entry, which is why a second release gives nothing.
    EXPECT_EQ(entry.alt_released(), std::optional<std::uint8_t>(251));
    // Alt alone types nothing; the entry starts afresh each time.
    EXPECT_EQ(entry.alt_released(), std::nullopt);
    // A leading zero changes nothing: 0, 6, 5 is 65.
    for (int digit : {0, 6, 5}) entry.key_down(keypad(digit));
    EXPECT_EQ(entry.alt_released(), std::optional<std::uint8_t>(65));
    // Beyond 255 the byte wraps, as on the PC.
    for (int digit : {2, 5, 7}) entry.key_down(keypad(digit));
    // 257 - 256 = 1.
    EXPECT_EQ(entry.alt_released(), std::optional<std::uint8_t>(1));
}

// A refused key returns false, so the caller can treat it as an ordinary press, and it leaves no
// digit behind for the release of Alt.
TEST(AltKeypadEntry, OtherKeysAreNotTaken) {
    AltKeypadEntry entry;
    EXPECT_FALSE(entry.key_down(keypad(2, false)));  // no Alt: a keypad key
    KeyPress alt_digit;
    alt_digit.usage = usb::DIGIT_1;  // Alt + 1 on the top row: a small digit
    alt_digit.alt = true;
    EXPECT_FALSE(entry.key_down(alt_digit));
    EXPECT_EQ(entry.alt_released(), std::nullopt);
}

}  // namespace
}  // namespace workbench
