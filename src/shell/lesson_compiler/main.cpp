// The lesson program, workbench-lesson: turns a lesson text into a keystroke file.
//
//   workbench-lesson LESSON OUTPUT                the keystroke file
//   workbench-lesson --picture=NAME LESSON OUTPUT  only the steps before the
//                                                picture NAME, then the end
//   workbench-lesson --pictures LESSON            the lesson's picture names
//   workbench-lesson --index=OUTPUT LESSON...     the lessons' list as JSON
//                                                (file, title, description,
//                                                seconds)
//   workbench-lesson --titles=OUTPUT LESSON...    the same as lines of
//                                                FILE<tab>TITLE, for --help
//
// A malformed lesson is refused: "LESSON:LINE: reason" on stderr, exit 1,
// and no output written.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "shell/keystroke_file_format.h"
#include "shell/lesson_compiler/lesson_text.h"

namespace {

using workbench::lesson::Lesson;

// Binary mode keeps the bytes as they stand, so the parser sees the file's own line ends. An empty
// file still counts as read and gives an empty text; false means the file could not be opened.
bool read_text(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

// Reports its own failures on stderr, so callers have only to return 1. `lesson` is assigned on
// success alone; after a failure it is as the caller left it.
bool load(const std::string& path, Lesson& lesson) {
    std::string text;
    if (!read_text(path, text)) {
        std::cerr << path << ": не удаётся прочитать файл\n";
        return false;
    }
    workbench::lesson::ParseResult result = workbench::lesson::parse_lesson(text);
    if (!result.lesson) {
        // The form is LESSON:LINE: reason, with the line the parser stopped at.
        std::cerr << path << ':' << result.error.line << ": " << result.error.reason << '\n';
        return false;
    }
    lesson = std::move(*result.lesson);
    return true;
}

// Written beside the target, then moved over it: a failed run leaves no
// half-written file for the build to take as done.
bool write_file(const std::string& path, const std::string& bytes) {
    // The partial file stands in the target's own directory, so the rename stays within one file
    // system and replaces the target in one step.
    const std::string partial = path + ".partial";
    {
        // The inner block ends the stream's life, so the file is closed before it is renamed.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << bytes;
        // One test covers a failed open, write or flush: the stream stays in its failed state from
        // the first of them on.
        if (!out.flush()) {
            std::cerr << path << ": не удаётся записать файл\n";
            std::remove(partial.c_str());
            return false;
        }
    }
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::cerr << path << ": не удаётся записать файл\n";
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

// Drops the directories and the last extension: "lessons/roots.v2.txt" gives "roots.v2". A name
// without a dot is kept whole.
std::string base_name(const std::string& path) {
    const auto slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Exit status 2 tells a wrong command line from a lesson or file that failed, which gives 1.
int usage() {
    std::cerr << "usage: workbench-lesson [--picture=NAME] LESSON OUTPUT\n"
                 "       workbench-lesson --pictures LESSON\n"
                 "       workbench-lesson --index=OUTPUT LESSON...\n"
                 "       workbench-lesson --titles=OUTPUT LESSON...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty()) return usage();
    // A copy, because the first argument may be erased below while its text is still needed.
    const std::string first = arguments.front();

    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (first.rfind("--index=", 0) == 0) {
        std::string json = "[\n";
        for (std::size_t i = 1; i < arguments.size(); ++i) {
            Lesson lesson;
            // The output is written after the loop, so one refused lesson leaves an existing index
            // as it was.
            if (!load(arguments[i], lesson)) return 1;
            // Seconds are rounded to the nearest: 12499 ms gives 12 and 12500 ms gives 13. The
            // comma follows each object but the last, and with no lessons the result is an empty
            // array.
            json += "  {\"file\": " + json_string(base_name(arguments[i]) + ".c") +
                    ", \"title\": " + json_string(lesson.title) +
                    ", \"description\": " + json_string(lesson.description) +
                    ", \"seconds\": " + std::to_string((lesson.duration_ms() + 500) / 1000) + "}" +
                    (i + 1 < arguments.size() ? ",\n" : "\n");
        }
        json += "]\n";
        return write_file(first.substr(8), json) ? 0 : 1;
    }

    if (first.rfind("--titles=", 0) == 0) {
        std::string lines;
        for (std::size_t i = 1; i < arguments.size(); ++i) {
            Lesson lesson;
            if (!load(arguments[i], lesson)) return 1;
            lines += base_name(arguments[i]) + ".c\t" + lesson.title + "\n";
        }
        return write_file(first.substr(9), lines) ? 0 : 1;
    }

    if (first == "--pictures") {
        if (arguments.size() != 2) return usage();
        Lesson lesson;
        if (!load(arguments[1], lesson)) return 1;
        for (const auto& picture : lesson.pictures) std::cout << picture.name << '\n';
        return 0;
    }

    std::string picture;
    if (first.rfind("--picture=", 0) == 0) {
        picture = first.substr(10);
        // With the option gone, LESSON and OUTPUT are arguments 0 and 1 in both forms of the
        // command.
        arguments.erase(arguments.begin());
    }
    // An unknown option is refused here instead of being opened as a lesson file.
    if (arguments.size() != 2 || arguments[0].rfind("--", 0) == 0) return usage();
    Lesson lesson;
    if (!load(arguments[0], lesson)) return 1;
    // The largest size_t lies past the last event, which asks keystroke_file_text for the whole
    // lesson.
    std::size_t events = static_cast<std::size_t>(-1);
    if (!picture.empty()) {
        const auto* found = lesson.picture(picture);
        if (!found) {
            std::cerr << arguments[0] << ": в уроке нет снимка «" << picture << "»\n";
            return 1;
        }
        events = found->events;
    }
    const std::string text = workbench::lesson::keystroke_file_text(
        lesson, workbench::keystroke_array_name(arguments[1]), events);
    return write_file(arguments[1], text) ? 0 : 1;
}
