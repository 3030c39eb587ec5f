// The shell as a user meets it: build/workbench headless, driven by
// keystroke files, checked in its dumps.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e_support.h"
#include "test_folder.h"

namespace workbench {
namespace {

using namespace workbench::testing;

TEST(ShellRun, WithoutKeysTheRunEndsAtTheMainMenu) {
    const WorkbenchRun run = run_workbench("menu-no-keys", {"1", "0", "1"});
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    ASSERT_EQ(run.text.size(), 25u);
    EXPECT_EQ(cells(run.text[4], 13, 50), "Выберите нужную операцию и нажмите клавишу   ENTER");
    EXPECT_EQ(cells(run.text[6], 16, 29), "Вычисление значения выражения");
    EXPECT_EQ(cells(run.text[7], 16, 34), "Проверка тождественности выражений");
    EXPECT_EQ(cells(run.text[8], 16, 10), std::string(10, ' '));
    ASSERT_FALSE(run.pixels.empty());
    EXPECT_EQ(run.pixel(130, 20 * 14), 1);  // inside the list's blue frame
}

// The window's front end is a module beside the program: a headless run
// must not need it, and a window without it is refused with a message.
TEST(ShellRun, HeadlessRunNeedsNoWindowModule) {
    const std::filesystem::path folder = fresh_test_folder();
    const std::filesystem::path program = folder / "workbench";
    std::filesystem::copy_file(WORKBENCH_BINARY, program);
    const auto run = [&](const std::string& options) {
        const std::string command = "cd '" + folder.string() + "' && ./workbench " + options +
                                    " 1 0 1 2>stderr.txt >/dev/null";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    EXPECT_EQ(run("--headless --dump-text=menu.text"), 0) << read_file((folder / "stderr.txt").string());
    const std::vector<std::string> text = split_lines(read_file((folder / "menu.text").string()));
    ASSERT_EQ(text.size(), 25u);
    EXPECT_EQ(cells(text[6], 16, 29), "Вычисление значения выражения");
    EXPECT_EQ(run(""), 1);
    EXPECT_NE(read_file((folder / "stderr.txt").string()).find("cannot load the window front end"),
              std::string::npos);
}

TEST(ShellRun, SetupScreenThenMainMenuThenExit) {
    // Title key; on the setup screen mark "Квадратный трехчлен" (Down, Enter)
    // and "Конец работы" (Up at the top does nothing, so Down thirteen times),
    // Esc to the main menu; Down to "Конец работы" and Enter ends the run.
    std::vector<std::string> records = {"32,100,0,", "0,80,10,0,", "13,10,0,"};
    for (int i = 0; i < 12; ++i) records.push_back("0,80,5,0,");
    records.push_back("13,5,0,");
    records.push_back("27,5,0,");
    records.push_back("0,80,5,0,");
    records.push_back("13,5,0,");
    records.push_back("'x',5,0,");  // never reached: the exit entry ended the run
    write_keystroke_file("setup.c", records);
    const WorkbenchRun run = run_workbench("setup", {"*setup.c"});
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    ASSERT_EQ(run.text.size(), 25u);
    EXPECT_EQ(cells(run.text[6], 16, 19), "Квадратный трехчлен");
    EXPECT_EQ(cells(run.text[7], 16, 12), "Конец работы");
}

TEST(ShellRun, SetupScreenIsShownWhenNoToolIsEnabled) {
    write_keystroke_file("setup-marks.c", {"32,10,0,", "13,10,0,", "0,80,10,0,", "13,10,0,", "255,0,0,"});
    const WorkbenchRun run = run_workbench("setup-marks", {"*setup-marks.c"});
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    ASSERT_EQ(run.text.size(), 25u);
    EXPECT_EQ(cells(run.text[3], 24, 28), "Отметьте допустимые операции");
    EXPECT_EQ(cells(run.text[5], 17, 1), "+");
    EXPECT_EQ(cells(run.text[6], 17, 1), " ");
    EXPECT_EQ(cells(run.text[7], 17, 1), "+");
    EXPECT_EQ(cells(run.text[21], 26, 24), "ENTER  отметить операцию");
    EXPECT_EQ(cells(run.text[23], 33, 10), "ESC  выход");
}

TEST(ShellRun, PlaybackFileThatCannotBeOpenedFailsAtStartUp) {
    const WorkbenchRun run = run_workbench("missing", {"1", "*no-such-recording.c"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.stderr_text.find("no-such-recording.c"), std::string::npos);
    EXPECT_EQ(std::count(run.stderr_text.begin(), run.stderr_text.end(), '\n'), 1);
}

TEST(ShellRun, RecordingFileThatCannotBeCreatedFailsAtStartUp) {
    const WorkbenchRun run = run_workbench("bad-record", {"1", "/no-such-dir/rec.c"});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.stderr_text.find("/no-such-dir/rec.c"), std::string::npos);
}

}  // namespace
}  // namespace workbench
