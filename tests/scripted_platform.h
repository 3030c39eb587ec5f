// A platform for tests: keys come from a script of bytes, the clock is
// virtual (each idle call is one millisecond) and running out of keys ends
// the run as the headless front end does.
#pragma once

#include <deque>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>
#include <string>

#include "platform/platform.h"
#include "shell/key_codes.h"

namespace workbench::testing {

class ScriptedPlatform : public Platform {
public:
    // Queues key codes as read_key would return them (extended keys as 0, scan code).
    void type(std::initializer_list<int> keys) {
        for (int key : keys) type_key(key);
    }
    void type_key(int key) {
        if (key > 255) {
            bytes.push_back(0);
            bytes.push_back(key >> 8);
        } else {
            bytes.push_back(key);
        }
    }
    void type_text(const std::string& text) {
        for (unsigned char c : text) bytes.push_back(c);
    }

    int read_key_byte() override {
        if (bytes.empty()) throw ProgramEnd{};
        const int b = bytes.front();
        bytes.pop_front();
        ++bytes_read;
        return b;
    }
    bool key_available() override { return live_keys_available && !bytes.empty(); }
    std::uint32_t time_of_day_ms() override { return clock_ms; }
    void idle() override { ++clock_ms; }
    void bell() override { ++bells; }
    // What a Ctrl+V pastes, taken once.
    std::optional<std::string> take_pasted_text() override { return std::exchange(pasted_text, std::nullopt); }

    std::deque<int> bytes;
    bool live_keys_available = true;
    std::uint32_t clock_ms = 0;
    int bells = 0;
    std::optional<std::string> pasted_text;
    int bytes_read = 0;
};

}  // namespace workbench::testing
