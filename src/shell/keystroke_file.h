// Keystroke recording and playback: keystroke files written as the text of
// a C array initialiser, and played back at the recorded pace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "shell/key_codes.h"
#include "shell/keystroke_file_format.h"
#include "shell/keystroke_file_state.h"

namespace workbench {

class ShellContext;

// Chooses the mode from the keystroke file name and, before the display
// changes, opens the file for playback or creates it for recording. Returns
// false with a one-line reason naming the file when that fails.
bool prepare_keystroke_file(ShellContext& workbench, std::string& error);

// The player behind read_key_byte (mode 0, read) and key_waiting (mode 1, query).
int next_key_byte(ShellContext& workbench, int mode);
// The recorder: read_key_byte hands it every live byte; quit_program the end code.
void record_key(ShellContext& workbench, int code);

// A recording that stopped for a write error says so on the screen where
// the user looks, then `read` reads the key; the message stays until then.
KeyCode read_key_announcing_failure(ShellContext& workbench, KeyCode (*read)(ShellContext&));
// True once after a recording failure was announced on a tool's message
// line: whoever owns the line then puts its own text back.
bool take_failure_notice(ShellContext& workbench);

bool playing_back(const ShellContext& workbench);
// How long until the key that the playback has read becomes due; nothing
// when no key is waiting for its pause (live keys, or none read yet). A wait
// with a virtual clock jumps that far instead of ticking.
std::optional<std::uint32_t> ms_until_due_key(ShellContext& workbench);

// Closes a recording that the program leaves without its end record (a
// closed window, an internal error) with that record, so that the file
// plays back as a whole lesson.
void finish_recording(ShellContext& workbench);

}  // namespace workbench
