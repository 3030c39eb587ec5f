// Feeds arbitrary bytes to the keystroke-file reader, as a file and from
// memory, and checks that any byte sequence written the recorder's way
// reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include "shell/keystroke_file_format.h"

using workbench::KeystrokeFileReader;
using workbench::KeystrokeFileWriter;

namespace {

std::vector<std::uint8_t> read_all(KeystrokeFileReader& reader, std::size_t limit) {
    std::vector<std::uint8_t> values;
    for (;;) {
        const auto result = reader.next();
        if (result.status != KeystrokeFileReader::Status::Value) break;
        values.push_back(result.value);
        // Every value takes at least one byte of the input.
        if (values.size() > limit) std::abort();
    }
    if (reader.next().status != KeystrokeFileReader::Status::End) std::abort();
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    KeystrokeFileReader from_memory(bytes);
    const std::vector<std::uint8_t> values = read_all(from_memory, size);

    if (size > 0) {
        std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
        if (file) {
            KeystrokeFileReader from_file(file);
            if (read_all(from_file, size) != values) std::abort();
            std::fclose(file);
        }
    }

    // The input as a recording's values, each written as a key would be.
    KeystrokeFileWriter writer;
    writer.header("fuzz");
    writer.literal(workbench::KEYSTROKE_START_BYTE);
    for (const std::uint8_t value : bytes) {
        if (workbench::key_written_as_literal(value, false))
            writer.literal(value);
        else
            writer.number(value);
    }
    writer.end();
    const std::string text = writer.take();
    KeystrokeFileReader round_trip(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (read_all(round_trip, text.size()) != std::vector<std::uint8_t>(bytes.begin(), bytes.end()))
        std::abort();
    return 0;
}
