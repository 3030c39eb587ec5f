// Every lesson of lessons/, as the build made it, played to its end as a
// class would see it: it ends normally, says nothing on stderr, and its last
// screen is its tool's (the texts its "экран:" lines name).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "shell/lesson_compiler/lesson_text.h"

namespace workbench {
namespace {

using namespace workbench::testing;

// One flag for each tool, all set, so whichever tool a lesson opens is offered in the menu.
const std::vector<std::string> ALL_TOOLS(15, "1");

std::vector<std::string> lesson_names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(LESSON_TEXTS_DIR))
        if (entry.path().extension() == ".lesson") names.push_back(entry.path().stem().string());
    // A directory is listed in no particular order; sorting keeps the order of the tests the same
    // from run to run.
    std::sort(names.begin(), names.end());
    return names;
}

lesson::Lesson lesson_named(const std::string& name) {
    lesson::ParseResult result =
        lesson::parse_lesson(read_file(std::string(LESSON_TEXTS_DIR) + "/" + name + ".lesson"));
    EXPECT_TRUE(result.lesson) << result.error.line << ": " << result.error.reason;
    if (!result.lesson) throw std::runtime_error("lesson refused");
    return *result.lesson;
}

// The text must lie within a single row of either the text layer or the character grid. One that
// runs over into the next row is not found.
bool shows(const WorkbenchRun& run, const std::string& text) {
    auto in = [&](const std::vector<std::string>& lines) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    return in(run.text) || in(run.grid);
}

class EveryLesson : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryLesson, PlaysToItsEndOnItsToolsScreen) {
    const std::string name = GetParam();
    const lesson::Lesson lesson = lesson_named(name);
    // The built keystroke file, copied beside the other runs' files.
    const std::string played = "lesson-" + name;
    // Without overwrite_existing the copy would throw when an earlier run has left its file there.
    std::filesystem::copy_file(std::string(LESSONS_BUILD_DIR) + "/" + name + ".c",
                               std::string(TEST_OUTPUT_DIR) + "/" + played + ".c",
                               std::filesystem::copy_options::overwrite_existing);
    std::vector<std::string> arguments = ALL_TOOLS;
    // The star in front tells the program to play this file, as in the command that its help
    // shows.
    arguments.push_back("*" + played + ".c");
    const WorkbenchRun run = run_workbench(played, arguments);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.stderr_text, "");
    ASSERT_EQ(run.text.size(), 25u);
    // With no texts named, the loop below would check nothing and the lesson would pass whatever
    // its last screen showed.
    ASSERT_FALSE(lesson.screen_texts.empty()) << "a lesson names what its last screen shows";
    for (const std::string& text : lesson.screen_texts) EXPECT_TRUE(shows(run, text)) << text;
    // One to three minutes at the recorded pace.
    EXPECT_GE(lesson.duration_ms(), 60'000u);
    // The length is worked out from the lesson's events and not timed, so the speed of the machine
    // running the test has no influence. Exactly 180 seconds still passes.
    EXPECT_LE(lesson.duration_ms(), 180'000u);
}

// The names are read from the folder when the tests are registered, so a new .lesson file gets its
// own test without a change here.
INSTANTIATE_TEST_SUITE_P(Lessons, EveryLesson, ::testing::ValuesIn(lesson_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "00-formulas" becomes "00_formulas".
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(Lessons, EveryToolHasALessonAndEveryLessonIsListed) {
    const std::vector<std::string> names = lesson_names();
    // This is a lower bound, so lessons can be added freely, and an empty folder cannot slip
    // through the loop below unchecked.
    EXPECT_GE(names.size(), 16u);
    const std::string list = read_file(std::string(LESSONS_BUILD_DIR) + "/lessons.json");
    // The name is searched for with its opening quote and its extension, so a longer name that
    // merely contains it does not count.
    for (const std::string& name : names)
        EXPECT_NE(list.find("\"file\": \"" + name + ".c\""), std::string::npos) << name;
}

}  // namespace
}  // namespace workbench
