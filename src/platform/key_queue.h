// The type-ahead buffer of a front end: key bytes, and pointer presses that
// become keys only when the program comes to read them, so that they act
// where the program then stands (a press behind a queued Down is turned
// into keys after the Down has moved the highlight).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <variant>
#include <vector>

#include "platform/platform.h"

namespace workbench {

class KeyQueue {
public:
    // Like the PC's own type-ahead buffer, keys beyond this are dropped.
    static constexpr std::size_t LIMIT = 64;

    // A key goes in whole or not at all, so 0 is never left without its
    // scan code. False for no bytes.
    bool push_key(const std::vector<std::uint8_t>& bytes);
    void push_pointer(const PointerPress& press);

    // True when a key byte can be taken now; pointer presses at the front
    // are turned into keys by `keys_for` first (a press that means nothing
    // is dropped).
    template <typename KeysFor>
    bool has_key(const KeysFor& keys_for) {
        while (!entries_.empty() && std::holds_alternative<PointerPress>(entries_.front())) {
            const PointerPress press = std::get<PointerPress>(entries_.front());
            entries_.pop_front();
            const std::vector<std::uint8_t> bytes = keys_for(press);
            if (bytes.size() + entries_.size() > LIMIT) continue;
            entries_.insert(entries_.begin(), bytes.begin(), bytes.end());
        }
        return !entries_.empty();
    }

    // The next key byte; has_key() must have said there is one.
    std::uint8_t take();
    bool empty() const { return entries_.empty(); }

private:
    std::deque<std::variant<std::uint8_t, PointerPress>> entries_;
};

}  // namespace workbench
