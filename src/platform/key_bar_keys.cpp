#include "platform/key_bar_keys.h"

#include "platform/pc_keys.h"

namespace workbench {

namespace {

struct NamedPress {
    std::string_view name;
    KeyPress press;
};

constexpr KeyPress key(std::uint16_t usage) { return KeyPress{usage}; }
constexpr KeyPress with_alt(std::uint16_t usage) { return KeyPress{usage, true}; }
constexpr KeyPress with_shift(std::uint16_t usage) { return KeyPress{usage, false, false, true}; }

// The buttons as the keys they stand for, put through the keyboard's own table.
constexpr NamedPress KEY_BAR_PRESSES[] = {
    {"Esc", key(usb::ESCAPE)},         {"Enter", key(usb::ENTER)},
    {"Tab", key(usb::TAB)},            {"ShiftTab", with_shift(usb::TAB)},
    {"Up", key(usb::UP)},              {"Down", key(usb::DOWN)},
    {"Left", key(usb::LEFT)},          {"Right", key(usb::RIGHT)},
    {"BkSp", key(usb::BACKSPACE)},     {"Ins", key(usb::INSERT)},
    {"Del", key(usb::DELETE)},         {"F1", key(usb::F1)},
    {"F2", key(usb::F1 + 1)},          {"F3", key(usb::F1 + 2)},
    {"F4", key(usb::F1 + 3)},          {"F5", key(usb::F1 + 4)},
    {"F6", key(usb::F1 + 5)},          {"F10", key(usb::F10)},
    {"Alt1", with_alt(usb::DIGIT_1)},  {"Alt2", with_alt(usb::DIGIT_1 + 1)},
    {"Alt3", with_alt(usb::DIGIT_1 + 2)}, {"Alt4", with_alt(usb::DIGIT_1 + 3)},
    {"Alt5", with_alt(usb::DIGIT_1 + 4)}, {"Alt6", with_alt(usb::DIGIT_1 + 5)},
    {"Alt7", with_alt(usb::DIGIT_1 + 6)}, {"Alt8", with_alt(usb::DIGIT_1 + 7)},
    {"Alt9", with_alt(usb::DIGIT_1 + 8)}, {"Alt0", with_alt(usb::DIGIT_0)},
    {"AltK", with_alt(usb::A + ('k' - 'a'))},
};

// Alt + keypad 2 5 1: the byte that puts a caption into a recording.
constexpr std::uint8_t CAPTION_BYTE = 251;

// The formula characters on the bar: the fraction bar, the modulus bar,
// infinity, pi and e, typed as their characters.
constexpr std::string_view FORMULA_CHARACTERS = "_|~pe";

}  // namespace

std::vector<std::uint8_t> key_bar_key_bytes(std::string_view name) {
    if (name == "Caption") return {CAPTION_BYTE};
    if (name.size() == 1 && FORMULA_CHARACTERS.find(name[0]) != std::string_view::npos)
        return {static_cast<std::uint8_t>(name[0])};
    for (const NamedPress& named : KEY_BAR_PRESSES) {
        if (named.name != name) continue;
        const auto bytes = pc_key_bytes(named.press);
        if (!bytes) return {};
        return {bytes->bytes.begin(), bytes->bytes.begin() + bytes->count};
    }
    return {};
}

}  // namespace workbench
