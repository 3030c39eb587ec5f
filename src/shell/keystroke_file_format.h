// The keystroke file's text form: a C array initialiser of byte values,
// "unsigned char far NAME[]={" then the start element '\xFD', then one
// element per value, either a character literal ('x',) or a decimal number
// and its comma, with CR LF line breaks before column 80.
//
// Reading and writing are kept apart from the workbench so that they can be
// tested and fuzzed on plain bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace workbench {

inline constexpr std::uint8_t KEYSTROKE_START_BYTE = 0xFD;
inline constexpr int KEYSTROKE_LINE_COLUMNS = 79;
// How far the reader looks for the start of the array, and for the next
// value, before it decides that the bytes are no recording.
inline constexpr std::size_t KEYSTROKE_HEADER_LIMIT = 65536;
inline constexpr std::size_t KEYSTROKE_GAP_LIMIT = 65536;

// The array name for a keystroke file: its base name up to the first ".",
// every character that cannot stand in a C identifier made "_", and a "_"
// in front of a leading digit.
std::string keystroke_array_name(std::string_view file_name);

// Whether the recorder writes a key code as a character literal rather than
// a number: codes that would need an escape in C, and scan codes, are numbers.
constexpr bool key_written_as_literal(int code, bool follows_zero) {
    return !follows_zero && code >= 32 && code <= 254 && code != '"' && code != '\'' &&
           code != '\\';
}

// Produces the file's bytes; the caller takes them and writes them out.
class KeystrokeFileWriter {
public:
    void header(std::string_view array_name);
    // A character literal, written raw between apostrophes (one item of 4 bytes).
    void literal(std::uint8_t byte);
    // A decimal number and its comma, two items, so a line may begin with the comma.
    void number(unsigned value);
    void end();  // "};"

    std::string take();
    int column() const { return column_; }

private:
    void item(std::string_view text);

    std::string out_;
    int column_ = 0;
};

// Reads the values of a keystroke file one by one, from a file or from
// bytes in memory. Whatever the bytes are, the reader only moves forward
// through them and stops at their end, or with an error after a bounded
// stretch that holds no value (so an endless stream cannot hold it).
class KeystrokeFileReader {
public:
    enum class Status { Value, End, Error };
    struct Result {
        Status status = Status::End;
        std::uint8_t value = 0;
        int line = 0;              // of the element, counted from 1
        const char* reason = "";   // for Error
    };

    explicit KeystrokeFileReader(std::FILE* file) : file_(file) {}
    explicit KeystrokeFileReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // The next value. Past the first End or Error every call gives End.
    Result next();

private:
    int get();
    Status skip_to_start();

    std::FILE* file_ = nullptr;
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    int line_ = 1;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace workbench
