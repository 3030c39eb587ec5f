// A double's bits and the double of given bits, as the processor holds them
// (std::bit_cast, where every build's library has it), and a hash of 64-bit
// words for sweeps whose desktop and node builds must print the same lines.
#pragma once

#include <cstdint>
#include <cstring>

namespace workbench::testing {

inline std::uint64_t bits_of(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline double double_of(std::uint64_t bits) {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// FNV-1a over the bytes of 64-bit words, lowest byte first.
struct WordHash {
    std::uint64_t value = 14695981039346656037ull;
    void add(std::uint64_t word) {
        for (int k = 0; k < 8; ++k) {
            value ^= (word >> (8 * k)) & 0xFF;
            value *= 1099511628211ull;
        }
    }
};

}  // namespace workbench::testing
