// Lessons written as text, one step a line, turned into keystroke files:
//
//   # a comment                   blank lines and comments are skipped
//   название: Значение выражения  the lesson's title (once)
//   описание: x² + 1 при x = 3    one line on what it shows (once)
//   экран: ОТВЕТ                  a text its last screen shows (any number)
//   темп: 150                     the pause before each key from here on, ms
//   подпись: Выберем операцию     a caption, shown in the bar at the top
//   клавиши: Enter, Down*3, Alt 2 named keys, "*N" repeats one
//   текст: 2x+1                   typed characters, as they stand
//   пауза: 1500                   more pause before the next step, ms
//   снимок: value-answer          a picture of the screen at this point
//
// The file is UTF-8. Captions and typed text become CP866; a character the
// screen cannot show is refused with the line it stands on. The title and
// the description are for the lessons' list and stay UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace workbench::lesson {

// The step every lesson ends with, and its pause: time to see the last screen.
inline constexpr unsigned DEFAULT_TEMPO_MS = 150;
inline constexpr unsigned DEFAULT_END_PAUSE_MS = 4000;
// How long the playback shows a caption, per character.
inline constexpr unsigned CAPTION_MS_PER_CHARACTER = 81;
// The longest caption the recorder's caption line holds.
inline constexpr std::size_t MAX_CAPTION_LENGTH = 74;
// A delay is stored in two bytes.
inline constexpr unsigned MAX_DELAY_MS = 65535;

struct Event {
    enum class Kind { Key, Caption, End };
    Kind kind = Kind::Key;
    int key = 0;              // a key code as read_key returns it
    std::string caption;      // CP866
    unsigned delay_ms = 0;    // the pause before it
};

struct Picture {
    std::string name;
    std::size_t events = 0;   // how many events come before it
};

struct Lesson {
    std::string title;        // UTF-8, as written
    std::string description;  // UTF-8
    std::vector<std::string> screen_texts;  // UTF-8
    std::vector<Event> events;              // the last one is the end
    std::vector<Picture> pictures;

    // The playback's length at the recorded pace.
    unsigned long duration_ms() const;
    const Picture* picture(std::string_view name) const;
};

struct ParseError {
    int line = 0;
    std::string reason;       // UTF-8, Russian: the teacher reads it
};

struct ParseResult {
    std::optional<Lesson> lesson;
    ParseError error;
};

ParseResult parse_lesson(std::string_view text);

// The key code of a key name as the key-help lists write them ("Enter",
// "Alt k", "F1", ...), case not minded; nullopt when there is none.
std::optional<int> key_named(std::string_view name);

// The keystroke file of the lesson's first `events` events followed by the
// end (all of them when `events` is past the last), named `array_name`.
std::string keystroke_file_text(const Lesson& lesson, std::string_view array_name,
                                std::size_t events = static_cast<std::size_t>(-1));

}  // namespace workbench::lesson
