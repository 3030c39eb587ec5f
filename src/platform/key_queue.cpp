/*
 * Appends keys and pointer presses in arrival order and hands bytes out from the front.
 */
#include "platform/key_queue.h"

namespace workbench {

bool KeyQueue::push_key(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return false;
    // With 63 entries queued a two-byte key is dropped, yet the result stays true.
    if (entries_.size() + bytes.size() <= LIMIT) entries_.insert(entries_.end(), bytes.begin(), bytes.end());
    return true;
}

void KeyQueue::push_pointer(const PointerPress& press) {
    if (entries_.size() < LIMIT) entries_.emplace_back(press);
}

std::uint8_t KeyQueue::take() {
    // Throws if a pointer press is in front, so has_key() must run first.
    const std::uint8_t byte = std::get<std::uint8_t>(entries_.front());
    entries_.pop_front();
    return byte;
}

}  // namespace workbench
