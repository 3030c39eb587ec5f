// Files as a user meets them on the command line: a lesson never recorded
// over, dumps that cannot be written, and playbacks that are no recording.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

#include "e2e_support.h"

namespace workbench {
namespace {

using namespace workbench::testing;

const std::string OUTPUT = TEST_OUTPUT_DIR;

struct Exit {
    int status = -1;
    std::string stderr_text;
};

// Runs the program headless in the output folder with exactly these arguments.
Exit run(const std::string& name, const std::string& arguments) {
    const std::string err = OUTPUT + "/" + name + ".stderr";
    const std::string command = "cd '" + OUTPUT + "' && timeout 20 '" + std::string(WORKBENCH_BINARY) +
                                "' --headless " + arguments + " 2>'" + err + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(err)};
}

TEST(Files, AnExistingLessonIsNotRecordedOver) {
    const std::string lesson = "files-lesson.c";
    const std::string text = "unsigned char far files_lesson[]={\r\n'\xFD',\r\n255,0,0,\r\n};";
    {
        std::FILE* f = std::fopen((OUTPUT + "/" + lesson).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    // What the shell makes of an unquoted *files-lesson.c.
    const Exit e = run("files-lesson", "1 " + lesson);
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.stderr_text.find("'*" + lesson + "'"), std::string::npos) << e.stderr_text;
    EXPECT_EQ(read_file(OUTPUT + "/" + lesson), text);
}

TEST(Files, ADumpThatCannotBeWrittenIsReported) {
    // A run that ends well ("+": no keystroke file), but whose dump fails.
    for (const char* option : {"--dump-grid", "--dump-text", "--dump-screen"}) {
        const Exit e = run("files-full", std::string(option) + "=/dev/full 1 +");
        EXPECT_EQ(e.status, 1) << option;
        EXPECT_NE(e.stderr_text.find("cannot write /dev/full"), std::string::npos) << e.stderr_text;
    }
}

TEST(Files, ADirectoryIsNotPlayed) {
    std::filesystem::create_directories(OUTPUT + "/files-folder");
    const Exit e = run("files-folder", "1 '*files-folder'");
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.stderr_text.find("cannot open files-folder"), std::string::npos) << e.stderr_text;
}

TEST(Files, AnEndlessStreamEndsThePlaybackWithAReason) {
    const Exit e = run("files-zero", "1 '*/dev/zero'");
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.stderr_text.find("no keystroke array"), std::string::npos) << e.stderr_text;
}

}  // namespace
}  // namespace workbench
