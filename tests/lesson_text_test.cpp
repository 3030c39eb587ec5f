// Lesson texts into keystroke files: what each step becomes, what is
// refused and where, and the lesson program as a teacher runs it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "shell/key_codes.h"
#include "shell/keystroke_file_format.h"
#include "shell/lesson_compiler/lesson_text.h"
#include "test_folder.h"

namespace workbench {
namespace {

using lesson::Event;
using lesson::parse_lesson;

const std::string HEAD = "название: Урок\nописание: Что он показывает\n";

// The values a keystroke file holds, as the player reads them.
std::vector<int> values_of(const std::string& file) {
    // The reader gets only a span over these bytes, so the vector has to live as long as the
    // reader does.
    const std::vector<std::uint8_t> bytes(file.begin(), file.end());
    KeystrokeFileReader reader{std::span<const std::uint8_t>(bytes)};
    std::vector<int> values;
    // Both the normal end and an error leave the loop. An error is also recorded as a failure, so
    // a damaged file can neither pass as a short one nor keep the loop running.
    for (;;) {
        const KeystrokeFileReader::Result r = reader.next();
        EXPECT_NE(r.status, KeystrokeFileReader::Status::Error) << r.reason;
        if (r.status != KeystrokeFileReader::Status::Value) break;
        values.push_back(r.value);
    }
    return values;
}

lesson::Lesson parsed(const std::string& text) {
    lesson::ParseResult result = parse_lesson(text);
    EXPECT_TRUE(result.lesson) << result.error.line << ": " << result.error.reason;
    // A function that returns a value cannot use ASSERT, so the exception ends the test before an
    // empty result is dereferenced.
    if (!result.lesson) throw std::runtime_error("lesson refused");
    return *result.lesson;
}

TEST(LessonText, EachStepBecomesTheRecordsOfARecording) {
    // The steps cover a plain key, a repeated one, an Alt key written with other case and spacing,
    // a pause before text and a pause before the end.
    const lesson::Lesson lesson = parsed(HEAD +
                                         "# a comment\n"
                                         "\n"
                                         "темп: 300\n"
                                         "клавиши: Space, Down*2, alt  K\n"
                                         "пауза: 1000\n"
                                         "текст: x'Я\n"
                                         "подпись: Привет\n"
                                         "пауза: 500\n");
    // Space, Down, Down, Alt k, x, ', Я, the caption and the end.
    ASSERT_EQ(lesson.events.size(), 9u);
    // Each record is the key, then its delay as low byte and high byte: 44, 1 is 44 + 256 = 300
    // ms, and 0x14, 5 is 20 + 1280 = 1300 ms. A caption puts its length and its characters after
    // the delay.
    const std::vector<int> values = values_of(lesson::keystroke_file_text(lesson, "lesson"));
    const std::vector<int> expected = {
        ' ', 44, 1,                    // 300 ms before each key
        0, 0x50, 44, 1,                // extended keys: 0, the scan code, the delay
        0, 0x50, 44, 1,
        0, 0x25, 44, 1,
        'x', 0x14, 5,                  // 300 + the pause of 1000
        '\'', 44, 1,
        0x9F, 44, 1,                   // Я in CP866
        251, 44, 1, 6, 0x8F, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2,  // "Привет"
        255, 0x94, 0x11};              // the end after 500 + 4000 ms
    EXPECT_EQ(values, expected);
    // Seven keys and the caption wait 300 ms each, which gives the 8. The caption's reading time
    // counts here although no value in the file holds it, and the end adds its 500 + 4000 ms.
    EXPECT_EQ(lesson.duration_ms(), 8 * 300u + 1000 + 6 * lesson::CAPTION_MS_PER_CHARACTER + 4500);
}

TEST(LessonText, TheFileIsARecordingThePlayerReads) {
    const lesson::Lesson lesson = parsed(HEAD + "текст: '\"\\\nклавиши: Enter\n");
    // No tempo is given here, so each key gets the default delay of 150 ms, stored as 150,0. The
    // end is 255,160,15, and 160 + 15 * 256 = 4000 ms.
    const std::string file = lesson::keystroke_file_text(lesson, "demo");
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // prefix.
    EXPECT_EQ(file.rfind("unsigned char far demo[]={\r\n'\xFD',", 0), 0u) << file;
    // Apostrophe, quote and backslash are numbers, as the recorder writes them.
    EXPECT_NE(file.find("39,150,0,34,150,0,92,150,0,13,150,0,255,160,15,};"), std::string::npos) << file;
}

TEST(LessonText, APictureCutsTheLessonBeforeItsPlace) {
    const lesson::Lesson lesson = parsed(HEAD + "текст: ab\nснимок: after-ab\nтекст: c\n");
    // The next statement dereferences this pointer, so a missing picture must stop the test here.
    ASSERT_NE(lesson.picture("after-ab"), nullptr);
    // The picture's position limits what is written: a and b stay and c is left out. The cut ends
    // with a delay of 0, not the 4000 ms that a whole lesson waits.
    EXPECT_EQ(values_of(lesson::keystroke_file_text(lesson, "l", lesson.picture("after-ab")->events)),
              (std::vector<int>{'a', 150, 0, 'b', 150, 0, 255, 0, 0}));
}

TEST(LessonText, KeyNamesAreThoseOfTheKeyHelp) {
    const struct {
        const char* name;
        int code;
    } cases[] = {{"Enter", KEY_ENTER}, {"esc", KEY_ESC},        {"Backspc", KEY_BACKSPACE},
                 {"Delete", KEY_DEL},  {"Insert", KEY_INS},     {"Alt 0", KEY_ALT_0},
                 {"Alt 9", 0x8000},    {"Alt k", KEY_ALT_K},    {"F10", KEY_F10},
                 {"Shift Tab", KEY_SHIFT_TAB}, {"Shift _", '_'}, {"Right", KEY_RIGHT}};
    // Case does not matter, as "esc" shows, and Shift with a character is just that character. A
    // name outside the key help and a modifier without a key both give nothing.
    for (const auto& c : cases) EXPECT_EQ(lesson::key_named(c.name), c.code) << c.name;
    EXPECT_FALSE(lesson::key_named("F7"));
    EXPECT_FALSE(lesson::key_named("Alt"));
}

TEST(LessonText, AMalformedLessonIsRefusedWithItsLineAndReason) {
    // A fault found only at the end of the text, such as a missing title or no keys at all, is
    // reported one past the last line: HEAD alone has two lines and gives 3. A delay has two
    // bytes, so 70000 is too long; two pauses of 40000 are added up, and the sum of 80000 is
    // refused at the second one.
    const struct {
        std::string text;
        int line;
        const char* reason;
    } cases[] = {
        {HEAD + "клавиши: Enter, Ввод\n", 3, "неизвестная клавиша «Ввод»"},
        {HEAD + "клавиши: Enter,\n", 3, "пустое имя клавиши"},
        {HEAD + "клавиши: Down*0\n", 3, "число повторений"},
        {HEAD + "клавиши: Down*x\n", 3, "число повторений"},
        {HEAD + "клавиши:\n", 3, "нет ни одной клавиши"},
        {HEAD + "пауза: два\n", 3, "число миллисекунд"},
        {HEAD + "пауза: 70000\n", 3, "число миллисекунд"},
        {HEAD + "пауза: 40000\nпауза: 40000\n", 4, "паузы подряд"},
        {HEAD + "темп: -5\n", 3, "число миллисекунд"},
        {HEAD + "текст:\n", 3, "ничего нет"},
        {HEAD + "текст: 2−1\n", 3, "символа «−» нет"},
        {HEAD + "текст: √\n", 3, "символа «√» нет"},       // the caption key
        {HEAD + "текст: ⁿ\n", 3, "символа «ⁿ» нет"},       // 252: a key left out of recordings
        {HEAD + "подпись: " + std::string(75, 'a') + "\n", 3, "длиннее 74"},
        {HEAD + "подпись: \xFF\xFE\n", 3, "UTF-8"},
        {HEAD + "нажать Enter\n", 3, "строка без «:»"},
        {HEAD + "цвет: красный\n", 3, "неизвестное указание «цвет:»"},
        {HEAD + "снимок: Первый\n", 3, "имя снимка"},
        {HEAD + "снимок: a\nтекст: x\nснимок: a\n", 5, "снимок «a» уже есть"},
        {HEAD + "название: Ещё\n", 3, "название уже задано"},
        {"описание: x\nклавиши: Enter\n", 3, "нет названия"},
        {"название: x\nклавиши: Enter\n", 3, "нет описания"},
        {HEAD, 3, "нет ни одной клавиши"},
    };
    for (const auto& c : cases) {
        const lesson::ParseResult result = parse_lesson(c.text);
        EXPECT_FALSE(result.lesson) << c.text;
        EXPECT_EQ(result.error.line, c.line) << c.text;
        // Only a telling part of the reason is compared, so the wording around it may change,
        // while the line number has to match exactly.
        EXPECT_NE(result.error.reason.find(c.reason), std::string::npos)
            << c.text << " gave: " << result.error.reason;
    }
}

TEST(LessonText, CrLfLinesAndYoAreAccepted) {
    const lesson::Lesson lesson =
        parsed("название: Урок\r\nописание: Ещё\r\nподпись: Ёлка ещё \r\nклавиши: Enter\r\n");
    // The caption, Enter and the end. Neither the carriage return nor the blank before it becomes
    // part of the caption.
    ASSERT_EQ(lesson.events.size(), 3u);
    // Only text meant for the screen loses its ё; the description goes to the list and keeps it.
    EXPECT_EQ(lesson.description, "Ещё");
    // The screen has no ё: the caption shows е.
    EXPECT_EQ(lesson.events[0].caption, "\x85\xAB\xAA\xA0 \xA5\xE9\xA5");
    EXPECT_EQ(lesson.events[1].key, KEY_ENTER);
    // In a caption the keystroke file's own codes are characters like any other.
    EXPECT_EQ(parsed(HEAD + "подпись: √ⁿ\nклавиши: Enter\n").events[0].caption, "\xFB\xFC");
}

// The program itself, as the build and a teacher run it.
struct ProgramRun {
    // The program's exit code, or -1 when it did not exit normally, for instance when a signal
    // ended it.
    int status;
    std::string error;
};

ProgramRun run_compiler(const std::filesystem::path& folder, const std::string& arguments) {
    // Running inside the folder lets the arguments be bare file names, and messages then begin
    // with "bad.lesson" and not a full path. Both output files are written anew by each run, so a
    // test must read them before the next one.
    const std::string command = "cd '" + folder.string() + "' && '" LESSON_COMPILER "' " + arguments +
                                " 2>errors.txt >out.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            testing::read_file((folder / "errors.txt").string())};
}

TEST(LessonProgram, RefusesAMalformedLessonWithFileLineAndReasonAndWritesNothing) {
    const auto folder = testing::fresh_test_folder();
    std::ofstream(folder / "bad.lesson") << HEAD << "клавиши: Enter\nклавиши: Emter\n";
    const ProgramRun run = run_compiler(folder, "bad.lesson bad.c");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error, "bad.lesson:4: неизвестная клавиша «Emter»\n");
    // After a refusal neither the result nor its unfinished .partial file may remain, or a later
    // step could take it for a finished lesson.
    EXPECT_FALSE(std::filesystem::exists(folder / "bad.c"));
    EXPECT_FALSE(std::filesystem::exists(folder / "bad.c.partial"));
}

TEST(LessonProgram, WritesTheKeystrokeFileAPictureCutAndTheList) {
    const auto folder = testing::fresh_test_folder();
    std::ofstream(folder / "first.lesson") << "название: Первый \"урок\"\nописание: Одна клавиша\n"
                                           << "клавиши: Enter\nснимок: one\nклавиши: Esc\n";
    EXPECT_EQ(run_compiler(folder, "first.lesson first.c").status, 0);
    EXPECT_EQ(testing::read_file((folder / "first.c").string()),
              "unsigned char far first[]={\r\n'\xFD',13,150,0,27,150,0,255,160,15,};");
    // The array is named after the output file, so the same lesson gives first[] above and cut[]
    // here. Only the Enter before the picture is kept.
    EXPECT_EQ(run_compiler(folder, "--picture=one first.lesson cut.c").status, 0);
    EXPECT_EQ(testing::read_file((folder / "cut.c").string()),
              "unsigned char far cut[]={\r\n'\xFD',13,150,0,255,0,0,};");
    const ProgramRun missing = run_compiler(folder, "--picture=two first.lesson cut2.c");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.error.find("нет снимка «two»"), std::string::npos) << missing.error;
    // The picture names go to standard output, one on a line, which run_compiler keeps in out.txt.
    EXPECT_EQ(run_compiler(folder, "--pictures first.lesson").status, 0);
    EXPECT_EQ(testing::read_file((folder / "out.txt").string()), "one\n");
    // Two keys of 150 ms and the closing 4000 ms make 4300 ms, listed as 4 seconds. The quotes in
    // the title are escaped for JSON.
    EXPECT_EQ(run_compiler(folder, "--index=list.json first.lesson").status, 0);
    EXPECT_EQ(testing::read_file((folder / "list.json").string()),
              "[\n  {\"file\": \"first.c\", \"title\": \"Первый \\\"урок\\\"\", "
              "\"description\": \"Одна клавиша\", \"seconds\": 4}\n]\n");
    // This list is plain text, so the quotes stay as they are and a tab parts the file name from
    // the title.
    EXPECT_EQ(run_compiler(folder, "--titles=titles.txt first.lesson").status, 0);
    EXPECT_EQ(testing::read_file((folder / "titles.txt").string()), "first.c\tПервый \"урок\"\n");
}

}  // namespace
}  // namespace workbench
