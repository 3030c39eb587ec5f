#include "app/lesson_help.h"

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>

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

}  // namespace

std::string lesson_help_for(const std::string& folder) {
    std::ifstream titles(folder + "/" + TITLES_FILE);
    if (!titles) return "";
    std::string listed;
    std::string first;
    std::string line;
    while (std::getline(titles, line)) {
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
