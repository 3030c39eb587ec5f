// A recorded lesson exported as an animated GIF by build/workbench, read back
// with giflib: its last frame against the screen dump of the same run, its
// frames against the keys that changed the screen, its delays against the
// recorded pace, and the ways an export fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>

#include "e2e_support.h"
#include "gif_frames.h"
#include "shell/cp866.h"
#include "shell/key_codes.h"

namespace workbench {
namespace {

using namespace workbench::testing;

// One element of a lesson: a key (extended keys as scan code times 256) or a
// caption, with the pause before it.
struct LessonStep {
    int key = 0;
    int pause_ms = 0;
    std::string_view caption = {};  // CP866, for KEY_PHRASE
};

std::string record_of(const LessonStep& step) {
    const std::string pause = std::to_string(step.pause_ms & 0xFF) + "," + std::to_string(step.pause_ms >> 8) + ",";
    if (step.key > 255) return "0," + std::to_string(step.key >> 8) + "," + pause;
    std::string record = std::to_string(step.key) + "," + pause;
    if (step.key == KEY_PHRASE) {
        record += std::to_string(step.caption.size()) + ",";
        for (char c : step.caption) record += std::to_string(static_cast<unsigned char>(c)) + ",";
    }
    return record;
}

constexpr int END_PAUSE_MS = 700;
constexpr int CAPTION_MS_PER_CHARACTER = 81;

// Writes NAME.c: the steps, then the end record.
void write_lesson(const std::string& name, const std::vector<LessonStep>& steps) {
    std::vector<std::string> records;
    for (const LessonStep& step : steps) records.push_back(record_of(step));
    records.push_back(record_of({KEY_END_RECORD, END_PAUSE_MS}));
    write_keystroke_file(name + ".c", records);
}

int recorded_duration_ms(const std::vector<LessonStep>& steps) {
    int total = END_PAUSE_MS;
    for (const LessonStep& step : steps)
        total += step.pause_ms + CAPTION_MS_PER_CHARACTER * static_cast<int>(step.caption.size());
    return total;
}

// The value of an expression: the tool opened, x·x+1 typed, x = 3, the answer 10, a caption.
const std::vector<LessonStep> LESSON = {
    {' ', 300},       {KEY_ENTER, 400}, {'x', 150}, {'*', 150}, {'x', 150}, {'+', 150}, {'1', 150},
    {KEY_ENTER, 300}, {'3', 250},       {KEY_ENTER, 300},
    {KEY_PHRASE, 200, "Ответ: 10"_cp866},
    {KEY_LEFT, 120},
};

std::string output_path(const std::string& file) { return std::string(TEST_OUTPUT_DIR) + "/" + file; }

// Plays NAME.c with an export to NAME.gif and the dumps.
WorkbenchRun export_lesson(const std::string& name, const std::vector<std::string>& options = {}) {
    std::vector<std::string> arguments = {"--export-animation=" + name + ".gif"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"1", "*" + name + ".c"});
    std::filesystem::remove(output_path(name + ".gif"));
    return run_workbench(name, arguments);
}

// The program with exactly these arguments, from the output folder.
struct ProgramRun {
    int exit_status = -1;
    std::string stderr_text;
};
ProgramRun run_program(const std::string& name, const std::string& arguments) {
    const std::string err = output_path(name + ".stderr");
    const std::string command = "cd '" + std::string(TEST_OUTPUT_DIR) + "' && '" + WORKBENCH_BINARY + "' " +
                                arguments + " 2>'" + err + "' >/dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(err)};
}

bool one_line(const std::string& text) {
    return !text.empty() && text.find('\n') == text.size() - 1;
}

TEST(LessonExport, TheLastFrameIsTheScreenDumpAndTheDelaysTheRecordedPace) {
    write_lesson("export-lesson", LESSON);
    const WorkbenchRun run = export_lesson("export-lesson");
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    EXPECT_EQ(answer(run), "|10");  // the lesson did reach its answer
    const DecodedGif gif = decode_gif(output_path("export-lesson.gif"));
    ASSERT_TRUE(gif.read) << gif.error;
    ASSERT_EQ(gif.width, 640);
    ASSERT_EQ(gif.height, 350);
    ASSERT_FALSE(gif.frames.empty());
    ASSERT_FALSE(run.pixels.empty());
    EXPECT_TRUE(gif.final_picture == run.pixels) << "the last frame is not the screen dump";
    EXPECT_FALSE(gif.application_extension);  // played once

    for (const GifFrame& frame : gif.frames) {
        EXPECT_GE(frame.left, 0);
        EXPECT_GE(frame.top, 0);
        EXPECT_GT(frame.width, 0);
        EXPECT_GT(frame.height, 0);
        EXPECT_LE(frame.left + frame.width, 640);
        EXPECT_LE(frame.top + frame.height, 350);
        EXPECT_EQ(frame.disposal, DISPOSE_DO_NOT);
    }
    // Most frames are a few glyphs, far from the whole page.
    int small = 0;
    for (const GifFrame& frame : gif.frames) small += frame.width * frame.height <= 20 * 20;
    EXPECT_GE(small, 5);

    // Each frame until the next change, the title until the first key: to the
    // centisecond, since the frames' bounds are rounded from the run's start.
    EXPECT_EQ(gif.frames[0].delay_cs, LESSON[0].pause_ms / 10);
    EXPECT_NEAR(gif.total_delay_cs() * 10, recorded_duration_ms(LESSON), 10);
    for (std::size_t i = 0; i + 1 < gif.frames.size(); ++i) EXPECT_GE(gif.frames[i].delay_cs, 2) << i;
}

// The frames against the keys: every key that changed the screen starts a
// frame (all come 120 ms or more apart), and nothing else does, but the
// title and the caption's bar coming and going.
TEST(LessonExport, AFrameForEveryKeyThatChangedTheScreenAndNoMore) {
    write_lesson("export-count", LESSON);
    const WorkbenchRun run = export_lesson("export-count");
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    const DecodedGif gif = decode_gif(output_path("export-count.gif"));
    ASSERT_TRUE(gif.read) << gif.error;

    // The screen after each step alone, from the same lesson cut short there.
    int keys_that_changed = 0;
    std::vector<unsigned char> before;
    for (std::size_t n = 0; n <= LESSON.size(); ++n) {
        const std::string name = "export-count-" + std::to_string(n);
        write_lesson(name, std::vector<LessonStep>(LESSON.begin(), LESSON.begin() + static_cast<long>(n)));
        const WorkbenchRun part = run_workbench(name, {"1", "*" + name + ".c"});
        ASSERT_FALSE(part.pixels.empty()) << name;
        if (n > 0 && part.pixels != before) ++keys_that_changed;
        before = part.pixels;
    }
    EXPECT_GE(keys_that_changed, 9);  // the cursor keys in the formula may change nothing
    const int keys = static_cast<int>(LESSON.size()) - 1;  // and one caption
    const int screen_changes = 1 + keys + 2;
    EXPECT_GE(static_cast<int>(gif.frames.size()), keys_that_changed);
    EXPECT_LE(static_cast<int>(gif.frames.size()), screen_changes);
}

// The caption shows over the screen as in a live playback: the message bar on
// the top line for 81 ms a character, then the screen as it was.
TEST(LessonExport, TheCaptionShowsForItsTimeAndGoes) {
    const std::vector<LessonStep> steps(LESSON.begin(), LESSON.begin() + 11);  // up to the caption
    write_lesson("export-caption", steps);
    const WorkbenchRun run = export_lesson("export-caption");
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    const DecodedGif gif = decode_gif(output_path("export-caption.gif"));
    ASSERT_TRUE(gif.read) << gif.error;
    ASSERT_GE(gif.frames.size(), 3u);
    const std::size_t caption = gif.frames.size() - 2;
    const GifFrame& bar = gif.frames[caption];
    EXPECT_EQ(bar.delay_cs, CAPTION_MS_PER_CHARACTER * 9 / 10 + 1);  // 729 ms, rounded from the run's start
    EXPECT_EQ(bar.top, 0);
    EXPECT_LE(bar.height, 14);  // the top text line only
    // The bar leaves the screen as it found it.
    EXPECT_TRUE(gif.picture_after(caption - 1) == gif.final_picture);
    EXPECT_TRUE(gif.picture_after(caption) != gif.final_picture);
}

TEST(LessonExport, AScaledExportIsTheDumpStretchedFourByThree) {
    write_lesson("export-scaled", LESSON);
    const WorkbenchRun run = export_lesson("export-scaled", {"--animation-scale=2"});
    ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
    const DecodedGif gif = decode_gif(output_path("export-scaled.gif"));
    ASSERT_TRUE(gif.read) << gif.error;
    ASSERT_EQ(gif.width, 1280);
    ASSERT_EQ(gif.height, 960);
    ASSERT_FALSE(run.pixels.empty());
    int wrong = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 1280; ++x) wrong += gif.pixel(x, y) != run.pixel(x / 2, y * 350 / 960);
    EXPECT_EQ(wrong, 0);
}

// A keystroke file that goes wrong halfway: the playback ends there, and the
// GIF holds the frames up to that point and is whole.
TEST(LessonExport, APlaybackThatFailsHalfwayStillLeavesAWholeGif) {
    std::vector<std::string> records;
    for (std::size_t i = 0; i < 7; ++i) records.push_back(record_of(LESSON[i]));
    records.push_back("999,");  // no byte
    records.push_back(record_of(LESSON[7]));
    write_keystroke_file("export-broken.c", records);
    const WorkbenchRun run = export_lesson("export-broken");
    EXPECT_NE(run.stderr_text.find("export-broken.c, line"), std::string::npos) << run.stderr_text;
    const DecodedGif gif = decode_gif(output_path("export-broken.gif"));
    ASSERT_TRUE(gif.read) << gif.error;
    EXPECT_GE(gif.frames.size(), 5u);
    ASSERT_FALSE(run.pixels.empty());
    EXPECT_TRUE(gif.final_picture == run.pixels);
}

TEST(LessonExport, AFileThatCannotBeWrittenIsOneLineAndStatusOne) {
    write_lesson("export-unwritable", LESSON);
    struct Case {
        std::string path;
        std::string reason;
    };
    std::vector<Case> cases = {{"no-such-folder/lesson.gif", "No such file or directory"},
                               {".", "Is a directory"}};
    if (std::filesystem::exists("/dev/full")) cases.push_back({"/dev/full", "No space left on device"});
    for (const Case& c : cases) {
        const ProgramRun run =
            run_program("export-unwritable", "--headless --export-animation='" + c.path + "' 1 '*export-unwritable.c'");
        EXPECT_EQ(run.exit_status, 1) << c.path;
        EXPECT_EQ(run.stderr_text, "workbench: cannot write " + c.path + ": " + c.reason + "\n");
    }
}

TEST(LessonExport, BadOptionValuesAreOneLineAndStatusOne) {
    write_lesson("export-options", LESSON);
    for (const char* options : {"--headless --export-animation=export-options.gif --animation-scale=5",
                                "--headless --export-animation=export-options.gif --animation-scale=two",
                                "--headless --animation-scale=2", "--export-animation=export-options.gif",
                                "--headless --export-animation="}) {
        std::filesystem::remove(output_path("export-options.gif"));
        const ProgramRun run = run_program("export-options", std::string(options) + " 1 '*export-options.c'");
        EXPECT_EQ(run.exit_status, 1) << options;
        EXPECT_TRUE(one_line(run.stderr_text)) << options << ": " << run.stderr_text;
        EXPECT_EQ(run.stderr_text.rfind("workbench: --", 0), 0u) << run.stderr_text;
        EXPECT_FALSE(std::filesystem::exists(output_path("export-options.gif"))) << options;
    }
}

TEST(LessonExport, TheLessonItselfIsNeverWrittenOver) {
    write_lesson("export-self", LESSON);
    const std::string lesson = read_file(output_path("export-self.c"));
    const ProgramRun run = run_program("export-self", "--headless --export-animation=export-self.c 1 '*export-self.c'");
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.stderr_text, "workbench: cannot write export-self.c: it is the keystroke file of this run\n");
    EXPECT_EQ(read_file(output_path("export-self.c")), lesson);
}

}  // namespace
}  // namespace workbench
