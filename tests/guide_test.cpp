// The guide: every picture in it is what its lesson shows at that point
// (scripts/guide-pictures makes them), and every link in it leads somewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "png_reading.h"
#include "shell/keystroke_file_format.h"
#include "shell/lesson_compiler/lesson_text.h"

namespace workbench {
namespace {

using namespace workbench::testing;
namespace fs = std::filesystem;

// Both paths hang off the SOURCE_DIR macro, so the tests read the source tree whatever directory
// they are started from.
const fs::path SOURCE{SOURCE_DIR};
const fs::path PICTURES = SOURCE / "docs" / "pictures";

// The lesson is held as its file stem, without directory or extension, so a path has to be rebuilt
// from it.
struct LessonPicture {
    std::string lesson;
    std::string name;
};

// Lists the pictures of the lessons that parse, so a caller may parse a listed lesson again and
// dereference the result.
std::vector<LessonPicture> lesson_pictures() {
    std::vector<LessonPicture> pictures;
    std::vector<fs::path> lessons;
    for (const auto& entry : fs::directory_iterator(SOURCE / "lessons"))
        if (entry.path().extension() == ".lesson") lessons.push_back(entry.path());
    // A directory is iterated in no specified order; sorting keeps the order of runs and failures
    // the same everywhere.
    std::sort(lessons.begin(), lessons.end());
    for (const fs::path& path : lessons) {
        const lesson::ParseResult result = lesson::parse_lesson(read_file(path.string()));
        if (!result.lesson) continue;  // the lessons' own test says why
        for (const lesson::Picture& p : result.lesson->pictures)
            pictures.push_back({path.stem().string(), p.name});
    }
    return pictures;
}

// Replays each picture's keystrokes through the real program and compares the PNG of that run with
// the one kept in docs/pictures. The names gathered on the way then serve to find kept files that
// no lesson produces.
TEST(Guide, EveryPictureIsWhatItsLessonShows) {
    std::set<std::string> names;
    for (const LessonPicture& picture : lesson_pictures()) {
        SCOPED_TRACE(picture.lesson + ": " + picture.name);
        // Kept pictures and run files are named by the picture alone, without its lesson, so a
        // name used twice would make two lessons share one file.
        EXPECT_TRUE(names.insert(picture.name).second) << "two lessons name the same picture";
        const lesson::Lesson lesson = *lesson::parse_lesson(
            read_file((SOURCE / "lessons" / (picture.lesson + ".lesson")).string())).lesson;
        const std::string run_name = "guide-" + picture.name;
        // The stream is a temporary, closed at the end of this statement, so the keystroke file is
        // complete on disk before the program starts.
        std::ofstream(std::string(TEST_OUTPUT_DIR) + "/" + run_name + ".c", std::ios::binary)
            << lesson::keystroke_file_text(lesson, keystroke_array_name(run_name + ".c"),
                                           lesson.picture(picture.name)->events);
        // Fifteen arguments of "1" come first, which makes the keystroke file, marked by its
        // asterisk, the sixteenth.
        std::vector<std::string> arguments(15, "1");
        arguments.push_back("*" + run_name + ".c");
        const WorkbenchRun run = run_workbench(run_name, arguments);
        // An ASSERT ends the whole test, so after a failed run neither the remaining pictures nor
        // the leftover files are checked.
        ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
        const auto shown = read_png(std::string(TEST_OUTPUT_DIR) + "/" + run_name + ".png", 3);
        const auto kept = read_png((PICTURES / (picture.name + ".png")).string(), 3);
        ASSERT_TRUE(shown);
        ASSERT_TRUE(kept) << "no docs/pictures/" << picture.name << ".png: run scripts/guide-pictures";
        // Compared inside EXPECT_TRUE, so a mismatch prints the advice below and not two whole
        // arrays of samples.
        EXPECT_TRUE(shown->width == kept->width && shown->height == kept->height &&
                    shown->samples == kept->samples)
            << "docs/pictures/" << picture.name << ".png is no longer what its lesson shows: "
            << "run scripts/guide-pictures";
    }
    // No picture is left that no lesson makes.
    for (const auto& entry : fs::directory_iterator(PICTURES))
        EXPECT_TRUE(names.count(entry.path().stem().string()))
            << entry.path().filename() << " is made by no lesson";
}

// A heading's anchor as the Markdown renderers make it: lower case, blanks
// as hyphens, punctuation dropped (Cyrillic letters kept).
std::string anchor_of(const std::string& heading) {
    // Works on UTF-8 bytes: "Графики y=F(x)" becomes "графики-yfx".
    std::string out;
    for (std::size_t i = 0; i < heading.size(); ++i) {
        const auto c = static_cast<unsigned char>(heading[i]);
        if (c >= 0x80) {
            // Two-byte Cyrillic: А..Я (D0 90..D0 AF) and Ё (D0 81) to lower case.
            if (c == 0xD0 && i + 1 < heading.size()) {
                const auto next = static_cast<unsigned char>(heading[i + 1]);
                // А..П stay under the lead byte D0: А, D0 90, becomes а, D0 B0.
                if (next >= 0x90 && next <= 0x9F) {
                    out += '\xD0';
                    out += static_cast<char>(next + 0x20);
                } else if (next >= 0xA0 && next <= 0xAF) {
                    // Р..Я change their lead byte as well: Р, D0 A0, becomes р, D1 80.
                    out += '\xD1';
                    out += static_cast<char>(next - 0x20);
                } else if (next == 0x81) {
                    out += "\xD1\x91";
                } else {
                    // Already lower case, such as а..п, or another letter under D0: both bytes are
                    // kept.
                    out += heading.substr(i, 2);
                }
                // The second byte has been consumed here; without this step it would be copied
                // again on the next turn.
                ++i;
                continue;
            }
            out += heading[i];
        } else if (std::isalnum(c) || c == '-' || c == '_') {
            out += static_cast<char>(std::tolower(c));
        } else if (c == ' ') {
            out += '-';
        }
    }
    return out;
}

std::set<std::string> anchors_in(const fs::path& markdown) {
    std::set<std::string> anchors;
    bool in_code = false;
    for (const std::string& line : split_lines(read_file(markdown.string()))) {
        // The closing fence clears the flag and still yields no heading, since it starts with a
        // backtick.
        if (line.rfind("```", 0) == 0) in_code = !in_code;
        // Inside a code block a line starting with # is a shell comment or the like, not a
        // heading.
        if (in_code || line.empty() || line[0] != '#') continue;
        const auto text = line.find_first_not_of('#');
        if (text == std::string::npos) continue;
        const std::string heading = line.substr(line.find_first_not_of(' ', text));
        // A second "Files" heading finds "files" taken and becomes "files-1", a third "files-2".
        std::string anchor = anchor_of(heading);
        // Repeated headings get -1, -2, ...
        for (int k = 1; anchors.count(anchor); ++k) anchor = anchor_of(heading) + "-" + std::to_string(k);
        anchors.insert(anchor);
    }
    return anchors;
}

TEST(Guide, EveryLinkResolvesAndEveryPictureIsShown) {
    std::set<std::string> shown;
    for (const fs::path& markdown :
         {SOURCE / "docs" / "guide.md", SOURCE / "README.md", SOURCE / "docs" / "development.md"}) {
        SCOPED_TRACE(markdown.string());
        ASSERT_TRUE(fs::exists(markdown));
        const std::string text = read_file(markdown.string());
        // Captures the target between "](" and ")", which covers images as well as links; a target
        // with a blank in it does not match.
        const std::regex link(R"(\]\(([^)\s]+)\))");
        int links = 0;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it) {
            const std::string target = (*it)[1];
            if (target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0) continue;
            ++links;
            const auto hash = target.find('#');
            // Without a # the position is npos and substr keeps the whole target.
            const std::string file = target.substr(0, hash);
            // A bare "#anchor" points into the same document; other targets are relative to the
            // document's own directory.
            const fs::path path = file.empty() ? markdown : markdown.parent_path() / file;
            EXPECT_TRUE(fs::exists(path)) << target;
            if (path.parent_path().filename() == "pictures") shown.insert(path.stem().string());
            if (hash != std::string::npos && fs::exists(path) && path.extension() == ".md") {
                EXPECT_TRUE(anchors_in(path).count(target.substr(hash + 1))) << target;
            }
        }
        // Keeps the test from passing on nothing, should the pattern stop matching or a document
        // lose its local links.
        EXPECT_GT(links, 0);
    }
    for (const LessonPicture& picture : lesson_pictures())
        EXPECT_TRUE(shown.count(picture.name)) << picture.name << " is not shown in the guide";
}

TEST(Guide, ListsEveryLesson) {
    const std::string guide = read_file((SOURCE / "docs" / "guide.md").string());
    for (const auto& entry : fs::directory_iterator(SOURCE / "lessons")) {
        if (entry.path().extension() != ".lesson") continue;
        // The backticks are part of the search, so a name that is only the tail of a longer one
        // does not count.
        const std::string file = "`" + entry.path().stem().string() + ".c`";
        EXPECT_NE(guide.find(file), std::string::npos) << file << " is not in the guide's list of lessons";
    }
}

}  // namespace
}  // namespace workbench
