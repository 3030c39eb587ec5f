// workbench --help names the lessons beside the program, each with its title.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/lesson_help.h"
#include "e2e_support.h"
#include "shell/lesson_compiler/lesson_text.h"
#include "test_folder.h"

namespace workbench {
namespace {

using namespace workbench::testing;

// Each .lesson source is parsed here again, so the titles expected come from the lesson texts
// themselves and a new lesson is checked without a change to this test.
TEST(LessonHelp, TheHelpNamesEveryLessonBesideTheProgramWithItsTitle) {
    const auto folder = fresh_test_folder();
    const std::string out = (folder / "help.txt").string();
    // The single quotes keep a path with blanks in one piece for the shell. A failed run stops the
    // test here, since its output would not be worth reading.
    ASSERT_EQ(std::system(("'" WORKBENCH_BINARY "' --help >'" + out + "'").c_str()), 0);
    const std::string help = read_file(out);
    const std::string lessons = std::filesystem::path(LESSONS_BUILD_DIR).lexically_normal().string();
    EXPECT_NE(help.find("lessons, in " + lessons + ", each written for every entry:\n"), std::string::npos) << help;
    EXPECT_NE(help.find("  workbench 111111111111111 '*" + lessons + "/00-formulas.c'\n"), std::string::npos) << help;
    for (const auto& entry : std::filesystem::directory_iterator(LESSON_TEXTS_DIR)) {
        if (entry.path().extension() != ".lesson") continue;
        const auto parsed = lesson::parse_lesson(read_file(entry.path().string()));
        ASSERT_TRUE(parsed.lesson) << entry.path();
        std::string line = "  " + entry.path().stem().string() + ".c";
        // The name column is 32 characters wide: "  00-formulas.c" has 15 and gets 17 blanks, then
        // one more blank parts it from the title.
        line.resize(32, ' ');
        EXPECT_NE(help.find(line + " " + parsed.lesson->title + "\n"), std::string::npos) << line;
    }
}

TEST(LessonHelp, AFolderWithoutItsListAddsNothing) {
    const auto folder = fresh_test_folder();
    EXPECT_EQ(lesson_help_for(folder.string()), "");
    // One line has no tab and the other has nothing before it, so neither names a file. The
    // temporary stream closes at the end of the statement, before the list is read.
    std::ofstream(folder / "lessons.txt") << "no tab here\n\tno file\n";
    EXPECT_EQ(lesson_help_for(folder.string()), "");
    std::ofstream(folder / "lessons.txt") << "a.c\tПервый\n";
    EXPECT_EQ(lesson_help_for(folder.string()),
              "lessons, in " + folder.string() + ", each written for every entry:\n"
              "  workbench 111111111111111 '*" + folder.string() + "/a.c'\n"
              "  a.c                            Первый\n");
}

}  // namespace
}  // namespace workbench
