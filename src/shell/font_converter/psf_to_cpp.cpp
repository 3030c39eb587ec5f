// Build-time tool: turns an 8 x 14 Linux console font (PSF1 or PSF2 with a
// Unicode table, optionally gzip-compressed) into the C++ source of the
// workbench's text font, laid out in CP866 order.
//
//   psf_to_cpp <font.psf[.gz]> <output.cpp>
//
// Each of the 256 codes is looked up through the font's Unicode table by the
// character it shows (TEXT_FONT_CHARACTERS). Characters the font lacks, or
// lists with an empty glyph, stay blank and are named on standard output;
// the hand-drawn glyphs of the text font (fonts.cpp) stand in for them.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/cp866.h"

namespace {

constexpr int GLYPH_WIDTH = 8;
constexpr int GLYPH_HEIGHT = 14;

struct ConsoleFont {
    int glyph_count = 0;
    int bytes_per_glyph = 0;
    std::vector<std::uint8_t> glyph_data;
    std::map<char32_t, int> glyph_of_code_point;  // the first glyph that lists it
};

class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<std::uint8_t> read_whole_file(const std::string& path) {
    // gzread passes uncompressed files through unchanged.
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) throw ConversionError("cannot open " + path);
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[16384];
    for (;;) {
        const int count = gzread(file, buffer, sizeof buffer);
        if (count < 0) {
            gzclose(file);
            throw ConversionError("cannot decompress " + path);
        }
        if (count == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    gzclose(file);
    return bytes;
}

std::uint32_t little_endian_32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void remember(ConsoleFont& font, char32_t code_point, int glyph) {
    font.glyph_of_code_point.emplace(code_point, glyph);  // keeps the first
}

// PSF1: 4-byte header (0x36 0x04, mode, height); 256 or 512 glyphs of one
// byte per line; the Unicode table holds 16-bit little-endian code points,
// 0xFFFF ends a glyph's list and 0xFFFE starts its multi-character sequences.
ConsoleFont parse_psf1(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 4) throw ConversionError("truncated PSF1 header");
    constexpr std::uint8_t MODE_512 = 0x01, MODE_HAS_TABLE = 0x02, MODE_SEQUENCES = 0x04;
    const std::uint8_t mode = bytes[2];
    ConsoleFont font;
    font.glyph_count = (mode & MODE_512) ? 512 : 256;
    font.bytes_per_glyph = bytes[3];
    if (font.bytes_per_glyph != GLYPH_HEIGHT)
        throw ConversionError("the font is " + std::to_string(font.bytes_per_glyph) +
                              " lines high, the screen needs 14");
    const std::size_t glyph_bytes = static_cast<std::size_t>(font.glyph_count) * GLYPH_HEIGHT;
    if (bytes.size() < 4 + glyph_bytes) throw ConversionError("truncated PSF1 glyphs");
    font.glyph_data.assign(bytes.begin() + 4, bytes.begin() + 4 + glyph_bytes);
    if (!(mode & (MODE_HAS_TABLE | MODE_SEQUENCES)))
        throw ConversionError("the font has no Unicode table");

    int glyph = 0;
    bool in_sequences = false;
    for (std::size_t at = 4 + glyph_bytes; at + 1 < bytes.size() && glyph < font.glyph_count;
         at += 2) {
        const auto entry = static_cast<char32_t>(bytes[at] | bytes[at + 1] << 8);
        if (entry == 0xFFFF) {
            ++glyph;
            in_sequences = false;
        } else if (entry == 0xFFFE) {
            in_sequences = true;
        } else if (!in_sequences) {
            remember(font, entry, glyph);
        }
    }
    return font;
}

// PSF2: 32-byte header of little-endian words (magic, version, header size,
// flags, glyph count, bytes per glyph, height, width); the Unicode table holds
// UTF-8 strings, 0xFF ends a glyph's list and 0xFE starts its sequences.
ConsoleFont parse_psf2(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 32) throw ConversionError("truncated PSF2 header");
    constexpr std::uint32_t FLAG_HAS_TABLE = 0x01;
    const std::uint32_t header_size = little_endian_32(bytes, 8);
    const std::uint32_t flags = little_endian_32(bytes, 12);
    ConsoleFont font;
    font.glyph_count = static_cast<int>(little_endian_32(bytes, 16));
    font.bytes_per_glyph = static_cast<int>(little_endian_32(bytes, 20));
    const std::uint32_t height = little_endian_32(bytes, 24);
    const std::uint32_t width = little_endian_32(bytes, 28);
    if (width != GLYPH_WIDTH || height != GLYPH_HEIGHT || font.bytes_per_glyph != GLYPH_HEIGHT)
        throw ConversionError("the font is " + std::to_string(width) + " x " +
                              std::to_string(height) + ", the screen needs 8 x 14");
    const std::size_t glyph_bytes =
        static_cast<std::size_t>(font.glyph_count) * static_cast<std::size_t>(GLYPH_HEIGHT);
    if (header_size < 32 || bytes.size() < header_size + glyph_bytes)
        throw ConversionError("truncated PSF2 glyphs");
    font.glyph_data.assign(bytes.begin() + header_size, bytes.begin() + header_size + glyph_bytes);
    if (!(flags & FLAG_HAS_TABLE)) throw ConversionError("the font has no Unicode table");

    int glyph = 0;
    bool in_sequences = false;
    for (std::size_t at = header_size + glyph_bytes; at < bytes.size() && glyph < font.glyph_count;) {
        const std::uint8_t lead = bytes[at];
        if (lead == 0xFF) {
            ++glyph;
            in_sequences = false;
            ++at;
            continue;
        }
        if (lead == 0xFE) {
            in_sequences = true;
            ++at;
            continue;
        }
        char32_t code_point = 0;
        int extra = 0;
        if (lead < 0x80) code_point = lead;
        else if ((lead & 0xE0) == 0xC0) { code_point = lead & 0x1F; extra = 1; }
        else if ((lead & 0xF0) == 0xE0) { code_point = lead & 0x0F; extra = 2; }
        else if ((lead & 0xF8) == 0xF0) { code_point = lead & 0x07; extra = 3; }
        else throw ConversionError("invalid UTF-8 in the Unicode table");
        if (at + extra >= bytes.size()) throw ConversionError("truncated Unicode table");
        for (int k = 1; k <= extra; ++k) code_point = code_point << 6 | (bytes[at + k] & 0x3F);
        at += 1 + extra;
        if (!in_sequences) remember(font, code_point, glyph);
    }
    return font;
}

ConsoleFont parse_font(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() >= 2 && bytes[0] == 0x36 && bytes[1] == 0x04) return parse_psf1(bytes);
    if (bytes.size() >= 4 && bytes[0] == 0x72 && bytes[1] == 0xB5 && bytes[2] == 0x4A &&
        bytes[3] == 0x86)
        return parse_psf2(bytes);
    throw ConversionError("not a PSF1 or PSF2 font");
}

std::string code_point_name(char32_t code_point) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code_point));
    return text;
}

std::string utf8(char32_t code_point) {
    std::string out;
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | code_point >> 6);
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | code_point >> 12);
        out += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code_point >> 18);
        out += static_cast<char>(0x80 | (code_point >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
    return out;
}

// A readable name for the comment beside each glyph; control characters,
// spaces and the backslash (which would continue a // comment) get none.
std::string comment_for(int code, char32_t code_point) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X ", code);
    std::string comment = text + code_point_name(code_point);
    const bool printable = code_point > 0x20 && code_point != 0x7F && code_point != U'\\' &&
                           code_point != 0xA0;
    if (printable) comment += " " + utf8(code_point);
    return comment;
}

std::string generate_source(const ConsoleFont& font, const std::string& font_path,
                            std::vector<std::string>& missing) {
    std::ostringstream out;
    out << "// Generated by psf_to_cpp from " << font_path << "; do not edit.\n"
        << "#include \"shell/console_glyphs.h\"\n\n"
        << "namespace workbench {\n\nnamespace {\n\n"
        << "constexpr FontTable CONSOLE_GLYPHS{{\n";
    for (int code = 0; code < 256; ++code) {
        const char32_t code_point = workbench::TEXT_FONT_CHARACTERS[code];
        const auto found = font.glyph_of_code_point.find(code_point);
        std::uint8_t lines[GLYPH_HEIGHT] = {};
        bool inked = false;
        if (found != font.glyph_of_code_point.end())
            for (int line = 0; line < GLYPH_HEIGHT; ++line) {
                lines[line] = font.glyph_data[static_cast<std::size_t>(found->second) *
                                                  GLYPH_HEIGHT +
                                              static_cast<std::size_t>(line)];
                inked = inked || lines[line] != 0;
            }
        out << "    {{";
        for (int line = 0; line < GLYPH_HEIGHT; ++line) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", lines[line]);
            out << (line ? ", " : "") << hex;
        }
        out << "}},  // " << comment_for(code, code_point);
        // Some fonts list a character but leave its glyph empty.
        const bool blank_by_nature = code_point == U' ' || code_point == 0xA0;
        const char* problem = found == font.glyph_of_code_point.end() ? "not in the font"
                              : !inked && !blank_by_nature            ? "blank in the font"
                                                                      : nullptr;
        if (problem != nullptr) {
            out << " (" << problem << ")";
            missing.push_back(comment_for(code, code_point) + " (" + problem + ")");
        }
        out << "\n";
    }
    out << "}};\n\n}  // namespace\n\n"
        << "const FontTable& console_text_glyphs() { return CONSOLE_GLYPHS; }\n\n"
        << "}  // namespace workbench\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: psf_to_cpp <font.psf[.gz]> <output.cpp>\n";
        return 2;
    }
    const std::string font_path = argv[1];
    const std::string output_path = argv[2];
    try {
        const ConsoleFont font = parse_font(read_whole_file(font_path));
        std::vector<std::string> missing;
        const std::string source = generate_source(font, font_path, missing);
        std::ofstream output(output_path, std::ios::binary);
        output << source;
        output.close();
        if (!output) throw ConversionError("cannot write " + output_path);
        if (!missing.empty()) {
            std::cout << "psf_to_cpp: " << font_path << " lacks " << missing.size()
                      << " characters of the text font, left blank in the generated table:\n";
            for (const std::string& entry : missing) std::cout << "  " << entry << "\n";
        }
    } catch (const ConversionError& error) {
        std::remove(output_path.c_str());  // no half-written table for the build to pick up
        std::cerr << "psf_to_cpp: " << font_path << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
