/*
 * Turns lesson text, one "name: value" directive to a line, into timed key and caption events, and
 * writes such events as the text of a keystroke file. A parser object takes the lines in order,
 * keeps the tempo and any gathered pause between them, and stops at the first line it cannot
 * accept, giving its number and a reason. Captions and typed text are decoded from UTF-8 to CP866
 * bytes, while key names go through a table. A parsed lesson ends with an End event, and the
 * writing step relies on that.
 */
#include "shell/lesson_compiler/lesson_text.h"

#include <array>
#include <charconv>

#include "shell/cp866.h"
#include "shell/key_codes.h"
#include "shell/keystroke_file_format.h"

namespace workbench::lesson {

namespace {

// A code above 0xFF carries its scan code in the high byte, which is why the table goes from Alt 1
// to Alt 9 in steps of 0x100. Two names may share one code.
struct NamedKey {
    std::string_view name;
    int code;
};

// The names of the editor's key help and of the screens' hints, and the
// arrows, which no help names.
constexpr std::array<NamedKey, 34> KEY_NAMES{{
    {"Enter", KEY_ENTER},
    {"Esc", KEY_ESC},
    {"Tab", KEY_TAB},
    {"Shift Tab", KEY_SHIFT_TAB},
    {"Backspc", KEY_BACKSPACE},
    {"Backspace", KEY_BACKSPACE},
    {"Delete", KEY_DEL},
    {"Insert", KEY_INS},
    {"Space", ' '},
    {"Up", KEY_UP},
    {"Down", KEY_DOWN},
    {"Left", KEY_LEFT},
    {"Right", KEY_RIGHT},
    {"F1", KEY_F1},
    {"F2", KEY_F2},
    {"F3", KEY_F3},
    {"F4", KEY_F4},
    {"F5", KEY_F5},
    {"F6", KEY_F6},
    {"F10", KEY_F10},
    {"Alt k", KEY_ALT_K},
    {"Alt 1", KEY_ALT_1},
    {"Alt 2", KEY_ALT_1 + 0x100},
    {"Alt 3", KEY_ALT_1 + 0x200},
    {"Alt 4", KEY_ALT_1 + 0x300},
    {"Alt 5", KEY_ALT_1 + 0x400},
    {"Alt 6", KEY_ALT_1 + 0x500},
    {"Alt 7", KEY_ALT_1 + 0x600},
    {"Alt 8", KEY_ALT_1 + 0x700},
    {"Alt 9", KEY_ALT_1 + 0x800},
    {"Alt 0", KEY_ALT_0},
    {"Shift _", '_'},
    {"Shift |", '|'},
    {"Shift ~", '~'},
}};

// The carriage return is dropped at the back only, so lines that end in CR LF parse like lines
// that end in LF.
std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Folds the case of ASCII letters only; other bytes must match exactly.
bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// "Alt  k" and "alt k" are "Alt k": inner runs of blanks count as one.
std::string single_spaced(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == ' ' || c == '\t') {
            // Leading blanks vanish because the result is still empty. A trailing run would leave
            // one blank, so key_named trims first.
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

// Decodes UTF-8 into CP866; on failure says why.
bool to_cp866(std::string_view text, std::string& out, std::string& reason, bool typed) {
    // On failure `out` keeps the characters decoded so far, so it is of use only after a true
    // result.
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t code = 0;
        std::size_t length = 1;
        // The lead byte gives the length and the top bits, and each following byte adds six more.
        // For D0 B5 the lead leaves 0x10, and 0x10 << 6 | 0x35 is 0x435, the letter е.
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            code = lead & 0x1F;
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            code = lead & 0x0F;
            length = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            code = lead & 0x07;
            length = 4;
        } else {
            reason = "текст не в кодировке UTF-8";
            return false;
        }
        // Must come before the loop below, which reads the following bytes without a check of its
        // own.
        if (i + length > text.size()) {
            reason = "текст не в кодировке UTF-8";
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                reason = "текст не в кодировке UTF-8";
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        const std::string_view character = text.substr(i, length);
        // The screen has no ё; it is written е, as in print of the time.
        if (code == U'ё') code = U'е';
        if (code == U'Ё') code = U'Е';
        // Control characters count as not on the screen, so a tab inside a text or caption is
        // refused.
        const int byte = code < 32 || code == 127 ? -1 : cp866_from_code_point(code);
        // 251, 252 and 255 are the keystroke file's own codes (caption,
        // unrecorded key, end): typed, they would not be keys. In a caption
        // they are counted characters like any other.
        const bool file_code = byte == KEY_PHRASE || byte == KEY_UNRECORDED || byte == KEY_END_RECORD;
        if (byte < 0 || (typed && file_code)) {
            reason = "символа «" + std::string(character) + "» нет на экране рабочего места";
            return false;
        }
        out += static_cast<char>(byte);
        i += length;
    }
    return true;
}

// The whole text must be digits: "200ms" fails because the conversion stops early, and "-5"
// because an unsigned conversion takes no sign. `value` means something only when the result is
// true.
bool read_milliseconds(std::string_view text, unsigned& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end && value <= MAX_DELAY_MS;
}

// One "Name" or "Name*N" of a keys line.
bool read_key_item(std::string_view item, std::vector<int>& keys, std::string& reason) {
    std::string_view name = trim(item);
    unsigned times = 1;
    // A star in front is no repeat mark, so "*3" is looked up as a name and fails as an unknown
    // key.
    if (const auto star = name.rfind('*'); star != std::string_view::npos && star > 0) {
        const std::string_view count = trim(name.substr(star + 1));
        const auto [stop, error] = std::from_chars(count.data(), count.data() + count.size(), times);
        if (count.empty() || error != std::errc() || stop != count.data() + count.size() || times < 1 ||
            times > 100) {
            reason = "после «*» нужно число повторений от 1 до 100: «" + std::string(item) + "»";
            return false;
        }
        name = trim(name.substr(0, star));
    }
    if (name.empty()) {
        reason = "пустое имя клавиши (клавиши разделяются запятыми)";
        return false;
    }
    const std::optional<int> code = key_named(name);
    if (!code) {
        reason = "неизвестная клавиша «" + std::string(name) + "»";
        return false;
    }
    // "Down*3" adds the same code three times; the limit of 100 above bounds how much one item can
    // add.
    keys.insert(keys.end(), times, *code);
    return true;
}

// Both views point into the text being parsed, which must outlive them.
struct Directive {
    std::string_view name;
    std::string_view value;
};

std::optional<Directive> split_directive(std::string_view line) {
    // Only the first colon divides, so "текст: a:b" has the value "a:b".
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    return Directive{trim(line.substr(0, colon)), trim(line.substr(colon + 1))};
}

// Holds the state of one parse and serves for one run, since a successful run moves the lesson
// out.
class Parser {
public:
    ParseResult run(std::string_view text) {
        int number = 0;
        while (!text.empty()) {
            const auto end = text.find('\n');
            const std::string_view line = text.substr(0, end);
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
            // Counted before the line is looked at, so that blank lines and "#" lines keep the
            // numbers in step with the text.
            ++number;
            if (!step(trim(line))) return fail(number);
        }
        ++number;
        if (lesson_.title.empty()) {
            reason_ = "у урока нет названия (строка «название: ...»)";
            return fail(number);
        }
        if (lesson_.description.empty()) {
            reason_ = "у урока нет описания (строка «описание: ...»)";
            return fail(number);
        }
        if (key_count_ == 0) {
            reason_ = "в уроке нет ни одной клавиши";
            return fail(number);
        }
        // A pause after the last key has no event to take it, so it lengthens the end. The sum is
        // cut to the limit here, not refused as it is for a key.
        lesson_.events.push_back({Event::Kind::End, 0, {}, pause_ + DEFAULT_END_PAUSE_MS});
        if (lesson_.events.back().delay_ms > MAX_DELAY_MS) lesson_.events.back().delay_ms = MAX_DELAY_MS;
        ParseResult result;
        result.lesson = std::move(lesson_);
        return result;
    }

private:
    ParseResult fail(int line) {
        ParseResult result;
        result.error = {line, reason_};
        return result;
    }

    // Spends the gathered pause on one event. With a tempo of 200 and a pause of 1000 the next
    // event waits 1200, the one after it 200.
    unsigned take_delay(unsigned base) {
        const unsigned delay = base + pause_;
        pause_ = 0;
        return delay;
    }

    bool add_key(int code) {
        const unsigned delay = take_delay(tempo_);
        // Tempo and pause can each be within the limit while their sum is not.
        if (delay > MAX_DELAY_MS) {
            reason_ = "пауза перед клавишей длиннее " + std::to_string(MAX_DELAY_MS) + " мс";
            return false;
        }
        lesson_.events.push_back({Event::Kind::Key, code, {}, delay});
        ++key_count_;
        return true;
    }

    // An empty field stands for "not given yet", here and in the checks at the end of run; hence
    // an empty value is refused.
    bool once(std::string& field, std::string_view value, std::string_view what) {
        if (!field.empty()) {
            reason_ = std::string(what) + " уже задано выше";
            return false;
        }
        if (value.empty()) {
            reason_ = std::string(what) + " пусто";
            return false;
        }
        field = value;
        return true;
    }

    // Handles one trimmed line. A false result must leave reason_ set, because run passes it on
    // through fail.
    bool step(std::string_view line) {
        if (line.empty() || line.front() == '#') return true;
        const std::optional<Directive> directive = split_directive(line);
        if (!directive) {
            reason_ = "строка без «:» — ожидается «клавиши:», «текст:», «подпись:», «пауза:» и т. п.";
            return false;
        }
        const auto [name, value] = *directive;
        if (name == "название") return once(lesson_.title, value, "название");
        if (name == "описание") return once(lesson_.description, value, "описание");
        if (name == "экран") {
            if (value.empty()) {
                reason_ = "после «экран:» нужен текст, который виден на последнем экране";
                return false;
            }
            lesson_.screen_texts.emplace_back(value);
            return true;
        }
        if (name == "темп" || name == "пауза") {
            unsigned ms = 0;
            if (!read_milliseconds(value, ms)) {
                reason_ = "после «" + std::string(name) + ":» нужно число миллисекунд от 0 до " +
                          std::to_string(MAX_DELAY_MS) + ": «" + std::string(value) + "»";
                return false;
            }
            if (name == "темп") {
                // Stays in force for the following keys and captions until another tempo replaces
                // it, whereas pauses add up and are spent once.
                tempo_ = ms;
            } else {
                pause_ += ms;
                if (pause_ > MAX_DELAY_MS) {
                    reason_ = "паузы подряд длиннее " + std::to_string(MAX_DELAY_MS) + " мс";
                    return false;
                }
            }
            return true;
        }
        if (name == "подпись") {
            std::string caption;
            if (!to_cp866(value, caption, reason_, false)) return false;
            if (caption.empty()) {
                reason_ = "пустая подпись";
                return false;
            }
            // The size is taken after decoding, one byte to a character, so the limit counts
            // characters and not UTF-8 bytes.
            if (caption.size() > MAX_CAPTION_LENGTH) {
                reason_ = "подпись длиннее " + std::to_string(MAX_CAPTION_LENGTH) + " знаков (в ней " +
                          std::to_string(caption.size()) + ")";
                return false;
            }
            // The caption uses up the pause before it, so the next key waits its tempo only. It is
            // not counted as a key, and captions alone make no lesson.
            lesson_.events.push_back({Event::Kind::Caption, KEY_PHRASE, caption, take_delay(tempo_)});
            return true;
        }
        if (name == "текст") {
            std::string typed;
            if (!to_cp866(value, typed, reason_, true)) return false;
            // The value arrives trimmed: blanks inside it are typed, but those at its ends are
            // lost and need the Space key.
            if (typed.empty()) {
                reason_ = "после «текст:» ничего нет (пробел — клавиша Space)";
                return false;
            }
            for (const char c : typed)
                if (!add_key(static_cast<unsigned char>(c))) return false;
            return true;
        }
        if (name == "клавиши") {
            std::vector<int> keys;
            std::string_view rest = value;
            if (trim(rest).empty()) {
                reason_ = "после «клавиши:» нет ни одной клавиши";
                return false;
            }
            // A comma at the end leaves one more, empty item, which read_key_item refuses.
            while (true) {
                const auto comma = rest.find(',');
                if (!read_key_item(rest.substr(0, comma), keys, reason_)) return false;
                if (comma == std::string_view::npos) break;
                rest.remove_prefix(comma + 1);
            }
            // Only the first key takes the pause: after "пауза: 500" at a tempo of 200, "Down*3"
            // waits 700, 200 and 200.
            for (const int key : keys)
                if (!add_key(key)) return false;
            return true;
        }
        if (name == "снимок") {
            if (value.empty() || value.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") !=
                                     std::string_view::npos) {
                reason_ = "имя снимка — латинские строчные буквы, цифры и «-»: «" + std::string(value) + "»";
                return false;
            }
            if (lesson_.picture(value)) {
                reason_ = "снимок «" + std::string(value) + "» уже есть выше";
                return false;
            }
            // The place is kept as the number of events so far. After two keys it is 2, and
            // keystroke_file_text given 2 writes just those two.
            lesson_.pictures.push_back({std::string(value), lesson_.events.size()});
            return true;
        }
        reason_ = "неизвестное указание «" + std::string(name) +
                  ":» (есть: название, описание, экран, темп, подпись, клавиши, текст, пауза, снимок)";
        return false;
    }

    Lesson lesson_;
    std::string reason_;
    unsigned tempo_ = DEFAULT_TEMPO_MS;
    // Milliseconds gathered for the next event; take_delay sets it back to 0.
    unsigned pause_ = 0;
    std::size_t key_count_ = 0;
};

}  // namespace

unsigned long Lesson::duration_ms() const {
    unsigned long total = 0;
    for (const Event& event : events) {
        total += event.delay_ms;
        // A caption takes time for each of its characters on top of the delay before it.
        if (event.kind == Event::Kind::Caption) total += CAPTION_MS_PER_CHARACTER * event.caption.size();
    }
    return total;
}

// The pointer leads into the lesson's own list, so it must not be kept once that list changes or
// the lesson is gone; null when no picture has the name.
const Picture* Lesson::picture(std::string_view name) const {
    for (const Picture& p : pictures)
        if (p.name == name) return &p;
    return nullptr;
}

std::optional<int> key_named(std::string_view name) {
    const std::string spaced = single_spaced(trim(name));
    for (const NamedKey& key : KEY_NAMES)
        if (same_letters(key.name, spaced)) return key.code;
    return std::nullopt;
}

ParseResult parse_lesson(std::string_view text) { return Parser{}.run(text); }

// Writes the first `events` events and an end record. The lesson must hold at least its End event,
// since size() - 1 and back() are used without a check.
std::string keystroke_file_text(const Lesson& lesson, std::string_view array_name, std::size_t events) {
    KeystrokeFileWriter writer;
    writer.header(array_name);
    writer.literal(KEYSTROKE_START_BYTE);
    // Low byte first: 1200 is written as 176 and 4. The reader refuses numbers above 255, so a
    // delay has to stay below 65536.
    auto delay = [&](unsigned ms) {
        writer.number(ms & 0xFF);
        writer.number(ms >> 8);
    };
    // Leaves the End event out of the count. Of five events, a request for 2 gives 2, and a
    // request for 5 or more gives 4.
    const std::size_t count = events < lesson.events.size() ? events : lesson.events.size() - 1;
    for (std::size_t i = 0; i < count; ++i) {
        const Event& event = lesson.events[i];
        if (event.kind == Event::Kind::End) break;
        if (event.kind == Event::Kind::Caption) {
            writer.literal(KEY_PHRASE);
            delay(event.delay_ms);
            // The length goes ahead of the characters, so no end mark is needed. It must fit one
            // byte, like other numbers in the file.
            writer.number(static_cast<unsigned>(event.caption.size()));
            for (const char c : event.caption) writer.literal(static_cast<std::uint8_t>(c));
        } else if (event.key > 0xFF) {
            // The 0 announces a scan code, taken from the high byte: 0x3B00 is written as 0 and
            // 59.
            writer.number(0);
            writer.number(static_cast<unsigned>(event.key >> 8));
            delay(event.delay_ms);
        } else {
            // The second argument is false because this code stands alone and follows no 0. An "A"
            // becomes a literal, while a double quote becomes the number 34.
            if (key_written_as_literal(event.key, false))
                writer.literal(static_cast<std::uint8_t>(event.key));
            else
                writer.number(static_cast<unsigned>(event.key));
            delay(event.delay_ms);
        }
    }
    writer.number(KEY_END_RECORD);
    // A copy cut short ends at once with a delay of 0; the whole lesson keeps the delay of its End
    // event.
    delay(count < lesson.events.size() - 1 ? 0 : lesson.events.back().delay_ms);
    writer.end();
    return writer.take();
}

}  // namespace workbench::lesson
