#include "shell/png_writer.h"

#include <array>
#include <cstdlib>
#include <string_view>

// stb's encoder is a single header that builds the same everywhere (the
// desktop and the browser); only its in-memory functions are used.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace workbench {

namespace {

// stb allocates what it returns with malloc.
struct StbBuffer {
    unsigned char* data = nullptr;
    int size = 0;
    ~StbBuffer() { std::free(data); }
};

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFFu] ^ (crc >> 8);
    return crc;
}

void append_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A PNG chunk: length, type, data, and the CRC of type and data.
void append_chunk(std::vector<std::uint8_t>& out, std::string_view type,
                  const std::uint8_t* data, std::size_t size) {
    append_u32(out, static_cast<std::uint32_t>(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data, data + size);
    append_u32(out, crc32(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

}  // namespace

// stb writes only grey and colour PNGs, so the palette PNG is put together
// here around stb's deflate.
std::optional<std::vector<std::uint8_t>> encode_screen_png(const Framebuffer& display) {
    // Each row: filter type 0 (none), then its colour numbers.
    std::vector<std::uint8_t> rows;
    rows.reserve(static_cast<std::size_t>(SCREEN_HEIGHT) * (SCREEN_WIDTH + 1));
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        rows.push_back(0);
        const std::uint8_t* row = display.data() + y * SCREEN_WIDTH;
        for (int x = 0; x < SCREEN_WIDTH; ++x) rows.push_back(row[x] & 15);
    }
    StbBuffer compressed;
    compressed.data = stbi_zlib_compress(rows.data(), static_cast<int>(rows.size()), &compressed.size,
                                         stbi_write_png_compression_level);
    if (!compressed.data) return std::nullopt;

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    append_u32(header, SCREEN_WIDTH);
    append_u32(header, SCREEN_HEIGHT);
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit palette, deflate, no interlace
    append_chunk(out, "IHDR", header.data(), header.size());
    std::vector<std::uint8_t> palette;
    for (const Rgb& rgb : EGA_PALETTE) palette.insert(palette.end(), {rgb.red, rgb.green, rgb.blue});
    append_chunk(out, "PLTE", palette.data(), palette.size());
    append_chunk(out, "IDAT", compressed.data, static_cast<std::size_t>(compressed.size));
    append_chunk(out, "IEND", nullptr, 0);
    return out;
}

std::optional<std::vector<std::uint8_t>> encode_grey_png(int width, int height,
                                                         std::span<const std::uint8_t> grey) {
    if (width <= 0 || height <= 0 ||
        grey.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return std::nullopt;
    StbBuffer encoded;
    encoded.data = stbi_write_png_to_mem(grey.data(), width, width, height, 1, &encoded.size);
    if (!encoded.data) return std::nullopt;
    return std::vector<std::uint8_t>(encoded.data, encoded.data + encoded.size);
}

}  // namespace workbench
