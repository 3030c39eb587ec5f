/*
 * Key bytes come from three sources, tried in a fixed order: the queue filled by type_for_user,
 * then a running playback, then the platform. read_key assembles whole key codes from
 * read_key_byte, which also hands queued and live bytes to record_key. Recorder and player measure
 * their pauses from the one clock mark kept in KeyboardState, so moving it changes what both of
 * them time.
 */
#include "shell/keyboard.h"

#include "shell/keystroke_file.h"
#include "shell/shell_context.h"

namespace workbench {

namespace {

struct ClockMark {
    std::uint16_t seconds;
    std::uint16_t milliseconds;
};

ClockMark clock_now(ShellContext& workbench) {
    const std::uint32_t now = workbench.platform.time_of_day_ms();
    return {static_cast<std::uint16_t>(now / 1000), static_cast<std::uint16_t>(now % 1000)};
}

// 16-bit arithmetic throughout, as the keystroke files store the pauses.
std::uint16_t ms_since(const ClockMark& mark, const ClockMark& now) {
    // A negative millisecond difference wraps and the outer cast undoes it: from 10 s 900 ms to 12
    // s 100 ms gives 2000 + 64736 = 66736, cut to 1200.
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(now.seconds - mark.seconds) * 1000u +
                                      static_cast<std::uint16_t>(now.milliseconds - mark.milliseconds));
}

}  // namespace

namespace {

KeyCode read_one_key(ShellContext& workbench) {
    const int first = read_key_byte(workbench);
    if (first != 0) return static_cast<KeyCode>(first);
    return static_cast<KeyCode>(read_key_byte(workbench) << 8);
}

}  // namespace

KeyCode read_key(ShellContext& workbench) {
    // The callee clears the flag before calling read_key back, so this nests only once;
    // enter_only_confirms is still untouched for that inner call.
    if (workbench.keystrokes.failure_unannounced) return read_key_announcing_failure(workbench, read_key);
    const bool enter_only_confirms = workbench.keyboard.enter_only_confirms != 0;
    // Cleared whatever key follows, so at most one Enter is passed over and a second one is
    // returned.
    workbench.keyboard.enter_only_confirms = 0;
    const KeyCode key = read_one_key(workbench);
    if (enter_only_confirms && key == KEY_ENTER) return read_one_key(workbench);
    return key;
}

int read_key_byte(ShellContext& workbench) {
    std::deque<std::uint8_t>& typed = workbench.keyboard.typed_for_user;
    if (!typed.empty()) {
        const int byte = typed.front();
        typed.pop_front();
        record_key(workbench, byte);
        return byte;
    }
    if (playing_back(workbench)) return next_key_byte(workbench, 0);
    for (;;) {
        const int byte = workbench.platform.read_key_byte();
        if (byte == KEY_CTRL_V) {
            // The paste is recorded as the keys that draw it.
            record_key(workbench, KEY_UNRECORDED);
            workbench.keyboard.from_playback = 0;
            return byte;
        }
        // The caption key: the recorder turns it into a caption, the program never sees it.
        record_key(workbench, byte);
        if (byte == KEY_PHRASE) continue;
        workbench.keyboard.from_playback = 0;
        return byte;
    }
}

int key_waiting(ShellContext& workbench) {
    if (!workbench.keyboard.typed_for_user.empty()) return 1;
    // In playback 1 means that the next key's pause has run out; a caption falling due is shown
    // within this call.
    if (playing_back(workbench)) return next_key_byte(workbench, 1);
    return workbench.platform.key_available() ? 1 : 0;
}

void type_for_user(ShellContext& workbench, std::span<const KeyCode> keys) {
    std::deque<std::uint8_t>& typed = workbench.keyboard.typed_for_user;
    for (const KeyCode key : keys) {
        // KEY_UP, 0x4800, is queued as 0 and 0x48, the pair that read_one_key joins again.
        if (key > 0xFF) {
            typed.push_back(0);
            typed.push_back(static_cast<std::uint8_t>(key >> 8));
        } else {
            typed.push_back(static_cast<std::uint8_t>(key));
        }
    }
}

std::optional<std::string> take_pasted_text(ShellContext& workbench) {
    return workbench.platform.take_pasted_text();
}

std::uint16_t elapsed_ms(ShellContext& workbench) {
    const KeyboardState& keyboard = workbench.keyboard;
    return ms_since({keyboard.mark_seconds, keyboard.mark_milliseconds}, clock_now(workbench));
}

void mark_clock(ShellContext& workbench) {
    const ClockMark now = clock_now(workbench);
    workbench.keyboard.mark_seconds = now.seconds;
    workbench.keyboard.mark_milliseconds = now.milliseconds;
}

void wait_ms(ShellContext& workbench, std::uint16_t n) {
    // A start of its own leaves the keystroke mark alone, so waiting does not shorten a measured
    // pause.
    const ClockMark start = clock_now(workbench);
    for (;;) {
        const std::uint16_t waited = ms_since(start, clock_now(workbench));
        if (waited >= n) return;
        workbench.platform.idle_for(static_cast<std::uint32_t>(n - waited));
    }
}

}  // namespace workbench
