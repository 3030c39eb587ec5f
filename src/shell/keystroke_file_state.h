// What keystroke recording and playback keep for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "shell/keystroke_file_format.h"

namespace workbench {

enum class KeystrokeMode { Live, Record, PlaybackFile, PlaybackMemory };

struct KeystrokeState {
    KeystrokeMode mode = KeystrokeMode::Live;
    std::string file_name;   // the file played or recorded (without the "*")
    FileHandle file;         // opened at start-up
    bool opened = false;     // header written (recording) or skipped (playback)

    // Recorder.
    KeystrokeFileWriter writer;
    bool number_next = false;     // the last code was 0: a scan code follows
    bool typing_phrase = false;   // the author is typing a caption: keys are not recorded
    bool write_failed = false;    // the recording ended early for a write error
    bool failure_unannounced = false;  // ... and the screen has not said so yet
    bool failure_on_message_line = false;  // ... said on a tool's message line, not yet taken back

    // Player.
    std::optional<KeystrokeFileReader> reader;
    std::string memory;           // the memory form: the name, 0xFD first
    std::size_t memory_index = 1;
    std::uint8_t pending = 0;     // 0 nothing fetched, 1 an ordinary key due, 2 an extended key
    std::uint8_t due_key = 0;
    std::uint16_t due_delay = 0;
    bool scan_code_next = false;  // the extended key's 0 has been delivered
    bool values_read = false;     // the file held a keystroke array
    // Why the playback broke off (also the message of the program's end);
    // empty when it ran to its end.
    std::string broke_off;
};

}  // namespace workbench
