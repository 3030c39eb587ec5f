#include "shell/keystroke_file.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include <sys/stat.h>

#include "shell/cp866.h"
#include "shell/key_codes.h"
#include "shell/keyboard.h"
#include "shell/line_editor.h"
#include "shell/text_output.h"
#include "shell/shell_context.h"

namespace workbench {

namespace {

// Together with the 6 columns of the prompt this makes 80.
constexpr int PHRASE_MAX_LENGTH = 74;
constexpr int PHRASE_COLUMN = 6;       // after "Фраза" and a blank
// A caption of 20 characters stays for 1620 ms; the longest, 255, gives 20655, which still fits 16
// bits.
constexpr std::uint16_t PHRASE_MS_PER_CHARACTER = 81;

constexpr std::string_view RECORDING_FAILED = "Запись демонстрации прервана!"_cp866;

std::string open_failure(const char* what, const std::string& name, int error_number) {
    return std::string(what) + " " + name + ": " +
           (error_number != 0 ? std::strerror(error_number) : "the file cannot be opened");
}

// The next value of the recording. A memory recording that runs out ends
// the program as its end record would; a file that breaks off, holds an
// element that is no byte, or holds no keystroke array at all ends it with
// the reason and status 1, so that a broken lesson is never taken for a
// whole one.
std::uint8_t fetch_value(ShellContext& workbench) {
    KeystrokeState& state = workbench.keystrokes;
    if (state.mode == KeystrokeMode::PlaybackMemory) {
        if (state.memory_index >= state.memory.size()) workbench.end_program();
        return static_cast<std::uint8_t>(state.memory[state.memory_index++]);
    }
    const KeystrokeFileReader::Result result = state.reader->next();
    if (result.status == KeystrokeFileReader::Status::Value) {
        state.values_read = true;
        return result.value;
    }
    if (result.status == KeystrokeFileReader::Status::Error)
        state.broke_off = state.file_name + ", line " + std::to_string(result.line) + ": " + result.reason;
    else if (!state.values_read)
        state.broke_off = state.file_name + " holds no keystroke array";
    else
        state.broke_off = state.file_name + ", line " + std::to_string(result.line) +
                          ": the recording breaks off before its end record";
    state.broke_off += "; the playback ends";
    throw ProgramEnd{true, 1, state.broke_off};
}

// Keys typed during a demonstration are thrown away; Ctrl-C stops it.
void discard_typed_key(ShellContext& workbench) {
    if (!workbench.platform.key_available()) return;
    // At most one byte is dropped per call, and the availability test comes first so that playback
    // does not block on the keyboard.
    if (workbench.platform.read_key_byte() == KEY_CTRL_C) workbench.end_program();
}

// A caption is stored after its key's pause as a length byte and that many characters. The buffer
// holds 255, the largest length a byte can give, so no check is needed.
void show_phrase(ShellContext& workbench) {
    const std::uint8_t length = fetch_value(workbench);
    std::array<char, 255> text{};
    for (int i = 0; i < length; ++i) text[static_cast<std::size_t>(i)] = static_cast<char>(fetch_value(workbench));
    const std::uint8_t colour = open_message_bar(workbench);
    print_text(workbench, 0, std::string_view(text.data(), length), length, 0, CENTRE, Highlight::Off, 0);
    wait_ms(workbench, static_cast<std::uint16_t>(PHRASE_MS_PER_CHARACTER * length));
    close_message_bar(workbench, colour);
}

// On POSIX systems a directory can be opened for reading and fails only when read, so the open
// descriptor is examined before playback starts.
bool is_directory(std::FILE* file) {
    struct stat status {};
    return fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode);
}

// Every key's record goes out at once, so that a crash or a closed window
// leaves all keys but the last on disk. A write that fails ends the
// recording: the author is told on stderr at once, on the screen before the
// next key (what the key just read does would draw over it), and the
// program's exit status says so.
void flush_recording(ShellContext& workbench) {
    KeystrokeState& state = workbench.keystrokes;
    const std::string bytes = state.writer.take();
    if (!state.file || bytes.empty()) return;
    errno = 0;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), state.file.get()) == bytes.size() &&
                         std::fflush(state.file.get()) == 0;
    if (written) return;
    const int error_number = errno;
    std::fprintf(stderr, "workbench: cannot write %s: %s; the recording ends\n", state.file_name.c_str(),
                 error_number != 0 ? std::strerror(error_number) : "write error");
    state.file.reset();
    state.mode = KeystrokeMode::Live;
    state.write_failed = true;
    state.failure_unannounced = true;
}

// While the author types a caption the recorder is out of the way, so the
// caption's own keys are not recorded.
class PhraseEntry {
public:
    explicit PhraseEntry(KeystrokeState& state) : state_(state) { state_.typing_phrase = true; }
    // Clearing the flag in the destructor covers every way out of the scope, exceptions included;
    // if it stayed set, record_key would ignore all later keys.
    ~PhraseEntry() { state_.typing_phrase = false; }
    PhraseEntry(const PhraseEntry&) = delete;
    PhraseEntry& operator=(const PhraseEntry&) = delete;

private:
    KeystrokeState& state_;
};

// The caption typed in the message bar, as a counted string.
std::array<std::uint8_t, PHRASE_MAX_LENGTH + 1> enter_phrase(ShellContext& workbench) {
    // Element 0 is the length and the text starts at element 1, hence the extra byte. Zero filling
    // makes the caption empty until something is typed.
    std::array<std::uint8_t, PHRASE_MAX_LENGTH + 1> phrase{};
    const PhraseEntry entry(workbench.keystrokes);
    const std::uint8_t colour = open_message_bar(workbench);
    print_text(workbench, 0, "Фраза"_cp866, 5, 0, 0, Highlight::On, 0);
    edit_line(workbench, 0, phrase.data(), PHRASE_MAX_LENGTH, 0, PHRASE_COLUMN);
    close_message_bar(workbench, colour);
    return phrase;
}

}  // namespace

KeyCode read_key_announcing_failure(ShellContext& workbench, KeyCode (*read)(ShellContext&)) {
    workbench.keystrokes.failure_unannounced = false;
    if (workbench.main_menu.in_tool) {
        // The tool's message line; the editor puts its hint back after the next key.
        workbench.keystrokes.failure_on_message_line = true;
        print_message_line(workbench, workbench.shared.message_window, RECORDING_FAILED, Bell::Ring);
        return read(workbench);
    }
    // The title and the menus have no message line: the message bar, until the next key.
    const std::uint8_t colour = open_message_bar(workbench);
    print_text(workbench, 0, RECORDING_FAILED, static_cast<int>(RECORDING_FAILED.size()), 0, CENTRE, Highlight::Off, 0);
    workbench.platform.bell();
    const KeyCode key = read(workbench);
    close_message_bar(workbench, colour);
    return key;
}

bool take_failure_notice(ShellContext& workbench) {
    return std::exchange(workbench.keystrokes.failure_on_message_line, false);
}

bool playing_back(const ShellContext& workbench) {
    const KeystrokeMode mode = workbench.keystrokes.mode;
    return mode == KeystrokeMode::PlaybackFile || mode == KeystrokeMode::PlaybackMemory;
}

bool prepare_keystroke_file(ShellContext& workbench, std::string& error) {
    KeystrokeState& state = workbench.keystrokes;
    state = KeystrokeState{};
    const std::optional<std::string>& name = workbench.command_line.keystroke_file_name;
    if (!name || name->empty()) return true;

    // A name that begins with the start byte is itself the recording, one value per character.
    // Index 1 steps over that start byte.
    if (static_cast<std::uint8_t>(name->front()) == KEYSTROKE_START_BYTE) {
        state.mode = KeystrokeMode::PlaybackMemory;
        state.memory = *name;
        state.memory_index = 1;
        return true;
    }

    // "*demo" plays the file demo; "demo" creates it for recording.
    const bool playback = name->front() == '*';
    state.file_name = playback ? name->substr(1) : *name;
    errno = 0;
    // A recording is made only into a new file: a name that exists is most
    // likely a lesson whose "*" the shell took away, and it is never truncated.
    state.file = workbench.platform.open_file(state.file_name.c_str(), playback ? "rb" : "wbx");
    if (!state.file) {
        if (!playback && errno == EEXIST)
            error = state.file_name + " exists and is not recorded over: to play it back write '*" +
                    state.file_name + "' (quoted), to record anew remove it or name another file";
        else
            error = open_failure(playback ? "cannot open" : "cannot create", state.file_name, errno);
        // The reset follows the message because it clears the file name that the message uses.
        state = KeystrokeState{};
        return false;
    }
    if (playback && is_directory(state.file.get())) {
        error = open_failure("cannot open", state.file_name, EISDIR);
        state = KeystrokeState{};
        return false;
    }
    if (playback) {
        state.mode = KeystrokeMode::PlaybackFile;
        // The reader only borrows the file pointer; state.file must stay open as long as the
        // reader is used.
        state.reader.emplace(state.file.get());
    } else {
        state.mode = KeystrokeMode::Record;
    }
    return true;
}

void finish_recording(ShellContext& workbench) {
    KeystrokeState& state = workbench.keystrokes;
    if (state.mode != KeystrokeMode::Record || !state.file) return;
    if (!state.opened) {
        state.opened = true;
        state.writer.header(keystroke_array_name(state.file_name));
        state.writer.literal(KEYSTROKE_START_BYTE);
    }
    // The end record, as "Конец работы" writes it, so that the file is a
    // whole lesson; an extended key cut off after its 0 is given scan code 0.
    const std::uint16_t delay = elapsed_ms(workbench);
    if (state.number_next) {
        state.writer.number(0);
        state.writer.number(0);
        state.writer.number(0);
        state.number_next = false;
    }
    state.writer.number(KEY_END_RECORD);
    state.writer.number(delay & 0xFF);
    state.writer.number(delay >> 8);
    state.writer.end();
    flush_recording(workbench);
    state.file.reset();
}

std::optional<std::uint32_t> ms_until_due_key(ShellContext& workbench) {
    const KeystrokeState& state = workbench.keystrokes;
    if (!playing_back(workbench) || state.pending == 0) return std::nullopt;
    const std::uint16_t elapsed = elapsed_ms(workbench);
    // With a pause of 500 ms of which 180 have passed the answer is 320; an overdue key gives 0,
    // which differs from no key at all.
    return elapsed < state.due_delay ? static_cast<std::uint32_t>(state.due_delay - elapsed) : 0u;
}

// state.pending counts the bytes still to deliver from the loaded record: 1 for an ordinary key, 2
// for an extended one, 0 when a new record must be read. A query that finds the key not yet due
// leaves the record loaded, so the next call tests the same one.
int next_key_byte(ShellContext& workbench, int mode) {
    KeystrokeState& state = workbench.keystrokes;
    const bool query = mode == 1;
    if (!playing_back(workbench)) {
        if (query) return workbench.platform.key_available() ? 1 : 0;
        return workbench.platform.read_key_byte();
    }

    for (;;) {
        if (state.pending == 0) {
            const std::uint8_t value = fetch_value(workbench);
            discard_typed_key(workbench);
            state.due_key = value;
            if (value == 0) {
                // The increment below turns this 1 into 2, for the 0 and the scan code.
                state.pending = 1;
                state.due_key = fetch_value(workbench);  // the scan code
            }
            ++state.pending;
            const std::uint8_t low = fetch_value(workbench);
            const std::uint8_t high = fetch_value(workbench);
            // The pause is stored low byte first: 44 and 1 give 44 + 256 = 300 ms.
            state.due_delay = static_cast<std::uint16_t>(low | high << 8);
        }

        workbench.keyboard.from_playback = 1;
        // Only an ordinary key 251 is a caption; a scan code 251 is a key.
        const bool phrase =
            state.pending == 1 && !state.scan_code_next && state.due_key == KEY_PHRASE;
        const std::uint16_t elapsed = elapsed_ms(workbench);
        if (elapsed < state.due_delay) {
            if (query) return 0;
            wait_ms(workbench, static_cast<std::uint16_t>(state.due_delay - elapsed));
        } else if (query && !phrase) {
            // A due caption is not reported as a key; even a query goes on to show it. A due end
            // record does answer 1, and the read that follows ends the program.
            return 1;
        }

        if (state.pending == 2) {
            // The extended key's 0; its scan code follows without a new pause.
            state.pending = 1;
            // The clock is not marked between the two bytes, so the pause still counts as passed.
            // The flag keeps scan codes 251 and 255 from being taken for a caption or the end.
            state.scan_code_next = true;
            return 0;
        }
        state.pending = 0;
        if (!state.scan_code_next) {
            if (phrase) {
                show_phrase(workbench);
                // The time the caption was on screen must not count towards the next key's pause.
                // The loop then loads the next record, as the caption itself is no key to return.
                mark_clock(workbench);
                continue;
            }
            if (state.due_key == KEY_END_RECORD) workbench.end_program();
        }
        state.scan_code_next = false;
        mark_clock(workbench);
        return state.due_key;
    }
}

void record_key(ShellContext& workbench, int code) {
    KeystrokeState& state = workbench.keystrokes;
    if (state.mode != KeystrokeMode::Record || state.typing_phrase) return;
    KeystrokeFileWriter& writer = state.writer;

    // The header waits for the first recorded byte; the flag keeps it from being written twice.
    if (!state.opened) {
        state.opened = true;
        writer.header(keystroke_array_name(state.file_name));
        writer.literal(KEYSTROKE_START_BYTE);
    }

    if (code == 0) {
        // An extended key: its scan code comes next and carries the pause.
        state.number_next = true;
        writer.number(0);
        flush_recording(workbench);
        return;
    }
    if (code == KEY_UNRECORDED) {
        flush_recording(workbench);
        // Moving the mark leaves the time before this key out of the next recorded pause.
        mark_clock(workbench);
        return;
    }

    // This is decided before number_next is cleared, since a scan code of 251 is an ordinary part
    // of a key and has no caption.
    const bool phrase = code == KEY_PHRASE && !state.number_next;
    if (key_written_as_literal(code, state.number_next))
        writer.literal(static_cast<std::uint8_t>(code));
    else
        writer.number(static_cast<unsigned>(code));
    state.number_next = false;
    const std::uint16_t delay = elapsed_ms(workbench);
    // A pause of 1500 ms is written as 220 and 5, for 5 * 256 + 220.
    writer.number(delay & 0xFF);
    writer.number(delay >> 8);

    if (phrase) {
        // The caption key reaches the disk before the author starts typing, which may take long.
        flush_recording(workbench);
        const auto text = enter_phrase(workbench);
        // The length goes first, as show_phrase expects: "OK" is written as 2,'O','K', and an
        // empty caption as 0 alone.
        writer.number(text[0]);
        for (int i = 1; i <= text[0]; ++i) writer.literal(text[static_cast<std::size_t>(i)]);
    }

    if (code == KEY_END_RECORD) {
        writer.end();
        flush_recording(workbench);
        // With the file closed before the program ends, a later finish_recording finds nothing to
        // do and adds no second closing.
        state.file.reset();
        workbench.end_program();
    }
    flush_recording(workbench);
    // The mark is taken last, so that neither the disk write nor the typing of a caption lengthens
    // the next pause.
    mark_clock(workbench);
}

}  // namespace workbench
