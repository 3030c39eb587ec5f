#include "shell/keystroke_file_format.h"

#include <algorithm>

namespace workbench {

namespace {

bool is_digit(int c) { return c >= '0' && c <= '9'; }

bool is_identifier_character(unsigned char c) {
    return c == '_' || is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Large enough to be known as no byte, small enough never to overflow.
constexpr unsigned NUMBER_CAP = 1000;

}  // namespace

std::string keystroke_array_name(std::string_view file_name) {
    const auto slash = file_name.rfind('/');
    if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
    file_name = file_name.substr(0, file_name.find('.'));
    std::string name;
    for (const char c : file_name)
        name += is_identifier_character(static_cast<unsigned char>(c)) ? c : '_';
    if (name.empty() || is_digit(name.front())) name.insert(name.begin(), '_');
    return name;
}

void KeystrokeFileWriter::header(std::string_view array_name) {
    out_ += "unsigned char far ";
    out_ += array_name;
    out_ += "[]={\r\n";
    column_ = 0;
}

void KeystrokeFileWriter::item(std::string_view text) {
    column_ += static_cast<int>(text.size());
    if (column_ > KEYSTROKE_LINE_COLUMNS) {
        out_ += "\r\n";
        column_ = static_cast<int>(text.size());
    }
    out_ += text;
}

void KeystrokeFileWriter::literal(std::uint8_t byte) {
    const char text[] = {'\'', static_cast<char>(byte), '\'', ','};
    item(std::string_view(text, sizeof text));
}

void KeystrokeFileWriter::number(unsigned value) {
    item(std::to_string(value));
    item(",");
}

void KeystrokeFileWriter::end() { item("};"); }

std::string KeystrokeFileWriter::take() {
    std::string taken;
    taken.swap(out_);
    return taken;
}

int KeystrokeFileReader::get() {
    int c = -1;
    if (file_) {
        c = std::fgetc(file_);
        if (c == EOF) c = -1;
    } else if (position_ < bytes_.size()) {
        c = bytes_[position_++];
    }
    if (c == '\n') ++line_;
    return c;
}

// Everything up to the start element's byte is the header; its closing
// apostrophe follows. A header longer than any name could make is no
// keystroke file (/dev/zero, a stream of anything): the search stops there.
KeystrokeFileReader::Status KeystrokeFileReader::skip_to_start() {
    for (std::size_t read = 0;; ++read) {
        if (read == KEYSTROKE_HEADER_LIMIT) return Status::Error;
        const int c = get();
        if (c < 0) return Status::End;
        if (c == KEYSTROKE_START_BYTE) break;
    }
    get();
    return Status::Value;
}

KeystrokeFileReader::Result KeystrokeFileReader::next() {
    Result result;
    if (finished_) return result;
    if (!started_) {
        started_ = true;
        const Status start = skip_to_start();
        if (start != Status::Value) {
            finished_ = true;
            result.status = start;
            result.line = line_;
            result.reason = "no keystroke array starts in its first 64 KiB";
            return result;
        }
    }

    // Between two values stand a comma, blanks and line breaks; anything
    // much longer is not a recording, and the reading stops.
    int c = get();
    for (std::size_t gap = 0; c >= 0 && !is_digit(c) && c != '\''; ++gap) {
        if (gap == KEYSTROKE_GAP_LIMIT) {
            finished_ = true;
            result.status = Status::Error;
            result.line = line_;
            result.reason = "no value in 64 KiB";
            return result;
        }
        c = get();
    }
    result.line = line_;
    if (c < 0) {
        finished_ = true;
        return result;
    }

    if (c == '\'') {
        const int value = get();
        if (value < 0) {
            finished_ = true;
            result.status = Status::Error;
            result.reason = "a character literal cut short";
            return result;
        }
        get();  // the closing apostrophe
        get();  // the comma
        result.status = Status::Value;
        result.value = static_cast<std::uint8_t>(value);
        return result;
    }

    // A number runs up to its comma; only its leading digits count, so a
    // line break between the number and the comma does no harm.
    unsigned value = static_cast<unsigned>(c - '0');
    bool in_digits = true;
    for (std::size_t length = 0;; ++length) {
        c = get();
        if (c < 0 || length == KEYSTROKE_GAP_LIMIT) {
            finished_ = true;
            result.status = Status::Error;
            result.reason = "a number without its comma";
            return result;
        }
        if (c == ',') break;
        if (in_digits && is_digit(c))
            value = std::min(value * 10 + static_cast<unsigned>(c - '0'), NUMBER_CAP);
        else
            in_digits = false;
    }
    if (value > 255) {
        finished_ = true;
        result.status = Status::Error;
        result.reason = "a number above 255";
        return result;
    }
    result.status = Status::Value;
    result.value = static_cast<std::uint8_t>(value);
    return result;
}

}  // namespace workbench
