// The command line as a user types it: what each run says, its exit
// status, and the files it leaves, the lesson played or recorded untouched.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "e2e_support.h"

namespace workbench {
namespace {

namespace fs = std::filesystem;
using namespace workbench::testing;

const std::string LESSON_TEXT = "unsigned char far lesson[]={\r\n'\xFD',\r\n' ',10,0,\r\n255,10,0,\r\n};";
const std::string RECORDING_HINT = "a recording needs a name such as lesson.c, and tool flags are 0 or 1";

struct RunCase {
    const char* name;
    std::string arguments;            // after --headless, as the shell reads them
    int status;
    std::string said;                 // a part of stderr (empty: stderr is empty)
    std::set<std::string> files_left;  // every file in the folder afterwards
};

// A folder of its own for each case, holding lesson.c, a hard link to it,
// a link to it and a folder to name it through.
fs::path case_folder(const std::string& name) {
    const fs::path folder = fs::path(TEST_OUTPUT_DIR) / ("command-line-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "lesson.c", std::ios::binary) << LESSON_TEXT;
    fs::create_hard_link(folder / "lesson.c", folder / "hard.c");
    fs::create_symlink("lesson.c", folder / "soft.c");
    return folder;
}

std::set<std::string> files_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory()) names.insert(entry.path().lexically_relative(folder).string());
    return names;
}

const std::set<std::string> FIXTURE = {"lesson.c", "hard.c", "soft.c"};

std::set<std::string> fixture_and(std::initializer_list<std::string> more) {
    std::set<std::string> names = FIXTURE;
    names.insert(more);
    return names;
}

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class CommandLineRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(CommandLineRuns, SayWhatTheyDidAndLeaveTheLessonAlone) {
    const RunCase& c = GetParam();
    const fs::path folder = case_folder(c.name);
    const std::string err = (folder.parent_path() / (std::string("command-line-") + c.name + ".stderr")).string();
    const std::string command = "cd '" + folder.string() + "' && timeout 20 '" + WORKBENCH_BINARY +
                                "' --headless " + c.arguments + " >/dev/null 2>'" + err + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    const std::string said = read_file(err);
    if (c.said.empty()) {
        EXPECT_EQ(said, "");
    } else {
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_EQ(files_in(folder), c.files_left);
    EXPECT_EQ(read_file((folder / "lesson.c").string()), LESSON_TEXT);
}

const std::string NOT_WRITTEN_OVER = ": it is the keystroke file of this run";

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineRuns,
    ::testing::Values(
        // Options stand anywhere; any other "-" is refused, never a file name.
        RunCase{"help_after_headless", "-h", 0, "", FIXTURE},
        RunCase{"option_after_the_flags", "1 1 --dump-text=x.txt", 0, "", fixture_and({"x.txt"})},
        RunCase{"option_after_the_lesson", "1 \\*lesson.c --dump-grid=g.txt", 0, "", fixture_and({"g.txt"})},
        RunCase{"unknown_option", "1 -x", 1, "unknown option -x", FIXTURE},
        RunCase{"unknown_long_option", "1 --dump-text", 1, "unknown option --dump-text", FIXTURE},
        // A mistyped flag or a name without an extension records nothing.
        RunCase{"a_digit_two", "2", 1, "cannot record into 2: " + RECORDING_HINT, FIXTURE},
        RunCase{"a_number", "1 1 3,5", 1, "cannot record into 3,5: " + RECORDING_HINT, FIXTURE},
        RunCase{"no_extension", "1 lesson", 1, "cannot record into lesson: " + RECORDING_HINT, FIXTURE},
        RunCase{"a_recording", "1 new.c", 0, "", fixture_and({"new.c"})},
        RunCase{"fifteen_digits_beside_a_flag", "1 111111111111111", 1, "one flag per argument", FIXTURE},
        // A keystroke file that is no whole lesson says so.
        RunCase{"playing_a_file_without_array", "1 '*/dev/null'", 1, "/dev/null holds no keystroke array", FIXTURE},
        // Nothing is written over the lesson played, by any name.
        RunCase{"text_dump_over_the_lesson", "--dump-text=lesson.c \\*lesson.c", 1, "cannot write lesson.c" + NOT_WRITTEN_OVER, FIXTURE},
        RunCase{"grid_dump_over_a_hard_link", "--dump-grid=hard.c \\*lesson.c", 1, "cannot write hard.c" + NOT_WRITTEN_OVER, FIXTURE},
        RunCase{"screen_dump_over_a_link", "--dump-screen=soft.c \\*lesson.c", 1, "cannot write soft.c" + NOT_WRITTEN_OVER, FIXTURE},
        RunCase{"dump_through_a_folder", "--dump-text=sub/../lesson.c \\*./lesson.c", 1, "cannot write sub/../lesson.c" + NOT_WRITTEN_OVER, FIXTURE},
        RunCase{"printer_into_the_lesson", "--printer=lesson.c \\*lesson.c", 1, "cannot write lesson.c" + NOT_WRITTEN_OVER, FIXTURE},
        RunCase{"export_over_the_lesson", "--export-animation=hard.c \\*lesson.c", 1, "cannot write hard.c" + NOT_WRITTEN_OVER, FIXTURE},
        // Nor over the recording being made.
        RunCase{"grid_dump_over_the_recording", "--dump-grid=r.c 1 r.c", 1, "cannot write r.c" + NOT_WRITTEN_OVER, FIXTURE},
        RunCase{"dump_over_the_recording_elsewhere", "--dump-text=sub/../r.c 1 ./r.c", 1, "cannot write sub/../r.c" + NOT_WRITTEN_OVER, FIXTURE},
        RunCase{"printer_into_the_recording", "--printer=./r.c 1 r.c", 1, "cannot write ./r.c" + NOT_WRITTEN_OVER, FIXTURE}),
    [](const auto& info) { return std::string(info.param.name); });

// A link made to the recording's name before it exists: the run starts, and
// the dump is refused at the end, when the two names are one file.
TEST(CommandLineRun, ADumpThroughALinkToTheNewRecordingIsRefusedAtTheEnd) {
    const fs::path folder = case_folder("dangling_link");
    fs::create_symlink("r.c", folder / "later.c");
    const std::string err = (folder / "said").string();
    const std::string command = "cd '" + folder.string() + "' && timeout 20 '" + WORKBENCH_BINARY +
                                "' --headless --dump-grid=later.c 1 r.c 2>'" + err + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(read_file(err).find("cannot write later.c" + NOT_WRITTEN_OVER), std::string::npos) << read_file(err);
    // The recording is whole: the header, the start element and the end record.
    const std::string recording = read_file((folder / "r.c").string());
    EXPECT_EQ(recording.rfind("unsigned char far r[]={", 0), 0u) << recording;
    EXPECT_NE(recording.find("};"), std::string::npos) << recording;
}

TEST(CommandLineRun, FifteenDigitsOfferEveryEntry) {
    write_keystroke_file("command-line-all.c", {"32,10,0,", "255,10,0,"});
    const WorkbenchRun run = run_workbench("command-line-all", {"111111111111111", "*command-line-all.c"});
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    ASSERT_EQ(run.text.size(), 25u);
    EXPECT_EQ(trimmed(cells(run.text[6], 16, 42)), "Вычисление значения выражения");
    EXPECT_EQ(trimmed(cells(run.text[20], 16, 42)), "Конец работы");
}

TEST(CommandLineRun, HelpNamesEachFlagsTool) {
    const std::string out = (fs::path(TEST_OUTPUT_DIR) / "command-line-help.txt").string();
    const int status = std::system(("'" + std::string(WORKBENCH_BINARY) + "' --help >'" + out + "'").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string help = read_file(out);
    for (const char* line : {"   1  Вычисление значения выражения\n", "   5  Построение графиков функций\n",
                             "  14  Статистика\n", "  15  Конец работы\n", "111111111111111"})
        EXPECT_NE(help.find(line), std::string::npos) << line << " in\n" << help;
}

// The export is killed while its keystroke file, a pipe, has given only part
// of the lesson: the GIF that was there stays as it was, and nothing cut
// short is left beside it.
TEST(CommandLineRun, AKilledExportLeavesNoPartialGif) {
    const fs::path folder = case_folder("killed_export");
    const std::string fifo = (folder / "live.c").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ofstream(folder / "lesson.gif", std::ios::binary) << "the old GIF";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execl(WORKBENCH_BINARY, WORKBENCH_BINARY, "--headless", "--export-animation=lesson.gif", "1", "*live.c",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    const int pipe_end = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(pipe_end, 0);
    // The title, the main menu, the first tool and a few keys typed into it.
    std::string keys = "unsigned char far live[]={\r\n'\xFD',\r\n' ',100,0,13,100,0,";
    for (int i = 0; i < 6; ++i) keys += "'x',100,0,";
    ASSERT_EQ(write(pipe_end, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    // The playback now waits on the pipe for its next key, the export open.
    usleep(300 * 1000);
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "the export ended before it was killed";
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    close(pipe_end);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(read_file((folder / "lesson.gif").string()), "the old GIF");
    EXPECT_EQ(files_in(folder), fixture_and({"lesson.gif", "live.c"}));
}

}  // namespace
}  // namespace workbench

namespace workbench {
namespace {

// The README's first command on a machine without a display: one line that
// says what is missing and what runs without it, and nothing from below.
TEST(CommandLineRun, WithoutADisplayTheWindowSaysSoInOneLine) {
    const std::string err = (fs::path(TEST_OUTPUT_DIR) / "command-line-no-display.stderr").string();
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR timeout 20 '" +
                                std::string(WORKBENCH_BINARY) + "' 111111111111111 2>'" + err + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string said = read_file(err);
    EXPECT_EQ(said,
              "workbench: the window needs a display, and there is none here (DISPLAY and WAYLAND_DISPLAY are not "
              "set); workbench --headless runs without one\n");
}

}  // namespace
}  // namespace workbench
