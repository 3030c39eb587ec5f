#include "app/lesson_help.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

namespace workbench {

namespace {

// Where the lessons lie relative to the program: the build tree's
// build/workbench and build/lessons/, the package's bin/workbench and
// share/workbench/lessons/.
constexpr const char* LESSON_FOLDERS[] = {"lessons", "../share/workbench/lessons"};
constexpr const char* TITLES_FILE = "lessons.txt";

std::string program_folder() {
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return "";
    const std::string program(self, static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/') + 1);
}

// The whole of a text file, or nothing when it cannot be read. Read with
// stdio rather than a stream: the browser's build then links no iostreams.
std::optional<std::string> text_of_file(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return std::nullopt;
    std::string text;
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file.get())) > 0;) text.append(block, got);
    return text;
}

}  // namespace

std::string lesson_help_for(const std::string& folder) {
    const std::optional<std::string> titles = text_of_file(folder + "/" + TITLES_FILE);
    if (!titles) return "";
    std::string listed;
    std::string first;
    for (std::string_view rest = *titles; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        const std::string line(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        const auto tab = line.find('\t');
        if (tab == std::string::npos || tab == 0) continue;
        const std::string file = line.substr(0, tab);
        if (first.empty()) first = file;
        std::string padded = "  " + file;
        if (padded.size() < 32) padded.resize(32, ' ');
        listed += padded + " " + line.substr(tab + 1) + "\n";
    }
    if (listed.empty()) return "";
    return "lessons, in " + folder + ", each written for every entry:\n"
           "  workbench 111111111111111 '*" + folder + "/" + first + "'\n" + listed;
}

std::string lesson_help() {
    const std::string here = program_folder();
    if (here.empty()) return "";
    for (const char* relative : LESSON_FOLDERS) {
        // Shown as a user would type it: no "bin/../" in it.
        const std::string folder = std::filesystem::path(here + relative).lexically_normal().string();
        const std::string help = lesson_help_for(folder);
        if (!help.empty()) return help;
    }
    return "";
}

}  // namespace workbench
