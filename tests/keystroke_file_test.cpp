/*
 * Records keystrokes into a C array source file and plays them back, driving the shell's keyboard
 * functions over scripted keys and a virtual clock, so pauses come out as exact numbers. A test
 * starts a session on a file name or an in-memory string, sends keys through read_key, and ends by
 * catching the ProgramEnd exception that the end record, Ctrl-C or a broken file raises. What was
 * written is compared byte for byte, and what is played back is compared as keys with their
 * arrival times. The session's clock mark is the state that both directions share: a pause is
 * measured from it, so it must be set before the first key. Some tests put platforms with failing
 * recording files underneath, or feed the file reader raw bytes directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "hooked_platform.h"
#include "shell/cp866.h"
#include "shell/keyboard.h"
#include "shell/keystroke_file.h"
#include "shell/keystroke_file_format.h"
#include "shell/screen_dump.h"
#include "shell/startup.h"
#include "e2e_support.h"
#include "app/workbench.h"
#include "test_folder.h"
#include "workbench_fixture.h"

namespace workbench {
namespace {

using testing::BasicWorkbenchFixture;
using testing::HookedPlatform;

// The element that opens the keystrokes: byte 0xFD as a raw quoted character. It directly follows
// the header, and the reader skips both, so it is never delivered as a key.
const std::string START = "'\xFD',";

// The line ends in CR LF, as the recorder writes it; array_name is the file name reduced to an
// identifier, not the path.
std::string header(const std::string& array_name) {
    return "unsigned char far " + array_name + "[]={\r\n";
}

// Binary mode keeps CR LF as two bytes, which the exact comparisons depend on. A file that cannot
// be opened reads as an empty string.
std::string file_text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next statement opens it.
void write_file(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

// For comparisons where the content matters but not where the recorder wrapped it. Each pass
// shortens the text by two bytes, so the loop ends.
std::string without_line_breaks(std::string text) {
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 2);
    return text;
}

// Runs the action and turns ProgramEnd into a value that can be inspected. An empty result means
// the action returned normally; other exceptions pass through and fail the test.
template <class Action>
std::optional<ProgramEnd> program_end_of(Action&& action) {
    try {
        action();
    } catch (const ProgramEnd& end) {
        return end;
    }
    return std::nullopt;
}

// Comparing the arrival time along with the code makes a wrong pause fail a test even when the
// keys are right.
struct Delivery {
    KeyCode key;
    std::uint32_t at;  // the virtual clock when the key arrived
    bool operator==(const Delivery&) const = default;
};

// GoogleTest finds this by its name and argument type, and uses it to print readable keys and
// times when a comparison fails.
void PrintTo(const Delivery& d, std::ostream* os) { *os << "{" << d.key << " at " << d.at << "}"; }

// One run of the workbench over scripted keys and a virtual clock.
struct Session : BasicWorkbenchFixture<HookedPlatform> {

    // A leading * in the name asks for playback, a plain name for recording. The clock is marked
    // after the preparation, so the first pause counts from the end of start: started at 1000 with
    // a key at 1300, it is 300 ms. On failure the reason goes to error, if one is given.
    bool start(const std::string& name, std::string* error = nullptr) {
        bench.command_line.keystroke_file_name = name;
        std::string reason;
        const bool ok = prepare_keystroke_file(bench, reason);
        if (error) *error = reason;
        mark_clock(bench);
        return ok;
    }

    // Reads keys until the program ends; `end` gets the way it ended.
    std::vector<Delivery> play_to_end(std::optional<ProgramEnd>* end = nullptr) {
        // Declared outside the lambda so that the keys read before ProgramEnd is thrown are still
        // there afterwards.
        std::vector<Delivery> keys;
        const auto ended = program_end_of([&] {
            // The bound turns a playback that never ends into a failed expectation instead of a
            // hanging test. No recording here comes near 1000 keys.
            for (int i = 0; i < 1000; ++i) {
                const KeyCode key = read_key(bench);
                keys.push_back({key, platform.clock_ms});
            }
        });
        EXPECT_TRUE(ended.has_value()) << "the playback did not end";
        if (end) *end = ended;
        return keys;
    }

    // The bar uses window 0, and its colour tells whether the bar is open; hooks ask this before
    // reading row 0, which shows other text at other times.
    bool message_bar_open() const { return bench.screen.window_table[0].colour == 0x4F; }
};

// Tests that write keystroke files keep them in a folder of their own.
class KeystrokeFiles : public ::testing::Test {
protected:
    void SetUp() override { folder = testing::fresh_test_folder(); }
    std::string file(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};

// --- The file format on its own --------------------------------------------

TEST(KeystrokeArrayName, IsTheBaseNameMadeAnIdentifier) {
    // The folder is dropped and the name is cut at its first dot, so quadratic.v2.key gives
    // quadratic. Characters that cannot stand in an identifier become underscores, a leading digit
    // gets one in front, and a name with nothing before the dot becomes a lone underscore.
    const std::pair<const char*, const char*> cases[] = {
        {"demo.key", "demo"},
        {"lessons/quadratic.v2.key", "quadratic"},
        {"/tmp/my demo-1.rec", "my_demo_1"},
        {"1st.key", "_1st"},
        {"noextension", "noextension"},
        {"\x8F\xE0\xA8.key", "___"},  // CP866 letters cannot stand in an identifier
        {"dir/.hidden", "_"},
    };
    for (const auto& [file, name] : cases) EXPECT_EQ(keystroke_array_name(file), name) << file;
}

// Every byte, written as the recorder writes a key, reads back as itself,
// across line breaks and through literals of ' and \ and numbers.
TEST(KeystrokeFileFormat, EveryByteReadsBackAsWritten) {
    // Each of the 256 values is written twice, first in the form chosen for a key and then as a
    // raw literal, so the reader has to yield every value twice in a row.
    KeystrokeFileWriter writer;
    writer.header("all");
    writer.literal(KEYSTROKE_START_BYTE);
    for (int value = 0; value < 256; ++value) {
        if (key_written_as_literal(value, false))
            writer.literal(static_cast<std::uint8_t>(value));
        else
            writer.number(static_cast<unsigned>(value));
        writer.literal(static_cast<std::uint8_t>(value));  // as in a caption, with no exception
    }
    writer.end();
    const std::string text = writer.take();
    // The search starts after the header line, which is exempt from the width limit. The last line
    // may have no break, hence the min with the text size; stepping two past the end then also
    // finishes the loop.
    for (std::size_t begin = text.find("\r\n") + 2, end; begin < text.size(); begin = end + 2) {
        end = std::min(text.find("\r\n", begin), text.size());
        EXPECT_LE(end - begin, 79u) << "line at byte " << begin;
    }

    const auto bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    KeystrokeFileReader reader(std::span<const std::uint8_t>(bytes, text.size()));
    // The first value expected is 0, not 0xFD: the reader consumes the header and the start byte
    // itself.
    for (int value = 0; value < 256; ++value)
        for (int twice = 0; twice < 2; ++twice) {
            const auto result = reader.next();
            ASSERT_EQ(result.status, KeystrokeFileReader::Status::Value) << value;
            EXPECT_EQ(result.value, value);
        }
    EXPECT_EQ(reader.next().status, KeystrokeFileReader::Status::End);
    // The end is lasting: asking again after it gives End once more.
    EXPECT_EQ(reader.next().status, KeystrokeFileReader::Status::End);
}

// The seed corpus of the fuzzer, run on every build: the reader ends on each
// file and never yields more values than the file has bytes.
TEST(KeystrokeFileFormat, ReaderEndsOnEveryCorpusFile) {
    // Taken from the path of this source file, so the test needs the source tree where it was
    // compiled and does not depend on the working directory.
    const auto corpus =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "fuzz/corpus/keystroke_file";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const std::string bytes = file_text(entry.path().string());
        KeystrokeFileReader reader(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        std::size_t values = 0;
        while (reader.next().status == KeystrokeFileReader::Status::Value) {
            ++values;
            // Besides stating the rule, the assertion stops the loop if the reader should go on
            // yielding values forever.
            ASSERT_LE(values, bytes.size()) << entry.path();
        }
        ++files;
    }
    // Without this an empty folder would pass, since the loop would have checked nothing.
    EXPECT_GT(files, 0) << "no seed files in " << corpus;
}

// --- Start-up -------------------------------------------------------------

class KeystrokeStartUp : public KeystrokeFiles {};

TEST_F(KeystrokeStartUp, ModeFollowsTheName) {
    // Playback needs a file that already exists, while the recording case below needs a name that
    // does not.
    write_file(file("keys_test_exists.key"), header("x") + START + "255,0,0,};");
    // No name leaves the keyboard live, a plain name records, a leading * plays a file, and a
    // leading 0xFD means the string itself is the recording. The last literal is split because the
    // letter a is a hex digit and would join the escape, and its length of 4 is given because the
    // text contains zero bytes.
    const std::pair<std::optional<std::string>, KeystrokeMode> cases[] = {
        {std::nullopt, KeystrokeMode::Live},
        {file("keys_test_new.key"), KeystrokeMode::Record},
        {"*" + file("keys_test_exists.key"), KeystrokeMode::PlaybackFile},
        {std::string("\xFD" "a\0\0", 4), KeystrokeMode::PlaybackMemory},
    };
    for (const auto& [name, mode] : cases) {
        Session session;
        session.bench.command_line.keystroke_file_name = name;
        std::string error;
        EXPECT_TRUE(prepare_keystroke_file(session.bench, error)) << error;
        EXPECT_EQ(session.bench.keystrokes.mode, mode) << name.value_or("(none)");
    }
    // The recording is created at start-up; its header waits for the first key.
    EXPECT_TRUE(std::filesystem::exists(file("keys_test_new.key")));
    // Still empty although the session is gone: a recording without a key leaves no header behind.
    EXPECT_EQ(file_text(file("keys_test_new.key")), "");
}

TEST_F(KeystrokeStartUp, AFileThatCannotBeOpenedIsReported) {
    const std::string missing = file("keys_test_missing.key");
    const std::string no_folder = file("keys_test_no_folder/x.key");
    const std::pair<std::string, std::string> cases[] = {
        {"*" + missing, "cannot open " + missing + ": "},
        {no_folder, "cannot create " + no_folder + ": "},
    };
    // The comparison with rfind at position 0 is a prefix test: the message names the operation
    // and the file, and the size check demands a reason after the colon. A failed start must leave
    // the mode live.
    for (const auto& [name, message] : cases) {
        Session session;
        std::string error;
        EXPECT_FALSE(session.start(name, &error));
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
        EXPECT_GT(error.size(), message.size()) << "no reason given";
        EXPECT_EQ(session.bench.keystrokes.mode, KeystrokeMode::Live);
    }
}

TEST_F(KeystrokeStartUp, AnExistingFileIsNeverRecordedOver) {
    // What the shell leaves of an unquoted *lesson.c when lesson.c exists.
    const std::string lesson = file("lesson.c");
    // A complete recording, with one key after 10 ms and the end record 10 ms later, so a refusal
    // cannot be put down to a damaged file.
    const std::string recorded = header("lesson") + START + "'x',10,0,255,10,0,};";
    write_file(lesson, recorded);
    Session session;
    std::string error;
    EXPECT_FALSE(session.start(lesson, &error));
    // The hint contains the name with its star inside quotes, because an unquoted star would be
    // expanded by the shell before the program sees it.
    EXPECT_NE(error.find("'*" + lesson + "'"), std::string::npos) << error;  // how to play it back
    EXPECT_NE(error.find("record anew"), std::string::npos) << error;
    EXPECT_EQ(file_text(lesson), recorded);
    EXPECT_EQ(session.bench.keystrokes.mode, KeystrokeMode::Live);
}

// On Linux fopen opens a directory for reading and only the read fails, so a successful open is
// not enough; the refusal has to come at start-up, with the same wording as for a missing file.
TEST_F(KeystrokeStartUp, ADirectoryIsNoRecordingToPlay) {
    Session session;
    std::string error;
    EXPECT_FALSE(session.start("*" + folder.string(), &error));
    EXPECT_EQ(error.rfind("cannot open " + folder.string() + ": ", 0), 0u) << error;
}

TEST(KeystrokeReader, EndlessBytesWithoutAnArrayEndTheReading) {
    // /dev/zero, or a huge file that never starts the array: a bounded look.
    const std::vector<std::uint8_t> zeros(KEYSTROKE_HEADER_LIMIT + 10, 0);
    KeystrokeFileReader no_start(zeros);
    EXPECT_EQ(no_start.next().status, KeystrokeFileReader::Status::Error);
    // An error is reported once; after it the reader is at its end and does not resume in the
    // middle of the data.
    EXPECT_EQ(no_start.next().status, KeystrokeFileReader::Status::End);
    // Started, but then nothing but noise.
    std::vector<std::uint8_t> noise = {0xFD, '\''};
    noise.resize(KEYSTROKE_GAP_LIMIT + 10, ' ');
    KeystrokeFileReader no_value(noise);
    EXPECT_EQ(no_value.next().status, KeystrokeFileReader::Status::Error);
    // A number that never ends.
    std::vector<std::uint8_t> digits = {0xFD, '\'', ','};
    digits.resize(KEYSTROKE_GAP_LIMIT + 10, '7');
    KeystrokeFileReader no_comma(digits);
    EXPECT_EQ(no_comma.next().status, KeystrokeFileReader::Status::Error);
}

// The reader works on an open stream here, and the test closes that stream itself while the reader
// still exists, so the reader must not close it.
TEST(KeystrokeReader, DevZeroIsReadOnlySoFar) {
    std::FILE* zero = std::fopen("/dev/zero", "rb");
    ASSERT_NE(zero, nullptr);
    KeystrokeFileReader reader(zero);
    EXPECT_EQ(reader.next().status, KeystrokeFileReader::Status::Error);
    std::fclose(zero);
}

// --- The recorder -----------------------------------------------------------

class KeystrokeRecorder : public KeystrokeFiles {};

// A platform whose recording files cannot take a byte, as on a full disk.
class FullDiskPlatform : public HookedPlatform {
public:
    // Opening /dev/full succeeds and only writing to it fails, so start-up goes well and the
    // failure appears with the first recorded key. Files opened for reading still go to the normal
    // platform.
    FileHandle open_file(const char* name, const char* mode) override {
        if (std::string_view(mode).find('w') != std::string_view::npos) return FileHandle(std::fopen("/dev/full", "wb"));
        return HookedPlatform::open_file(name, mode);
    }
};

TEST_F(KeystrokeRecorder, AWriteErrorEndsTheRecordingAndIsReported) {
    BasicWorkbenchFixture<FullDiskPlatform> s;
    s.bench.command_line.keystroke_file_name = file("keys_test_full.key");
    std::string error;
    ASSERT_TRUE(prepare_keystroke_file(s.bench, error)) << error;
    s.platform.type({'a', 'b'});
    ::testing::internal::CaptureStderr();
    // The key whose record fails is still handed to the program: losing the recording must not
    // lose the user's input.
    EXPECT_EQ(read_key(s.bench), 'a');
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot write"), std::string::npos) << said;
    EXPECT_TRUE(s.bench.keystrokes.write_failed);
    EXPECT_EQ(s.bench.keystrokes.mode, KeystrokeMode::Live);  // the keys go on, unrecorded
    EXPECT_EQ(read_key(s.bench), 'b');
}

// A disk that fills up while the author works: its recording file takes
// bytes until `full` is set, then refuses every write.
class FillingDiskPlatform : public HookedPlatform {
public:
    // fopencookie, a GNU extension, makes a stream whose writes call the function below with this
    // platform as the cookie, so the platform must outlive the stream. Accepted bytes are counted
    // as written but not kept; the test looks at the screen and not at a file.
    FileHandle open_file(const char* name, const char* mode) override {
        if (std::string_view(mode).find('w') == std::string_view::npos) return HookedPlatform::open_file(name, mode);
        cookie_io_functions_t io{};
        io.write = [](void* self, const char*, size_t size) -> ssize_t {
            if (static_cast<FillingDiskPlatform*>(self)->full) {
                errno = ENOSPC;
                return -1;
            }
            return static_cast<ssize_t>(size);
        };
        return FileHandle(fopencookie(this, "w", io));
    }
    bool full = false;
};

// The notice is read from the screen the user sees: in a tool on its
// message line, on the title and the menus in the message bar; either way
// until the next key.
TEST_F(KeystrokeRecorder, AWriteErrorIsShownOnTheScreenUntilTheNextKey) {
    const std::string FAILED = "Запись демонстрации прервана!";
    struct Case {
        const char* name;
        std::vector<int> keys;
        int full_at_key;   // the disk is full from this key on
        int row;           // where the notice shows, or -1 when it has gone
        std::string row_text;
    };
    // The cases come in pairs: the same place with the failing key as the last one, and again with
    // one more key after it, which must take the notice away. In the editor the message line then
    // shows its usual prompt again.
    const Case cases[] = {
        {"in the editor", {' ', KEY_ENTER, 'x'}, 'x', 23, FAILED},
        {"in the editor, after the next key", {' ', KEY_ENTER, 'x', 'y'}, 'x', 23,
         "Напишите формулу и нажмите Enter"},
        {"in the main menu", {' '}, ' ', 0, FAILED},
        {"in the main menu, after the next key", {' ', KEY_DOWN}, ' ', 0, ""},
    };
    for (const Case& c : cases) {
        BasicWorkbenchFixture<FillingDiskPlatform> s;
        for (int key : c.keys) s.platform.type_key(key);
        // Looks at the byte next in line, so the disk is full before that key's record is written.
        // The flag is not reset within a case, so every later write fails too.
        s.platform.on_read = [&] {
            if (!s.platform.bytes.empty() && s.platform.bytes.front() == c.full_at_key) s.platform.full = true;
        };
        const std::vector<std::string> arguments = {"1", file("keys_test_filling.c")};
        // Recording refuses a file that exists, so each case starts without one.
        std::filesystem::remove(file("keys_test_filling.c"));
        ::testing::internal::CaptureStderr();
        std::optional<ProgramEnd> end = program_end_of([&] { start_workbench(s.bench, arguments); });
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("the recording ends"), std::string::npos) << c.name << ": " << said;
        EXPECT_TRUE(s.bench.keystrokes.write_failed) << c.name;
        const std::vector<std::string> text = testing::split_lines(text_dump(s.bench.screen));
        ASSERT_EQ(text.size(), 25u);
        std::string shown = text[static_cast<std::size_t>(c.row)];
        // On a row of blanks the search finds nothing and returns npos; the min then erases the
        // whole row and leaves an empty string.
        shown.erase(0, std::min(shown.find_first_not_of(' '), shown.size()));
        // An empty row_text asks only that the notice is gone, since the row may show something
        // else.
        if (c.row_text.empty()) {
            EXPECT_EQ(shown.find(FAILED), std::string::npos) << c.name << ": " << shown;
        } else {
            EXPECT_EQ(shown.rfind(c.row_text, 0), 0u) << c.name << ": " << shown << "\n" << text_dump(s.bench.screen);
        }
    }
}

TEST_F(KeystrokeRecorder, ARecordingLeftWithoutItsEndRecordStillPlays) {
    const std::string name = file("keys_test_unfinished.key");
    {
        Session s;
        ASSERT_TRUE(s.start(name));
        s.platform.type({'q', 'r'});
        read_key(s.bench);
        read_key(s.bench);
        // Adds the end record that no key has asked for. The block then closes this session before
        // the replay opens the file.
        finish_recording(s.bench);  // as the program does when its window is closed
    }
    Session replay;
    ASSERT_TRUE(replay.start("*" + name));
    std::optional<ProgramEnd> end;
    const std::vector<Delivery> keys = replay.play_to_end(&end);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].key, 'q');
    EXPECT_EQ(keys[1].key, 'r');
    // Closed with its end record: a whole lesson, not one that breaks off.
    ASSERT_TRUE(end.has_value());
    // The status tells the two endings apart: 0 after an end record, 1 when a recording breaks
    // off.
    EXPECT_EQ(end->exit_status, 0) << end->message;
}

// Each record is a key followed by its pause, low byte first. 300 ms is 44 + 1·256, so it reads
// 44,1. The 70,000 ms pause loses 65,536 and leaves 4,464 = 112 + 17·256. F1, code 0x3B00, is
// written as 0 and its scan code 59, and the end record is 255 with a pause of its own.
TEST_F(KeystrokeRecorder, RecordsASessionByteForByte) {
    Session s;
    s.platform.clock_ms = 1000;
    ASSERT_TRUE(s.start(file("keys_test_session.key")));
    s.platform.clock_ms = 1300;
    s.platform.type({'a'});
    EXPECT_EQ(read_key(s.bench), 'a');
    // Written key by key, so a recording cut short keeps what was typed.
    EXPECT_EQ(file_text(file("keys_test_session.key")),
              header("keys_test_session") + START + "'a',44,1,");

    s.platform.clock_ms += 70'000;  // over 65.5 s: kept modulo 65536 ms
    s.platform.type({'b'});
    EXPECT_EQ(read_key(s.bench), 'b');
    s.platform.clock_ms += 5;
    s.platform.type({KEY_F1});
    EXPECT_EQ(read_key(s.bench), KEY_F1);
    s.platform.clock_ms += 2;
    const auto end = program_end_of([&] { record_key(s.bench, KEY_END_RECORD); });
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->restore_video_mode);
    EXPECT_EQ(end->exit_status, 0);
    EXPECT_EQ(file_text(file("keys_test_session.key")),
              header("keys_test_session") + START + "'a',44,1,'b',112,17,0,59,5,0,255,2,0,};");
}

TEST_F(KeystrokeRecorder, KeysThatNeedEscapesAndControlCodesAreNumbers) {
    Session s;
    ASSERT_TRUE(s.start(file("keys_test_escapes.key")));
    s.platform.type({'"', '\'', '\\', KEY_ENTER, KEY_ESC, KEY_BACKSPACE, KEY_TAB, KEY_CTRL_C, 1,
                     0x9F, 254, 'A', KEY_ALT_0});
    // One read for each of the 13 keys typed above; a key reaches the file only when the program
    // reads it.
    for (std::size_t i = 0; i < 13; ++i) read_key(s.bench);
    EXPECT_THROW(record_key(s.bench, KEY_END_RECORD), ProgramEnd);
    const std::string written = file_text(file("keys_test_escapes.key"));
    ASSERT_EQ(written.rfind(header("keys_test_escapes"), 0), 0u);
    // The text is longer than one line, so the breaks are taken out here. Quotes, the backslash
    // and control codes appear as numbers, while 0x9F and 0xFE stand as raw literals. Alt+0, code
    // 0x8100, becomes 0,129.
    EXPECT_EQ(without_line_breaks(written.substr(header("keys_test_escapes").size())),
              START + "34,0,0,39,0,0,92,0,0,13,0,0,27,0,0,8,0,0,9,0,0,3,0,0,1,0,0,"
                      "'\x9F',0,0,'\xFE',0,0,'A',0,0,0,129,0,0,255,0,0,};");
}

TEST_F(KeystrokeRecorder, LinesBreakBeforeColumn80EvenBetweenNumberAndComma) {
    // A long name: the header line is never broken.
    const std::string name = "keys_test_" + std::string(70, 'n');
    Session s;
    ASSERT_TRUE(s.start(file(name + ".key")));
    for (int i = 0; i < 9; ++i) s.platform.type({'x'});
    s.platform.type({KEY_TAB});
    for (int i = 0; i < 10; ++i) read_key(s.bench);
    EXPECT_THROW(record_key(s.bench, KEY_END_RECORD), ProgramEnd);

    // The start element takes 4 characters, nine records of 8 make 72, and 9,0 adds 3: 79 in all.
    // The next comma would be the 80th character, so it opens the following line.
    std::string first_line = START;
    for (int i = 0; i < 9; ++i) first_line += "'x',0,0,";
    first_line += "9,0";
    ASSERT_EQ(first_line.size(), 79u);
    EXPECT_EQ(file_text(file(name + ".key")), header(name) + first_line + "\r\n,0,255,0,0,};");
}

TEST_F(KeystrokeRecorder, Code252ReachesTheProgramButNotTheFile) {
    Session s;
    ASSERT_TRUE(s.start(file("keys_test_252.key")));
    s.platform.clock_ms = 100;
    s.platform.type({'a'});
    read_key(s.bench);
    s.platform.clock_ms = 200;
    s.platform.type({KEY_UNRECORDED});
    // The program sees this key although the file does not. It still moves the clock mark: b is
    // recorded with 30 ms, where counting from a would give 130.
    EXPECT_EQ(read_key(s.bench), KEY_UNRECORDED);
    s.platform.clock_ms = 230;  // the next pause counts from the 252
    s.platform.type({'b'});
    read_key(s.bench);
    EXPECT_THROW(record_key(s.bench, KEY_END_RECORD), ProgramEnd);
    EXPECT_EQ(file_text(file("keys_test_252.key")),
              header("keys_test_252") + START + "'a',100,0,'b',30,0,255,0,0,};");
}

// A paste comes as Ctrl+V with its text at the platform; the recording
// keeps the keys typed for it instead, so that it plays back anywhere.
TEST_F(KeystrokeRecorder, APasteIsRecordedAsTheKeysTypedForIt) {
    Session s;
    ASSERT_TRUE(s.start(file("keys_test_paste.key")));
    s.platform.type({'a', KEY_CTRL_V, 'z'});
    s.platform.pasted_text = "x^2";
    EXPECT_EQ(read_key(s.bench), 'a');
    EXPECT_EQ(read_key(s.bench), KEY_CTRL_V);
    EXPECT_EQ(take_pasted_text(s.bench), "x^2");
    // The text can be taken once; a second call finds nothing, so one paste cannot be inserted
    // twice.
    EXPECT_EQ(take_pasted_text(s.bench), std::nullopt);
    const KeyCode typed[] = {'x', KEY_UP, KEY_ALT_1 + 0x100};
    // These keys are read before what is still waiting at the platform, so z comes last. Each is
    // recorded as if it had been typed, with extended keys as 0 and the scan code: 72 for Up, 121
    // for 0x7900. Ctrl+V itself is absent from the file.
    type_for_user(s.bench, typed);
    EXPECT_EQ(key_waiting(s.bench), 1);
    EXPECT_EQ(read_key(s.bench), 'x');
    EXPECT_EQ(read_key(s.bench), KEY_UP);
    EXPECT_EQ(read_key(s.bench), KEY_ALT_1 + 0x100);
    EXPECT_EQ(read_key(s.bench), 'z');  // then the keyboard again
    EXPECT_THROW(record_key(s.bench, KEY_END_RECORD), ProgramEnd);
    EXPECT_EQ(file_text(file("keys_test_paste.key")),
              header("keys_test_paste") + START + "'a',0,0,'x',0,0,0,72,0,0,0,121,0,0,'z',0,0,255,0,0,};");
}

TEST_F(KeystrokeRecorder, AKey255TypedEndsTheRecording) {
    Session s;
    ASSERT_TRUE(s.start(file("keys_test_255.key")));
    s.platform.clock_ms = 3;
    s.platform.type({'a', 255, 'b'});
    EXPECT_EQ(read_key(s.bench), 'a');
    // A byte 255 from the keyboard is the same code as the end record, so reading it closes the
    // array and ends the program; b is never read.
    EXPECT_THROW(read_key(s.bench), ProgramEnd);
    EXPECT_EQ(file_text(file("keys_test_255.key")),
              header("keys_test_255") + START + "'a',3,0,255,0,0,};");
}

TEST_F(KeystrokeRecorder, CaptionsAreTypedInTheMessageBar) {
    struct Case {
        std::string typed;    // after the caption key
        std::string written;  // the caption's length and characters
    };
    // Each typed text finishes with the key that closes the bar, Enter or Esc. The written part is
    // the length and then the characters, and the length counts what remains after trailing blanks
    // are dropped: 3 for a\b followed by two blanks.
    const Case cases[] = {
        {"It's\r", "4,'I','t',''','s',"},  // the apostrophe written raw
        {"a\\b  \r", "3,'a','\\','b',"},   // trailing blanks dropped
        {"abc\x1b", "0,"},                  // Esc: the caption stays empty
        {"\r", "0,"},
    };
    for (const Case& c : cases) {
        Session s;
        // Each byte read from the platform moves the clock by 5 ms, which is where the pauses of 5
        // in the expected file come from.
        s.platform.ms_per_byte = 5;
        // A recording goes into a new file only: one for each case.
        std::filesystem::remove(file("keys_test_caption.key"));
        ASSERT_TRUE(s.start(file("keys_test_caption.key")));
        s.platform.type({'a', KEY_PHRASE});
        s.platform.type_text(c.typed);
        s.platform.type({'b'});
        std::string prompt, typed_text;
        // Runs on every read while the bar is open, so the strings end up holding what stood there
        // at the last read. The prompt takes the first five columns, and the typed text begins at
        // column 6.
        s.platform.on_read = [&] {
            if (!s.message_bar_open()) return;
            prompt = s.text_row(0, 0, 5);
            typed_text = s.text_row(0, 6, 2);
        };
        EXPECT_EQ(read_key(s.bench), 'a');
        EXPECT_EQ(read_key(s.bench), 'b');  // the caption and its keys never reach the program
        EXPECT_EQ(prompt, "Фраза"_cp866);
        // The size includes the closing key, so this leaves out the case where nothing but Enter
        // was typed.
        if (c.typed.size() > 2) {
            EXPECT_EQ(typed_text, c.typed.substr(0, 2));
        }
        EXPECT_FALSE(s.message_bar_open());

        EXPECT_THROW(record_key(s.bench, KEY_END_RECORD), ProgramEnd);
        // 'b' waited 5 ms after the caption was entered, not after the caption key.
        EXPECT_EQ(file_text(file("keys_test_caption.key")),
                  header("keys_test_caption") + START + "'a',5,0,'\xFB',5,0," + c.written +
                      "'b',5,0,255,0,0,};")
            << c.typed;
    }
}

// A recorded session played back gives the same keys at the recorded pace.
TEST_F(KeystrokeRecorder, PlaybackRepeatsARecordedSession) {
    struct Step {
        std::uint32_t pause;
        std::vector<int> keys;  // the keys typed after the pause
    };
    const Step steps[] = {
        {300, {'a'}},   {70'000, {'b'}},   {5, {KEY_F1}},    {1000, {'\''}},
        {0, {'\\'}},    {20, {KEY_ENTER}}, {7, {KEY_PHRASE, 'D', 'o', 'n', '\'', 't', KEY_ENTER, 0xE0}},
        {9, {KEY_UP}},
    };
    {
        Session recording;
        ASSERT_TRUE(recording.start(file("keys_test_round.key")));
        for (const Step& step : steps) {
            recording.platform.clock_ms += step.pause;
            for (int key : step.keys) recording.platform.type_key(key);
            // One read for each step, even the one that types a caption: read_key handles the
            // caption key and its text on the way and returns the 0xE0 behind them.
            read_key(recording.bench);
        }
        EXPECT_THROW(record_key(recording.bench, KEY_END_RECORD), ProgramEnd);
    }

    Session playback;
    // A start time other than the recording's shows that only the pauses count, not the clock
    // values.
    playback.platform.clock_ms = 50'000;
    ASSERT_TRUE(playback.start("*" + file("keys_test_round.key")));
    std::string caption;
    std::uint32_t caption_idles = 0;
    playback.platform.on_idle = [&] {
        if (!playback.message_bar_open()) return;
        ++caption_idles;
        caption = playback.text_row(0, 37, 5);  // five characters centred in 80
    };
    std::optional<ProgramEnd> end;
    const auto keys = playback.play_to_end(&end);
    std::uint32_t t = 50'000;
    // A braced list is evaluated from left to right, so t adds up the pauses in order. The 70,000
    // ms pause comes back as 4,464, and the caption adds 5·81 = 405 ms to the 7 before it.
    const std::vector<Delivery> expected = {
        {'a', t += 300},     {'b', t += 4464},  {KEY_F1, t += 5}, {'\'', t += 1000},
        {'\\', t += 0},      {KEY_ENTER, t += 20},
        {0xE0, t += 7 + 81 * 5},  // the caption stays 81 ms a character
        {KEY_UP, t += 9},
    };
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(caption, "Don't");
    // One idle call for each millisecond the caption stands, so the platform keeps getting its
    // turn during the display.
    EXPECT_EQ(caption_idles, 81u * 5);
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->restore_video_mode);
    EXPECT_EQ(end->exit_status, 0);
    EXPECT_EQ(playback.bench.keyboard.from_playback, 1);
}

// --- The player -------------------------------------------------------------

class KeystrokePlayerTest : public KeystrokeFiles {
protected:
    // ASSERT_TRUE in a helper returns only from the helper, so a test goes on after a failed
    // start.
    void play_file(const std::string& bytes) {
        write_file(file("keys_test_play.key"), bytes);
        ASSERT_TRUE(session.start("*" + file("keys_test_play.key")));
    }
    Session session;
};

TEST_F(KeystrokePlayerTest, ReadsLiteralsNumbersAndExtendedKeysWithEitherLineEnd) {
    // The pauses are 100, then 0 + 1·256, then 44 + 1·256 = 300, which gives arrivals at 100, 356
    // and 656. The apostrophe and its pause have line breaks before their commas, which the reader
    // must pass over.
    const std::string body = START + "'a',100,0,\r\n13,0,1,0,59,44,1,'\\',0,0,'''\r\n,0\r\n,0,255,0,0,};";
    std::string lf_only = body;
    for (std::size_t at; (at = lf_only.find('\r')) != std::string::npos;) lf_only.erase(at, 1);
    for (const std::string& text : {header("p") + body, "unsigned char far p[]={\n" + lf_only}) {
        Session s;
        write_file(file("keys_test_lines.key"), text);
        ASSERT_TRUE(s.start("*" + file("keys_test_lines.key")));
        const std::vector<Delivery> expected = {
            {'a', 100}, {KEY_ENTER, 356}, {KEY_F1, 656}, {'\\', 656}, {'\'', 656}};
        EXPECT_EQ(s.play_to_end(), expected);
    }
}

TEST_F(KeystrokePlayerTest, KeyWaitingAnswersNoUntilThePauseHasPassed) {
    play_file(header("w") + START + "'a',244,1,0,80,0,0,255,0,0,};");  // 'a' after 500 ms
    // The query neither waits nor moves the clock; only the idle call does, by 1 ms a turn. The
    // pause of 244 + 1·256 = 500 ms must therefore be answered with no exactly 500 times.
    for (int ms = 0; ms < 500; ++ms) {
        ASSERT_EQ(key_waiting(session.bench), 0) << ms;
        session.platform.idle();
    }
    EXPECT_EQ(key_waiting(session.bench), 1);
    EXPECT_EQ(key_waiting(session.bench), 1);
    EXPECT_EQ(read_key(session.bench), 'a');
    EXPECT_EQ(session.platform.clock_ms, 500u);  // no further wait
    EXPECT_EQ(key_waiting(session.bench), 1);    // an extended key due at once
    EXPECT_EQ(read_key(session.bench), KEY_DOWN);
    EXPECT_EQ(session.bench.keyboard.from_playback, 1);
}

TEST_F(KeystrokePlayerTest, ACaptionIsShownEvenForAQuery) {
    // The caption record holds the code 0xFB, a pause, the length 4 and the characters; then a
    // follows after 232 + 3·256 = 1000 ms.
    play_file(header("c") + START + "'\xFB',0,0,4,'I','t',''','s','a',232,3,255,0,0,};");
    std::string shown;
    session.platform.on_idle = [&] {
        if (session.message_bar_open()) shown = session.text_row(0, 38, 4);
    };
    const WindowRecord window_0 = session.bench.screen.window_table[0];
    // The query itself plays the caption to its end, 4·81 = 324 ms, before it can say anything
    // about the next key. Afterwards window 0 must be exactly as it was.
    EXPECT_EQ(key_waiting(session.bench), 0);  // the caption, then 'a' is not yet due
    EXPECT_EQ(shown, "It's");
    EXPECT_EQ(session.platform.clock_ms, 81u * 4);
    EXPECT_EQ(session.bench.screen.window_table[0], window_0);
    EXPECT_EQ(read_key(session.bench), 'a');
    // The pause of the key after a caption counts from the end of the caption, not from its start.
    EXPECT_EQ(session.platform.clock_ms, 81u * 4 + 1000);
}

// A file that ends before its end record, or never holds an array, is no
// whole lesson: the program ends with the reason and status 1.
TEST_F(KeystrokePlayerTest, AFileThatBreaksOffEndsTheProgramWithItsReason) {
    const std::string BREAKS_OFF = "the recording breaks off before its end record";
    const std::string NO_ARRAY = " holds no keystroke array";
    // A record cut anywhere delivers nothing of itself: b with half a pause, a lone 0 prefix and a
    // short caption are dropped. Loose text between elements is skipped, so b is read with the
    // pause 7,0 and arrives before the end. A start byte without a quote after it, or a start
    // element with no value behind it, counts as no array.
    const std::tuple<std::string, std::vector<KeyCode>, std::string> cases[] = {
        {START + "'a',0,0,", {'a'}, BREAKS_OFF},
        {START + "'a',0,0,'b',5,", {'a'}, BREAKS_OFF},   // cut inside a record
        {START + "'a',0,0,0,", {'a'}, BREAKS_OFF},
        {START + "'\xFB',0,0,9,'a',", {}, BREAKS_OFF},  // cut inside a caption
        {START + "'a',0,0, 'b' ; 7 ,x 0 ,", {'a', 'b'}, BREAKS_OFF},  // loose text between elements
        {"", {}, NO_ARRAY},
        {"no start element at all, 'a',0,0,", {}, NO_ARRAY},
        {"\xFD", {}, NO_ARRAY},
        {START + "just words", {}, NO_ARRAY},
    };
    for (const auto& [body, keys, reason] : cases) {
        Session s;
        write_file(file("keys_test_cut.key"), body);
        ASSERT_TRUE(s.start("*" + file("keys_test_cut.key")));
        std::optional<ProgramEnd> end;
        std::vector<KeyCode> delivered;
        for (const Delivery& d : s.play_to_end(&end)) delivered.push_back(d.key);
        EXPECT_EQ(delivered, keys) << body;
        ASSERT_TRUE(end.has_value());
        EXPECT_TRUE(end->restore_video_mode);
        EXPECT_EQ(end->exit_status, 1) << body;
        EXPECT_NE(end->message.find(file("keys_test_cut.key")), std::string::npos) << end->message;
        EXPECT_NE(end->message.find(reason), std::string::npos) << body << ": " << end->message;
        // The reason is also kept in the session's state, identical to the message that ProgramEnd
        // carries.
        EXPECT_EQ(s.bench.keystrokes.broke_off, end->message);
    }
}

TEST_F(KeystrokePlayerTest, AValueThatIsNoByteEndsThePlaybackNamingItsLine) {
    const std::pair<std::string, std::string> cases[] = {
        {START + "'a',0,0,\r\n'b',0,0,\r\n300,0,0,255,0,0,};", "line 3: a number above 255"},
        {START + "'a',0,0,\n99999999999999999999,0,0,", "line 2: a number above 255"},
        {START + "'a',0,0,\n\n\n'b',0,12", "line 4: a number without its comma"},
        {START + "'a',0,0,'", "line 1: a character literal cut short"},
    };
    for (const auto& [body, message] : cases) {
        Session s;
        write_file(file("keys_test_bad.key"), body);
        ASSERT_TRUE(s.start("*" + file("keys_test_bad.key")));
        std::optional<ProgramEnd> end;
        const auto keys = s.play_to_end(&end);
        // An assertion rather than an expectation, because front on an empty vector is undefined.
        ASSERT_FALSE(keys.empty());
        EXPECT_EQ(keys.front().key, 'a');
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(end->message, file("keys_test_bad.key") + ", " + message + "; the playback ends");
        EXPECT_EQ(end->exit_status, 1);
    }
}

TEST_F(KeystrokePlayerTest, KeysTypedDuringPlaybackAreThrownAwayAndCtrlCEnds) {
    play_file(header("t") + START + "'a',0,0,'b',0,0,'c',0,0,255,0,0,};");
    // A key typed by the user must neither replace nor delay the recorded one: reading a takes z
    // off the platform and drops it.
    session.platform.type({'z'});
    EXPECT_EQ(read_key(session.bench), 'a');
    EXPECT_TRUE(session.platform.bytes.empty());
    session.platform.type({KEY_CTRL_C});
    const auto end = program_end_of([&] { read_key(session.bench); });
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(end->restore_video_mode);
    // Ctrl-C is the user's own way out, so it gives status 0 although records are left unplayed.
    EXPECT_EQ(end->exit_status, 0);
}

TEST(KeystrokeMemoryPlayback, PlaysTheValuesAfterTheStartByte) {
    // The values are the bytes themselves, without quotes, commas or a header. Pieces containing
    // zero bytes are built with explicit lengths, since a plain literal would stop at the first
    // zero. The caption code counts only where a key begins; after a 0 prefix the same byte is a
    // scan code and gives 0xFB00.
    const std::string name = std::string("\xFD") + "a" + std::string("\x0A\x00", 2) +
                             std::string("\x00\x3B\x00\x00", 4) +   // F1
                             std::string("\x00\xFB\x02\x00", 4) +   // scan code 251 is no caption
                             "\xFB" + std::string("\x00\x00\x02", 3) + "ok" +
                             "\xFF" + std::string("\x00\x00", 2);
    Session s;
    ASSERT_TRUE(s.start(name));
    EXPECT_EQ(read_key(s.bench), 'a');
    EXPECT_EQ(s.platform.clock_ms, 10u);
    EXPECT_EQ(read_key(s.bench), KEY_F1);
    // The 2 ms pause of the next key passes here by hand, so the query finds it due at once.
    s.platform.clock_ms += 2;
    EXPECT_EQ(key_waiting(s.bench), 1);
    EXPECT_EQ(key_waiting(s.bench), 1);
    EXPECT_EQ(read_key(s.bench), 0xFB00);
    std::optional<ProgramEnd> end;
    EXPECT_TRUE(s.play_to_end(&end).empty());  // the caption, then the end record
    // 10 ms for a and 2 for the extended key, then two caption characters of 81 ms each: 174 in
    // all.
    EXPECT_EQ(s.platform.clock_ms, 12u + 81 * 2);
    EXPECT_EQ(end->exit_status, 0);

    Session cut;  // no end record
    // Five bytes: the start byte, b with a pause of 0, and a second b without its pause. The
    // incomplete record is not delivered, so one key comes out.
    ASSERT_TRUE(cut.start(std::string("\xFD" "b\0\0b", 5)));
    const auto keys = cut.play_to_end();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].key, 'b');
}

}  // namespace
}  // namespace workbench
