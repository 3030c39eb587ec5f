// Keystroke recording and playback: keystroke files written as the text of
// a C array initialiser, and played back at the recorded pace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace workbench {

class Workbench;

enum class KeystrokeMode { Live, Record, PlaybackFile, PlaybackMemory };

struct KeystrokeState {
    KeystrokeMode mode = KeystrokeMode::Live;
    // (the recorder's and player's state: opened flag, output column,
    // number-next flag, pending count, due key and delay, scan-code-next,
    // memory read index, the open file...)
};

// Chooses the mode from the keystroke file name and, before the display
// changes, opens the file for playback or creates it for recording. Returns
// false with a one-line reason naming the file when that fails.
bool prepare_keystroke_file(Workbench& workbench, std::string& error);

// The player behind read_key_byte (mode 0, read) and key_waiting (mode 1, query).
int next_key_byte(Workbench& workbench, int mode);
// The recorder: read_key_byte hands it every live byte; quit_program the end code.
void record_key(Workbench& workbench, int code);

}  // namespace workbench
